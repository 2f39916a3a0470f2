#include "core/backup/BackupFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/DateText.h"
#include "core/Windows1252.h"

namespace BackupFile {
namespace {

using BackupTables::Column;
using BackupTables::Kind;
using BackupTables::Table;

const QString kSeparator = QStringLiteral("#;#");

bool digits(const QString& text, int least, int most) {
  if (text.size() < least || text.size() > most) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// "DD/MM/YYYY" (a one-digit day or month is taken too), a date the tables hold, parts 0
// included ("00/05/2009"); nothing for any other text.
std::optional<StoredDate> fileDate(const QString& text) {
  const QStringList parts = text.split(u'/');
  if (parts.size() != 3 || !digits(parts[0], 1, 2) || !digits(parts[1], 1, 2) || !digits(parts[2], 4, 4)) {
    return std::nullopt;
  }
  const StoredDate date = StoredDate::of(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
  return date.isValid() ? std::optional<StoredDate>(date) : std::nullopt;
}

// ---- Writing

QString notWritten(const QString& path) {
  return QStringLiteral("Le fichier « %1 » ne peut pas être écrit.\n\nLa sauvegarde n'a pas été faite.")
      .arg(path);
}

// The bytes of the file, handed to it in large pieces.
class Output {
 public:
  explicit Output(QFileDevice& file) : file_(file) {}
  bool add(const QByteArray& bytes) {
    buffer_ += bytes;
    return buffer_.size() < kPiece || flush();
  }
  bool flush() {
    const bool ok = file_.write(buffer_) == buffer_.size();
    buffer_.clear();
    return ok && file_.flush();
  }

 private:
  static constexpr qsizetype kPiece = 1 << 20;
  QFileDevice& file_;
  QByteArray buffer_;
};

QString plainText(const QVariant& v) {
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// What keeps the file from carrying the text as a value of the table, its next value following
// after a separator when `separatorFollows`: the reason, worded to follow the value's name; empty
// when nothing does. The writer and the reader both ask, so that a restored file holds nothing
// that a later backup could not write. Characters are left to each: the writer meets them in the
// database, the reader as bytes of the file.
QString layoutProblem(const Table& table, const QString& text, bool separatorFollows) {
  if (text.contains(u'\n') || text.contains(u'\r')) return QStringLiteral("contient un retour à la ligne");
  if (text.contains(kSeparator)) {
    return QStringLiteral("contient « #;# », le séparateur des valeurs du fichier");
  }
  // "x#;" followed by "#;#" would be read back as "x" and a value starting with ";#".
  if (separatorFollows && text.endsWith(QStringLiteral("#;"))) {
    return QStringLiteral("se termine par « #; », qui se confondrait avec le séparateur suivant");
  }
  if (table.oneColumn() && BackupTables::byHeader(text)) {
    return QStringLiteral("vaut « %1 », qui serait relu comme le début d'une table").arg(text);
  }
  return QString();
}

// The value's text in the file; nothing when it cannot be written, with the reason in *problem.
std::optional<QByteArray> fileValue(const Table& table, const Column& column, const QVariant& value,
                                    bool separatorFollows, QString* problem) {
  QString text;
  switch (column.kind) {
    case Kind::Key:
    case Kind::Integer:
      if (value.isNull()) {
        *problem = QStringLiteral("n'a pas de valeur");
        return std::nullopt;
      }
      text = QString::number(value.toLongLong());
      break;
    case Kind::Date: {
      // Read as its text, a date keeps its parts 0 ("00/05/2009" for '2009-05-00').
      const StoredDate date = value.typeId() == QMetaType::QDate ? StoredDate(value.toDate())
                                                                 : DateText::fromSql(plainText(value));
      if (!date.isValid()) {
        *problem = QStringLiteral("ne contient pas une date valide");
        return std::nullopt;
      }
      text = DateText::display(date);
      break;
    }
    case Kind::Text:
      text = plainText(value);
      break;
  }
  *problem = layoutProblem(table, text, separatorFollows);
  if (!problem->isEmpty()) return std::nullopt;
  QString character;
  std::optional<QByteArray> bytes = Windows1252::encode(text, &character);
  if (!bytes) {
    *problem = QStringLiteral(
                   "contient le caractère « %1 », qui n'existe pas dans le jeu de caractères Windows-1252")
                   .arg(character);
  }
  return bytes;
}

// The row as the user can find it: by its key, or by its values when the table has no key.
QString rowName(const Table& table, const Query& row, const std::vector<int>& index) {
  const auto shown = [&](int c) { return plainText(row.value(index[c])); };
  if (table.columns[0].kind != Kind::Text) return table.columns[0].name + QStringLiteral(" = ") + shown(0);
  if (table.oneColumn()) return QStringLiteral("« %1 »").arg(shown(0));
  return QStringLiteral("%1 = « %2 », %3 = « %4 »")
      .arg(table.columns[0].name, shown(0), table.columns[1].name, shown(1));
}

// Writes the rows of a statement one by one, value by value, each column read by name; a value
// that cannot be written stops the backup with the table, row and column named.
bool writeRows(const Table& table, Query& rows, Output& out, const RowSeen& rowSeen, QString* error) {
  std::vector<int> index;
  for (const Column& column : table.columns) {
    int found = -1;
    for (int i = 0; i < rows.columnCount() && found < 0; ++i) {
      if (rows.columnName(i).compare(column.name, Qt::CaseInsensitive) == 0) found = i;
    }
    if (found < 0) {
      *error =
          QStringLiteral("La table « %1 » n'a pas de colonne « %2 ».\n\nLa sauvegarde n'a pas été faite.")
              .arg(table.name, column.name);
      return false;
    }
    index.push_back(found);
  }
  const int columns = static_cast<int>(table.columns.size());
  QByteArray line;
  while (rows.next()) {
    line.clear();
    for (int c = 0; c < columns; ++c) {
      const bool separatorFollows = c + 1 < columns || table.finalSeparator;
      QString problem;
      const std::optional<QByteArray> bytes =
          fileValue(table, table.columns[c], rows.value(index[c]), separatorFollows, &problem);
      if (!bytes) {
        *error = QStringLiteral(
                     "La table « %1 » ne peut pas être sauvegardée : dans la ligne %2, la colonne « %3 » "
                     "%4.\n\nLa sauvegarde n'a pas été faite : corrigez cette valeur puis recommencez.")
                     .arg(table.name, rowName(table, rows, index), table.columns[c].name, problem);
        return false;
      }
      line += *bytes;
      if (separatorFollows) line += "#;#";
    }
    line += "\r\n";
    if (!out.add(line)) return false;
    if (rowSeen) rowSeen(rows);
  }
  return true;
}

QString cannotRead(const Table& table, const QString& driverText) {
  return QStringLiteral("La table « %1 » ne peut pas être lue :\n\n%2\n\nLa sauvegarde n'a pas été faite.")
      .arg(table.name, driverText);
}

// A date as the database writes it for the file: exactly "DD/MM/YYYY", a date the tables hold,
// parts 0 included ("00/05/2009").
bool isFileDate(QByteArrayView text) {
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return false;
  int parts[3] = {0, 0, 0};
  const int starts[3] = {0, 3, 6};
  const int lengths[3] = {2, 2, 4};
  for (int p = 0; p < 3; ++p) {
    for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  }
  return StoredDate::of(parts[2], parts[1], parts[0]).isValid();
}

// The Windows-1252 bytes of a UTF-8 text, appended to *out; false when a character has none.
bool appendWindows1252(QByteArrayView utf8, QByteArray* out) {
  const qsizetype start = out->size();
  out->resize(start + utf8.size());
  char* write = out->data() + start;
  const auto* read = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* const end = read + utf8.size();
  while (read < end) {
    // ASCII, and the letters of U+00A0 to U+00FF (two bytes, C2 or C3 first), are their own byte;
    // ASCII goes eight bytes at a time.
    quint64 eight = 0;
    if (end - read >= 8 && (std::memcpy(&eight, read, 8), (eight & 0x8080808080808080ULL) == 0)) {
      std::memcpy(write, read, 8);
      read += 8;
      write += 8;
    } else if (*read < 0x80) {
      *write++ = static_cast<char>(*read++);
    } else if ((*read == 0xC2 || *read == 0xC3) && read + 1 < end && (read[1] & 0xC0) == 0x80 &&
               (*read == 0xC3 || read[1] >= 0xA0)) {
      *write++ = static_cast<char>(((read[0] & 0x1F) << 6) | (read[1] & 0x3F));
      read += 2;
    } else {
      // Any other character goes through the code page's table.
      out->resize(start);
      const std::optional<QByteArray> bytes = Windows1252::encode(QString::fromUtf8(utf8));
      if (!bytes) return false;
      *out += *bytes;
      return true;
    }
  }
  out->resize(write - out->data());
  return true;
}

// Appends to *out the file's line of a row that the database joined, when the line can be
// written as it stands: no line break, exactly one separator between values (and after the
// last one where the table wants it), none of them glued to a value ("x#;" before a separator
// gives "#;#;#"), valid dates and Windows-1252 characters only. False, with *out as it was,
// when any of these is in doubt.
bool appendJoinedLine(const Table& table, QByteArrayView utf8, QByteArray* out) {
  if (utf8.contains('\n') || utf8.contains('\r')) return false;
  const int columns = static_cast<int>(table.columns.size());
  const int pieces = columns + (table.finalSeparator ? 1 : 0);
  const qsizetype size = utf8.size();
  int piece = 0;
  qsizetype from = 0;
  while (true) {
    // The next separator, from where the piece starts.
    qsizetype at = utf8.indexOf('#', from);
    while (at >= 0 && !(at + 2 < size && utf8[at + 1] == ';' && utf8[at + 2] == '#'))
      at = utf8.indexOf('#', at + 1);
    const qsizetype end = at < 0 ? size : at;
    if (piece >= pieces) return false;
    if (piece < columns && table.columns[piece].kind == Kind::Date &&
        !isFileDate(utf8.sliced(from, end - from))) {
      return false;
    }
    ++piece;
    if (at < 0) break;
    if (at + 4 < size && utf8[at + 3] == ';' && utf8[at + 4] == '#') return false;
    from = at + 3;
  }
  if (piece != pieces) return false;
  const qsizetype start = out->size();
  if (!appendWindows1252(utf8, out)) {
    out->resize(start);
    return false;
  }
  *out += "\r\n";
  return true;
}

// The expression that joins a row's values into its line as the file writes them.
QString joinedLineSql(const Table& table) {
  QStringList values;
  for (const Column& column : table.columns) {
    values << (column.kind == Kind::Date
                   ? QStringLiteral("DATE_FORMAT(") + column.name + QStringLiteral(", '%d/%m/%Y')")
                   : column.name);
  }
  return QStringLiteral("CONCAT(") + values.join(QStringLiteral(", '#;#', ")) +
         (table.finalSeparator ? QStringLiteral(", '#;#')") : QStringLiteral(")"));
}

// The rows of a numbered table whose keys go from first to last, one line each: a line that
// appendJoinedLine() takes is written as it stands; any other row is read again and written value
// by value, which also names what cannot be written.
bool writeRowLines(const Database& db, const Table& table, int first, int last, Output& out, QString* error) {
  const QString& key = table.columns[0].name;
  Query rows =
      db.run(QStringLiteral("SELECT CAST(") + joinedLineSql(table) + QStringLiteral(" AS BINARY) AS line, ") +
                 key + QStringLiteral(" AS row_key FROM ") + table.name + QStringLiteral(" WHERE ") + key +
                 QStringLiteral(" BETWEEN ? AND ? ORDER BY ") + key + QStringLiteral(" ASC"),
             {first, last});
  if (!rows.ok()) {
    *error = cannotRead(table, rows.error());
    return false;
  }
  while (rows.next()) {
    const QVariant line = rows.value(0);
    QByteArray bytes;
    if (!line.isNull() && appendJoinedLine(table, line.toByteArray(), &bytes)) {
      if (!out.add(bytes)) return false;
      continue;
    }
    // Every column by name, a date as its text: the driver reads a date with a part 0 as none.
    QStringList columns;
    for (const Column& column : table.columns) {
      columns << (column.kind == Kind::Date ? QStringLiteral("CAST(%1 AS CHAR) AS %1").arg(column.name)
                                            : column.name);
    }
    Query row =
        db.run(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                   table.name + QStringLiteral(" WHERE ") + key + QStringLiteral(" = ?"),
               {rows.value(1).toInt()});
    if (!row.ok()) {
      *error = cannotRead(table, row.error());
      return false;
    }
    if (!writeRows(table, row, out, {}, error)) return false;
  }
  return true;
}

// The file's bytes of a group of joined lines, when the group came back whole (not cut short by
// the server's length limit, no row without its line) and every one of its lines can be
// written as it stands.
std::optional<QByteArray> groupLines(const Table& table, const QByteArray& joined, qint64 rows,
                                     qint64 lineBytes) {
  if (joined.size() != lineBytes + rows - 1) return std::nullopt;
  QByteArray bytes;
  bytes.reserve(joined.size() + rows);
  qint64 lines = 0;
  for (qsizetype from = 0; from <= joined.size(); ++lines) {
    qsizetype end = joined.indexOf('\n', from);
    if (end < 0) end = joined.size();
    if (!appendJoinedLine(table, QByteArrayView(joined).sliced(from, end - from), &bytes))
      return std::nullopt;
    from = end + 1;
  }
  // A value holding a line break gives more lines than rows.
  if (lines != rows) return std::nullopt;
  return bytes;
}

// A table keyed by a number, read in groups of consecutive keys: the database joins each row's
// values into its line and the group's lines into one text (joined by a line feed written as
// such, whatever the server makes of backslashes), so that a large table takes few round trips. A group that
// cannot be written as it came is read again a row at a time.
bool writeNumberedTable(const Database& db, const Table& table, Output& out, QString* error) {
  const QString& key = table.columns[0].name;
  const QString line = joinedLineSql(table);
  Query groups =
      db.run(QStringLiteral("SELECT MIN(") + key + QStringLiteral(") AS first_key, MAX(") + key +
             QStringLiteral(") AS last_key, COUNT(*) AS row_count, SUM(LENGTH(") + line +
             QStringLiteral(")) AS line_bytes, CAST(GROUP_CONCAT(") + line + QStringLiteral(" ORDER BY ") +
             key + QStringLiteral(" SEPARATOR '\n') AS BINARY) AS joined FROM ") + table.name +
             QStringLiteral(" GROUP BY ") + key + QStringLiteral(" DIV 128 ORDER BY first_key"));
  if (!groups.ok()) {
    *error = cannotRead(table, groups.error());
    return false;
  }
  while (groups.next()) {
    // Columns in the order of the statement: the connection reads them forward only.
    const int first = groups.value(0).toInt();
    const int last = groups.value(1).toInt();
    const qint64 rows = groups.value(2).toLongLong();
    const qint64 lineBytes = groups.value(3).toLongLong();
    const std::optional<QByteArray> bytes = groupLines(table, groups.value(4).toByteArray(), rows, lineBytes);
    if (bytes) {
      if (!out.add(*bytes)) return false;
    } else if (!writeRowLines(db, table, first, last, out, error)) {
      return false;
    }
  }
  return true;
}

bool writeTable(const Database& db, const Table& table, Output& out, const RowSeen& rowSeen, QString* error) {
  if (!out.add(Windows1252::encode(table.header).value_or(QByteArray()) + "\r\n")) return false;
  // Neither the table's name nor its columns come from outside: they are the program's own.
  if (table.columns[0].kind == Kind::Key) return writeNumberedTable(db, table, out, error);
  Query rows = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY %2 ASC")
                          .arg(table.name, table.order.join(QStringLiteral(" ASC, "))));
  if (!rows.ok()) {
    *error = cannotRead(table, rows.error());
    return false;
  }
  return writeRows(table, rows, out, rowSeen, error);
}

// Begins the transaction of the backup's reads with a view of the whole database taken at once,
// whatever the server's default isolation level: under READ COMMITTED every statement would see
// the rows committed before it, a table read after a save holding payments of an invoice that
// the table read before it lacks. The level is set for this one transaction, so the session
// keeps its own; the snapshot is taken by the statement that starts it, before any table is read.
bool beginSnapshot(Database& db, QString* error) {
  if (!db.begin(error)) return false;
  for (const char* statement : {"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ",
                                "START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"}) {
    const Query started = db.run(QString::fromLatin1(statement));
    if (!started.ok()) {
      *error = started.error();
      db.rollback();
      return false;
    }
  }
  return true;
}

}  // namespace

bool write(Database& db, const QString& path, const RowSeen& configurationSeen, QString* error) {
  const QFileInfo target(path);
  // A temporary file is created for its owner alone (0600) and removed unless it is completed.
  QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                      QStringLiteral(".XXXXXX"));
  if (!file.open()) {
    *error = QStringLiteral("Le fichier « %1 » ne peut pas être créé.\n\nLa sauvegarde n'a pas été faite.")
                 .arg(path);
    return false;
  }
  Output out(file);
  // Every table is read from one snapshot of the database, so that a document saved meanwhile
  // from another workstation is in the file whole, with its deposits and payments, or not at
  // all. Nothing is written: the transaction is only ended.
  QString refused;
  if (!beginSnapshot(db, &refused)) {
    *error = QStringLiteral("La base ne peut pas être lue :\n\n%1\n\nLa sauvegarde n'a pas été faite.")
                 .arg(refused);
    return false;
  }
  bool complete = true;
  for (const Table& table : BackupTables::all()) {
    const RowSeen& seen = table.name == QLatin1String("configuration") ? configurationSeen : RowSeen();
    complete = complete && writeTable(db, table, out, seen, &refused);
  }
  db.rollback();
  if (!complete) {
    *error = refused.isEmpty() ? notWritten(path) : refused;
    return false;
  }
  if (!out.flush()) {
    *error = notWritten(path);
    return false;
  }
  file.close();
  // The complete file takes the chosen name at once, replacing any file of that name.
  if (std::rename(QFile::encodeName(file.fileName()).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
    *error = notWritten(path);
    return false;
  }
  file.setAutoRemove(false);
  return true;
}

// ---- Reading

namespace {

std::optional<int> fileInteger(const QString& text) {
  if (!digits(text.startsWith(u'-') ? text.mid(1) : text, 1, 10)) return std::nullopt;
  bool ok = false;
  const int number = text.toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

QString shownValue(const QString& value) {
  return value.isEmpty() ? QStringLiteral("une valeur vide") : QStringLiteral("la valeur « %1 »").arg(value);
}

// The first byte of the file that the code page leaves without a character, as the reading gave
// it in the text (its own number, U+0080 to U+009F); -1 when there is none.
int undefinedByte(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) return c.unicode();
  }
  return -1;
}

// Adds the line as a row of its table; false with the reason in *problem.
bool addRow(TableRows& rows, const QString& line, QString* problem) {
  const Table& table = *rows.table;
  const int columns = static_cast<int>(table.columns.size());
  QList<QStringView> pieces =
      table.oneColumn() ? QList<QStringView>{line} : QStringView(line).split(kSeparator);
  // The configuration line ends with a separator: the piece after it is not a value.
  if (table.finalSeparator) pieces.removeLast();
  const int count = static_cast<int>(pieces.size());
  if (count < table.requiredValues()) {
    *problem = line.isEmpty() ? QStringLiteral("est vide")
                              : QStringLiteral("ne compte que %1 valeur(s) alors qu'il en faut %2%3")
                                    .arg(count)
                                    .arg(table.completesShortLines ? QStringLiteral("au moins ") : QString())
                                    .arg(table.requiredValues());
    return false;
  }
  if (table.completesShortLines && count > columns) {
    *problem =
        QStringLiteral("compte %1 valeurs alors que la table n'a que %2 colonnes").arg(count).arg(columns);
    return false;
  }
  for (int c = 0; c < columns; ++c) {
    // Values beyond the table's columns are ignored; missing last values are empty texts.
    const QString value = c < count ? pieces[c].toString() : QString();
    const Column& column = table.columns[c];
    switch (column.kind) {
      case Kind::Key:
      case Kind::Integer: {
        const std::optional<int> number = fileInteger(value);
        if (!number) {
          *problem = QStringLiteral("porte dans la colonne « %1 » %2, qui n'est pas un nombre entier")
                         .arg(column.name, shownValue(value));
          return false;
        }
        rows.values.emplace_back(*number);
        break;
      }
      case Kind::Date: {
        const std::optional<StoredDate> date = fileDate(value);
        if (!date) {
          *problem = QStringLiteral("porte dans la colonne « %1 » %2, qui n'est pas une date JJ/MM/AAAA")
                         .arg(column.name, shownValue(value));
          return false;
        }
        rows.values.emplace_back(*date);
        break;
      }
      case Kind::Text: {
        // Refused as a later backup would refuse it once stored.
        QString why = layoutProblem(table, value, c + 1 < columns || table.finalSeparator);
        if (const int byte = undefinedByte(value); why.isEmpty() && byte >= 0) {
          why = QStringLiteral(
                    "contient l'octet 0x%1, auquel le jeu de caractères Windows-1252 n'attribue aucun "
                    "caractère")
                    .arg(QString::number(byte, 16).toUpper());
        }
        if (!why.isEmpty()) {
          *problem = QStringLiteral("porte dans la colonne « %1 » une valeur qui %2").arg(column.name, why);
          return false;
        }
        rows.values.emplace_back(value);
        break;
      }
    }
  }
  ++rows.rows;
  return true;
}

// The character of each byte, as the code page's table gives it.
const std::array<char16_t, 256>& characters() {
  static const std::array<char16_t, 256> table = [] {
    QByteArray every(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) every[b] = static_cast<char>(b);
    const QString text = Windows1252::decode(every);
    std::array<char16_t, 256> result{};
    for (int b = 0; b < 256; ++b) result[b] = text[b].unicode();
    return result;
  }();
  return table;
}

// The lines of the file's bytes, each without its line end (CR LF or LF); the text after the
// last line end is a line when it is not empty. The file is read a line at a time: it can be
// large, and nothing but its values is kept.
class Lines {
 public:
  explicit Lines(const QByteArray& bytes) : bytes_(bytes) {}
  bool next(QByteArrayView* line) {
    if (from_ >= bytes_.size()) return false;
    qsizetype end = bytes_.indexOf('\n', from_);
    const qsizetype following = end < 0 ? bytes_.size() : end + 1;
    if (end < 0) end = bytes_.size();
    *line = QByteArrayView(bytes_).sliced(from_, end - from_);
    if (line->endsWith('\r')) line->chop(1);
    from_ = following;
    return end < bytes_.size() || !line->isEmpty();
  }

 private:
  const QByteArray& bytes_;
  qsizetype from_ = 0;
};

const Table* headerOf(QByteArrayView line) {
  // Header lines are plain ASCII, whose bytes are their own characters.
  if (!line.startsWith("TABLE#")) return nullptr;
  return BackupTables::byHeader(QString::fromLatin1(line));
}

}  // namespace

ReadResult read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {
        std::nullopt,
        QStringLiteral("Le fichier « %1 » ne peut pas être lu.\n\nLa base n'a pas été modifiée.").arg(path)};
  }
  const QByteArray bytes = file.readAll();

