#include "core/TypedText.h"

#include "core/Windows1252.h"

namespace TypedText {

QString fieldName(const QString& caption) {
  QString name = caption.trimmed();
  if (name.endsWith(u':')) name.chop(1);
  return name.trimmed();
}

std::optional<QString> refusal(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    const QString character = Windows1252::firstUnrepresentable(field.text);
    if (character.isEmpty()) continue;
    return QStringLiteral(
               "Le caractère « %1 » du champ « %2 » ne peut pas être enregistré : une sauvegarde de la base "
               "ne pourrait pas le contenir.\n\nRemplacez-le par un autre caractère, puis recommencez.")
        .arg(character, field.name);
  }
  return std::nullopt;
}

}  // namespace TypedText
