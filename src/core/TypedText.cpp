/*
 * Decides whether a typed text may be stored, judging it by what a backup must later hold. The
 * characters are checked first against Windows-1252, then the value's place in its table's line
 * through BackupValue::layoutProblem. Composed records where each field's text lies inside the
 * joined value, so a fault's position can be traced back to the fields to name. Comments are
 * encoded with DocumentText::encodeComments, checked as stored, then decoded in both letter cases
 * and compared with the typed text.
 */
#include "core/TypedText.h"

#include <QStringList>

#include "core/DocumentText.h"
#include "core/Windows1252.h"
#include "core/backup/BackupTables.h"
#include "core/backup/BackupValue.h"

namespace TypedText {
namespace {

// A value longer than this is shown by its part around the fault.
constexpr qsizetype kShownWhole = 60;
// For example, a value of 100 characters with a fault of one character at 50 is shown from 30 to
// 71, with "…" at both ends.
constexpr qsizetype kShownAround = 20;

QString excerpt(const QString& value, qsizetype at, qsizetype length) {
  if (value.size() <= kShownWhole) return value;
  const qsizetype from = std::max<qsizetype>(0, at - kShownAround);
  const qsizetype to = std::min<qsizetype>(value.size(), at + length + kShownAround);
  return (from > 0 ? QStringLiteral("…") : QString()) + value.mid(from, to - from) +
         (to < value.size() ? QStringLiteral("…") : QString());
}

// « A », « A » et « B », « A », « B » et « C »
QString nameList(const QStringList& names) {
  QStringList quoted;
  for (const QString& n : names) quoted << QStringLiteral("« %1 »").arg(n);
  // No names gives an empty string, and one name is returned alone.
  if (quoted.size() <= 1) return quoted.value(0);
  const QString last = quoted.takeLast();
  return quoted.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

// The names of the pieces that hold part of [at, at + length); every piece's when none does.
QStringList namesAt(const Composed& c, qsizetype at, qsizetype length) {
  QStringList names;
  for (const Composed::Piece& p : c.pieces) {
    // The two half-open ranges must overlap. Empty pieces never match, and a field added twice is
    // named once.
    if (p.length > 0 && p.start < at + length && at < p.start + p.length && !names.contains(p.name)) {
      names << p.name;
    }
  }
  // A fault that lies only in glued text touches no piece, so every field is named.
  if (names.isEmpty()) {
    for (const Composed::Piece& p : c.pieces) {
      if (!names.contains(p.name)) names << p.name;
    }
  }
  return names;
}

QString characterRefusal(const QString& character, const QString& field) {
  return QStringLiteral(
             "Le caractère « %1 » du champ « %2 » ne peut pas être enregistré : une sauvegarde de la base "
             "ne pourrait pas le contenir.\n\nRemplacez-le par un autre caractère, puis recommencez.")
      .arg(character, field);
}

}  // namespace

void Composed::add(const QString& name, const QString& text) {
  // The piece starts where the value ends before the text is appended.
  pieces.push_back({name, value.size(), text.size()});
  value += text;
}

QString fieldName(const QString& caption) {
  QString name = caption.trimmed();
  if (name.endsWith(u':')) name.chop(1);
  // Trimming again removes blanks that stood before the ":".
  return name.trimmed();
}

std::optional<QString> refusal(const Composed& c) {
  const QString character = Windows1252::firstUnrepresentable(c.value);
  if (!character.isEmpty()) {
    // The fault is the first place the character occurs. Without pieces, the message names c.what
    // instead.
    const QStringList names = namesAt(c, c.value.indexOf(character), character.size());
    return characterRefusal(character, names.value(0, c.what));
  }
  const BackupTables::Table* table = BackupTables::byName(c.table);
  // With no known table, which is the case with empty table and column names, only the characters
  // are checked.
  if (!table) return std::nullopt;
  const std::optional<BackupValue::Problem> problem =
      BackupValue::layoutProblem(*table, QStringView(c.value), table->separatorFollows(c.column));
  if (!problem) return std::nullopt;
  const QStringList names = namesAt(c, problem->at, problem->length);
  const bool several = names.size() > 1;
  // " ainsi" is added only when a stored value is named after it, so the sentence still reads.
  const QString fields = (several ? QStringLiteral("Les champs ") : QStringLiteral("Le champ ")) + nameList(names) +
                         (several ? QStringLiteral(" ne peuvent pas être enregistrés")
                                  : QStringLiteral(" ne peut pas être enregistré")) +
                         (c.what.isEmpty() ? QString() : QStringLiteral(" ainsi"));
  const QString stored = c.what.isEmpty() ? QStringLiteral("sa valeur") : c.what + u',';
  return QStringLiteral("%1 : une sauvegarde de la base ne pourrait pas contenir %2 « %3 », qui %4.\n\n%5, puis "
                        "recommencez.")
      .arg(fields, stored, excerpt(c.value, problem->at, problem->length), problem->reason,
           several ? QStringLiteral("Modifiez l'un de ces textes") : QStringLiteral("Modifiez ce texte"));
}

std::optional<QString> refusal(const std::vector<Field>& fields) {
  for (const Field& field : fields) {
    // Each field is checked alone with an empty `what`, so its message speaks of "sa valeur".
    Composed c{.what = QString(), .table = field.table, .column = field.column};
    c.add(field.name, field.text);
    if (std::optional<QString> refused = refusal(c)) return refused;
  }
  return std::nullopt;
}

namespace {

// Refused when a backup could not hold the comments as they will be stored.
std::optional<QString> storedCommentsRefusal(const QString& name, const QString& stored) {
  Composed c{.what = QStringLiteral("les commentaires tels qu'ils sont enregistrés (chaque retour à la ligne y "
                                    "devient « #;R;# »)"),
             .table = QStringLiteral("facture"),
             .column = QStringLiteral("commentaires")};
  c.add(name, stored);
  return refusal(c);
}

}  // namespace

CommentsToStore keptComments(const QString& name, const QString& stored, const QString& shown) {
  // The comments as read are kept unchanged whenever a backup can hold them; only otherwise are
  // they rebuilt from the shown text.
  if (!storedCommentsRefusal(name, stored)) return {stored, std::nullopt};
  return typedComments(name, shown);
}

CommentsToStore typedComments(const QString& name, const QString& typed) {
  return {DocumentText::encodeComments(typed), commentsRefusal(name, typed)};
}

std::optional<QString> commentsRefusal(const QString& name, const QString& typed) {
  QString asTyped = typed;
  // The typed text is compared with a CR LF counted as a single line break.
  asTyped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QString stored = DocumentText::encodeComments(typed);
  // The backup check runs on the stored form before the round-trip checks.
  if (std::optional<QString> refused = storedCommentsRefusal(name, stored)) return refused;
  // A comment travels from a quote to its order and invoice: every reader must read it back as
  // typed. The quote and order editors, the printout and the mail merge find the mark as written,
  // the invoice and credit-note editors in any letter case.
  for (const Qt::CaseSensitivity markerCase : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
    // Both readings must give back the typed text; the first that does not refuses.
    if (DocumentText::decodeComments(stored, markerCase) == asTyped) continue;
    const qsizetype typedMark = asTyped.indexOf(QStringLiteral("#;R;#"), 0, Qt::CaseInsensitive);
    // The mark is quoted as the user typed it, e.g. "#;r;#". When none was typed, as with "#;R;"
    // before a line break, the program's own mark is quoted.
    const QString mark = typedMark < 0 ? QStringLiteral("#;R;#") : asTyped.mid(typedMark, 5);
    return QStringLiteral(
               "Le champ « %1 » ne peut pas être enregistré tel qu'il est saisi : « %2 » y marque un retour à "
               "la ligne (en majuscules comme en minuscules pour les factures et les avoirs), si bien que le "
               "texte ne serait pas relu comme vous l'avez écrit, ni dans cette pièce ni dans celles qui en "
               "seront faites.\n\nModifiez ce texte, puis recommencez.")
        .arg(name, mark);
  }
  return std::nullopt;
}

}  // namespace TypedText
