#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Database;

// The turnover of a year, month by month: the money received, payments of invoices plus the
// deposits on orders and invoices, by the date it was received, whatever its payment mode.
namespace TurnoverFigures {

struct Result {
  std::array<double, 12> months{};  // January to December
  QString categoryName;             // "Toutes catégories confondues", or the category's name
  QString error;                    // the database's words, or the stored amount that is no number
  bool refused = false;             // the error is the database's: a read refused or cut short
  bool ok() const { return error.isEmpty(); }
};

// The figures of `annee`, for every document when `idCategorie` is empty, else for the
// documents of that category (whose name is then looked up: empty when no category has that
// id). A deposit carried from an order to its invoice counts once, on the order. A year or an
// id that is not a whole number matches nothing.
Result compute(const Database& db, const QString& annee, const QString& idCategorie);

// The chart's texts.
QString title(const QString& annee, const QString& categoryName);
QString verticalAxisTitle(const QString& currencyDetails);
const QStringList& monthLabels();
// Each month's figure as the chart is given it, "##0.00".
QStringList dataTexts(const std::array<double, 12>& months);

}  // namespace TurnoverFigures
