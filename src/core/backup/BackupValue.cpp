#include "core/backup/BackupValue.h"

#include <QByteArray>

namespace BackupValue {

std::optional<Problem> layoutProblem(const BackupTables::Table& table, QByteArrayView text, bool separatorFollows) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') return Problem{QStringLiteral("contient un retour à la ligne"), i, 1};
  }
  if (const qsizetype at = text.indexOf(QByteArrayView("#;#")); at >= 0) {
    return Problem{QStringLiteral("contient « #;# », le séparateur des valeurs du fichier"), at, 3};
  }
  // "x#;" followed by "#;#" would be read back as "x" and a value starting with ";#".
  if (separatorFollows && text.endsWith("#;")) {
    return Problem{QStringLiteral("se termine par « #; », qui se confondrait avec le séparateur suivant"),
                   text.size() - 2, 2};
  }
  // A table of one column has lines that are the value itself: a header line would start a table.
  if (table.oneColumn() && text.startsWith("TABLE#") && BackupTables::byHeader(QString::fromLatin1(text))) {
    return Problem{QStringLiteral("vaut « %1 », qui serait relu comme le début d'une table")
                       .arg(QString::fromLatin1(text)),
                   0, text.size()};
  }
  return std::nullopt;
}

std::optional<Problem> layoutProblem(const BackupTables::Table& table, QStringView text, bool separatorFollows) {
  // Every mark the rule looks for is ASCII: any other character stands as one byte that matches
  // none of them, so that positions stay those of the text.
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    bytes[i] = c < 0x80 ? static_cast<char>(c) : '\x80';
  }
  return layoutProblem(table, QByteArrayView(bytes), separatorFollows);
}

}  // namespace BackupValue