  // How many lines follow each header line: room is made for its rows at once.
  std::vector<int> rowCounts;
  {
    Lines lines(bytes);
    QByteArrayView line;
    while (lines.next(&line)) {
      if (headerOf(line)) {
        rowCounts.push_back(0);
      } else if (!rowCounts.empty()) {
        ++rowCounts.back();
      }
    }
  }

  Content content;
  const std::array<char16_t, 256>& decode = characters();
  Lines lines(bytes);
  QByteArrayView bytesOfLine;
  QString line;
  int n = 0;
  int headers = 0;
  int current = -1;  // the table of the last header line read, none before the first
  while (lines.next(&bytesOfLine)) {
    ++n;
    if (const Table* table = headerOf(bytesOfLine)) {
      current = -1;
      for (int i = 0; i < static_cast<int>(content.tables.size()); ++i) {
        if (content.tables[i].table == table) current = i;
      }
      if (current < 0) {
        current = static_cast<int>(content.tables.size());
        content.tables.push_back({table, 0, {}});
      }
      // A header line empties its table: a table whose header stands again starts over.
      TableRows& rows = content.tables[current];
      rows.rows = 0;
      rows.values.clear();
      rows.values.reserve(static_cast<size_t>(rowCounts[headers++]) * table->columns.size());
      continue;
    }
    if (current < 0) continue;  // lines before the first header line are skipped
    line.resize(bytesOfLine.size());
    QChar* out = line.data();
    for (const char b : bytesOfLine) *out++ = QChar(decode[static_cast<unsigned char>(b)]);
    QString problem;
    if (!addRow(content.tables[current], line, &problem)) {
      return {std::nullopt,
              QStringLiteral("Le fichier de sauvegarde est endommagé : la ligne %1 (table « %2 ») %3.\n\n"
                             "La restauration n'a pas été faite : la base n'a pas été modifiée.")
                  .arg(n)
                  .arg(content.tables[current].table->name, problem)};
    }
  }
  return {std::move(content), QString()};
}

}  // namespace BackupFile
