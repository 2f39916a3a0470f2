#pragma once

#include <QImage>
#include <QString>

// The turnover chart of a year: the money received month by month, for every document or for
// those of one category, drawn by the charting component into a picture of 835 x 315 pixels.
// Keeps nothing between calls.
class Statistiques {
 public:
  struct Picture {
    QImage image;
    QString error;         // the database's words, or a stored amount that is no number; no picture then
    bool refused = false;  // the error is the database's
    bool ok() const { return error.isEmpty(); }
  };

  // `annee` as typed (2009); `id_categorie` empty for every category.
  Picture ca(const QString& annee, const QString& id_categorie);
};
