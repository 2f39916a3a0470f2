#pragma once

#include <QString>
#include <optional>
#include <vector>

// Texts typed into a window before they are stored. Everything the database holds must fit the
// backup file, which is Windows-1252 text: a character outside it would be stored, and every
// later backup would then stop on it.
namespace TypedText {

// A typed text and its field, named as the window captions it.
struct Field {
  QString name;
  QString text;
};

// The name of a field from the caption beside it: the caption without its closing ":" and the
// blanks around it ("Ajouter une nouvelle catégorie :" gives "Ajouter une nouvelle catégorie").
QString fieldName(const QString& caption);

// The refusal of the first field, in the order given, whose text holds a character that the
// backup file cannot hold, naming that character and the field; nothing when every text can be
// stored.
std::optional<QString> refusal(const std::vector<Field>& fields);

}  // namespace TypedText
