#include "core/backup/BackupFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>

#include "core/DateText.h"
#include "core/backup/BackupValue.h"
#include "core/Windows1252.h"

namespace BackupFile {
namespace {

using BackupTables::Column;
using BackupTables::Kind;
using BackupTables::Table;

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
    return spill();
  }
  // Lets append() add a line at the end of the bytes not yet written; nothing is added when it
  // returns false. False too when the file cannot be written (failed() then tells).
  template <class Append>
  bool addLine(Append&& append) {
    if (!append(&buffer_)) return false;
    return spill();
  }
  bool flush() {
    const bool ok = file_.write(buffer_) == buffer_.size();
    buffer_.clear();
    failed_ = failed_ || !ok || !file_.flush();
    return !failed_;
  }
  bool failed() const { return failed_; }

 private:
  bool spill() { return buffer_.size() < kPiece || flush(); }

  static constexpr qsizetype kPiece = 1 << 20;
  QFileDevice& file_;
  QByteArray buffer_;
  bool failed_ = false;
};

QString plainText(const QVariant& v) {
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// The table whose header line this whole line is; nullptr for any other line.
const Table* headerOf(QByteArrayView line) {
  // Header lines are plain ASCII, whose bytes are their own characters.
  if (!line.startsWith("TABLE#")) return nullptr;
  return BackupTables::byHeader(QString::fromLatin1(line));
}

// What keeps the file from carrying the text as a value of the table: the reason, worded to
// follow the value's name; empty when nothing does. The reader asks too, so that a restored file
// holds nothing that a later backup could not write.
QString layoutProblem(const Table& table, QByteArrayView text, bool separatorFollows) {
  const std::optional<BackupValue::Problem> problem = BackupValue::layoutProblem(table, text, separatorFollows);
  return problem ? problem->reason : QString();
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
  *problem = layoutProblem(table, text.toUtf8(), separatorFollows);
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

QString cannotRead(const Table& table, const QString& driverText) {
  return QStringLiteral("La table « %1 » ne peut pas être lue :\n\n%2\n\nLa sauvegarde n'a pas été faite.")
      .arg(table.name, driverText);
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
  // Rows cut short are no table: the backup stops rather than write part of it.
  if (!rows.ok()) *error = cannotRead(table, rows.error());
  return rows.ok();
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

// The key of a row whose line the database joined: the digits before the line's first separator
// (the whole line is the key when a value of the row was NULL).
std::optional<int> lineKey(QByteArrayView line) {
  const qsizetype end = line.indexOf("#;#");
  const QByteArrayView key = end < 0 ? line : line.first(end);
  bool ok = false;
  const int number = key.toByteArray().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

// A numbered table, one line a row in the order of its keys: the database joins each row's values
// into its line (just its key when a value is NULL), and a line that appendJoinedLine() takes is
// written as it stands; any other row is read again alone and written value by value, which also
// names what cannot be written.
bool writeNumberedTable(const Database& db, const Table& table, Output& out, QString* error) {
  const QString& key = table.columns[0].name;
  Query rows = db.run(QStringLiteral("SELECT COALESCE(") + joinedLineSql(table) + QStringLiteral(", ") + key +
                      QStringLiteral(") AS line FROM ") + table.name + QStringLiteral(" ORDER BY ") + key +
                      QStringLiteral(" ASC"));
  if (!rows.ok()) {
    *error = cannotRead(table, rows.error());
    return false;
  }
  QByteArray line;
  while (rows.next()) {
    std::optional<int> rowKey;
    if (rows.bytes(0, &line) && !line.isNull()) {
      if (out.addLine([&](QByteArray* bytes) { return appendJoinedLine(table, line, bytes); })) continue;
      if (out.failed()) return false;
      rowKey = lineKey(line);
    }
    if (!rowKey) {
      *error = cannotRead(table,
                          QStringLiteral("La base de données n'a pas rendu toutes les lignes de la table."));
      return false;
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
               {*rowKey});
    if (!row.ok()) {
      *error = cannotRead(table, row.error());
      return false;
    }
    if (!writeRows(table, row, out, {}, error)) return false;
  }
  if (!rows.ok()) *error = cannotRead(table, rows.error());
  return rows.ok();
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

// The file is read a piece at a time: it can be large, and the restore keeps none of it whole.
constexpr qint64 kReadPiece = 1 << 20;

QString notRead(const QString& path) {
  return QStringLiteral("Le fichier « %1 » ne peut pas être lu.\n\nLa base n'a pas été modifiée.").arg(path);
}

QString damaged(int line, const Table& table, const QString& problem) {
  return QStringLiteral(
             "Le fichier de sauvegarde est endommagé : la ligne %1 (table « %2 ») %3.\n\n"
             "La restauration n'a pas été faite : la base n'a pas été modifiée.")
      .arg(line)
      .arg(table.name, problem);
}

// The lines of a file, each without its line end (CR LF or LF); the text after the last line
// end is a line when it is not empty. Only the piece being read and the current line are held.
// The bytes read so far are summed up in a digest, which tells two readings of a file apart
// whenever any of their bytes differ.
class LineReader {
 public:
  explicit LineReader(QFile& file) : file_(file) {}

  // The next line, valid until the next call; false at the end of the file or when it cannot be
  // read (failed() then tells).
  bool next(QByteArrayView* line) {
    while (true) {
      const qsizetype end = buffer_.indexOf('\n', scanned_);
      if (end >= 0) {
        *line = QByteArrayView(buffer_).sliced(from_, end - from_);
        bytes_ += end + 1 - from_;
        digest_ = qHash(QByteArrayView(buffer_).sliced(from_, end + 1 - from_), digest_);
        from_ = scanned_ = end + 1;
        if (line->endsWith('\r')) line->chop(1);
        return true;
      }
      scanned_ = buffer_.size();
      if (atEnd_) {
        *line = QByteArrayView(buffer_).sliced(from_);
        bytes_ += line->size();
        if (!line->isEmpty()) digest_ = qHash(*line, digest_);
        from_ = scanned_;
        if (line->endsWith('\r')) line->chop(1);
        return !line->isEmpty();
      }
      // Keeps the unfinished line and adds the next piece of the file after it.
      buffer_.remove(0, from_);
      scanned_ -= from_;
      from_ = 0;
      const qsizetype kept = buffer_.size();
      buffer_.resize(kept + kReadPiece);
      const qint64 got = file_.read(buffer_.data() + kept, kReadPiece);
      buffer_.resize(kept + std::max<qint64>(got, 0));
      if (got < 0) failed_ = true;
      if (got <= 0) atEnd_ = true;
    }
  }
  bool failed() const { return failed_; }
  qint64 bytes() const { return bytes_; }  // the bytes of the lines read so far, line ends included
  size_t digest() const { return digest_; }

 private:
  QFile& file_;
  QByteArray buffer_;
  qsizetype from_ = 0;     // where the next line starts in buffer_
  qsizetype scanned_ = 0;  // buffer_ holds no line end between from_ and this
  qint64 bytes_ = 0;
  size_t digest_ = 0;
  bool atEnd_ = false;
  bool failed_ = false;
};

// What each byte of the file is to the reader, and the UTF-8 bytes of its character, which the
// database is given.
struct CodePage {
  enum Kind : unsigned char {
    Plain,      // ASCII that needs no second look
    Marker,     // CR, LF and "#", which may break the file's layout
    Accented,   // a character outside ASCII
    Undefined,  // one of the bytes the code page leaves without a character
  };
  std::array<Kind, 256> kind{};
  std::array<std::array<char, 3>, 256> utf8{};
  std::array<unsigned char, 256> utf8Size{};
};

const CodePage& codePage() {
  static const CodePage table = [] {
    QByteArray every(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b) every[b] = static_cast<char>(b);
    const QString characters = Windows1252::decode(every);
    CodePage page;
    for (int b = 0; b < 256; ++b) {
      const char16_t c = characters[b].unicode();
      page.kind[b] = b == '\r' || b == '\n' || b == '#' ? CodePage::Marker
                     : b < 0x80                         ? CodePage::Plain
                     : c >= 0x80 && c <= 0x9F           ? CodePage::Undefined
                                                        : CodePage::Accented;
      const QByteArray utf8 = QString(QChar(c)).toUtf8();
      page.utf8Size[b] = static_cast<unsigned char>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), page.utf8[b].begin());
    }
    return page;
  }();
  return table;
}

QString shownValue(QByteArrayView value) {
  return value.isEmpty() ? QStringLiteral("une valeur vide")
                         : QStringLiteral("la valeur « %1 »").arg(Windows1252::decode(value.toByteArray()));
}

// A whole number of at most ten digits, a minus sign before it allowed, that an int holds.
std::optional<int> fileInteger(QByteArrayView text) {
  const QByteArrayView number = text.startsWith('-') ? text.sliced(1) : text;
  if (number.isEmpty() || number.size() > 10) return std::nullopt;
  qint64 value = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (text.startsWith('-')) value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

// "DD/MM/YYYY" (a one-digit day or month is taken too), a date the tables hold, parts 0 included
// ("00/05/2009"), as the database is given it, "YYYY-MM-DD"; nothing for any other text.
std::optional<QByteArray> sqlDate(QByteArrayView text) {
  int parts[3] = {0, 0, 0};
  int part = 0;
  int digitsOfPart = 0;
  for (const char c : text) {
    if (c == '/' && part < 2 && digitsOfPart > 0) {
      ++part;
      digitsOfPart = 0;
    } else if (c >= '0' && c <= '9' && digitsOfPart < (part == 2 ? 4 : 2)) {
      parts[part] = parts[part] * 10 + (c - '0');
      ++digitsOfPart;
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digitsOfPart != 4) return std::nullopt;
  const int day = parts[0], month = parts[1], year = parts[2];
  if (!StoredDate::of(year, month, day).isValid()) return std::nullopt;
  QByteArray sql(10, Qt::Uninitialized);
  std::snprintf(sql.data(), 11, "%04d-%02d-%02d", year, month, day);
  return sql;
}

// What keeps a text value of the file from being restored, worded to follow « une valeur qui »;
// empty when nothing does.
QString textProblem(const Table& table, QByteArrayView value, bool separatorFollows) {
  const CodePage& page = codePage();
  bool plain = true;
  for (const char c : value)
    plain = plain && page.kind[static_cast<unsigned char>(c)] != CodePage::Marker &&
            page.kind[static_cast<unsigned char>(c)] != CodePage::Undefined;
  if (plain) return QString();
  // Refused as a later backup would refuse it once stored.
  QString why = layoutProblem(table, value, separatorFollows);
  if (!why.isEmpty()) return why;
  for (const char c : value) {
    if (page.kind[static_cast<unsigned char>(c)] == CodePage::Undefined) {
      return QStringLiteral(
                 "contient l'octet 0x%1, auquel le jeu de caractères Windows-1252 n'attribue aucun caractère")
          .arg(QString::number(static_cast<unsigned char>(c), 16).toUpper());
    }
  }
  return QString();
}

// The UTF-8 bytes of a text value of the file, as the database is given texts.
QByteArray utf8Text(QByteArrayView value) {
  const CodePage& page = codePage();
  qsizetype size = value.size();
  for (const char c : value) size += page.utf8Size[static_cast<unsigned char>(c)] - 1;
  if (size == value.size()) return value.toByteArray();
  QByteArray bytes(size, Qt::Uninitialized);
  char* out = bytes.data();
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    for (int i = 0; i < page.utf8Size[b]; ++i) *out++ = page.utf8[b][i];
  }
  return bytes;
}

// A key of 0, which the database numbers as it numbers a new row: the row would lose its key and
// its links. Every other key that the column holds is restored, the largest too: the program may
// have stored it, and a table left with no key for a new row says so when a row is added.
QString keyZeroNotRestored(int line, const Table& table, const Column& column, QByteArrayView value) {
  return QStringLiteral(
             "Le fichier de sauvegarde ne peut pas être restauré : la ligne %1 (table « %2 ») porte dans la "
             "colonne « %3 » la valeur « %4 », que la base de données remplacerait par le numéro suivant de la "
             "table, si bien que la ligne perdrait son numéro et ses liens.\n\n"
             "La restauration n'a pas été faite : la base n'a pas été modifiée.")
      .arg(line)
      .arg(table.name, column.name, QString::fromLatin1(value));
}

// Checks line n of the file as a row of its table; when `values` is given, adds the row's values
// to it, ready to be bound, and their size to *bytes. False with the whole refusal in *error.
bool readRow(const Table& table, QByteArrayView line, int n, Values* values, qsizetype* bytes,
             QString* error) {
  const auto refuse = [&](const QString& why) {
    *error = damaged(n, table, why);
    return false;
  };
  const int columns = static_cast<int>(table.columns.size());
  // The pieces of the line: the line itself for a table of one column.
  thread_local std::vector<QByteArrayView> pieces;
  pieces.clear();
  if (table.oneColumn()) {
    pieces.push_back(line);
  } else {
    qsizetype from = 0;
    while (true) {
      const qsizetype at = line.indexOf("#;#", from);
      pieces.push_back(line.sliced(from, (at < 0 ? line.size() : at) - from));
      if (at < 0) break;
      from = at + 3;
    }
  }
  // The configuration line ends with a separator: the piece after it is not a value.
  if (table.finalSeparator) pieces.pop_back();
  const int count = static_cast<int>(pieces.size());
  if (count < table.requiredValues()) {
    return refuse(line.isEmpty()
                      ? QStringLiteral("est vide")
                      : QStringLiteral("ne compte que %1 valeur(s) alors qu'il en faut %2%3")
                            .arg(count)
                            .arg(table.completesShortLines ? QStringLiteral("au moins ") : QString())
                            .arg(table.requiredValues()));
  }
  if (table.completesShortLines && count > columns) {
    return refuse(
        QStringLiteral("compte %1 valeurs alors que la table n'a que %2 colonnes").arg(count).arg(columns));
  }
  for (int c = 0; c < columns; ++c) {
    // Values beyond the table's columns are ignored; missing last values are empty texts.
    const QByteArrayView value = c < count ? pieces[c] : QByteArrayView();
    const Column& column = table.columns[c];
    switch (column.kind) {
      case Kind::Key:
      case Kind::Integer: {
        const std::optional<int> number = fileInteger(value);
        if (!number) {
          return refuse(QStringLiteral("porte dans la colonne « %1 » %2, qui n'est pas un nombre entier")
                            .arg(column.name, shownValue(value)));
        }
        if (column.kind == Kind::Key && *number == 0) {
          *error = keyZeroNotRestored(n, table, column, value);
          return false;
        }
        if (values) {
          values->emplace_back(*number);
          *bytes += sizeof(int);
        }
        break;
      }
      case Kind::Date: {
        std::optional<QByteArray> date = sqlDate(value);
        if (!date) {
          return refuse(QStringLiteral("porte dans la colonne « %1 » %2, qui n'est pas une date JJ/MM/AAAA")
                            .arg(column.name, shownValue(value)));
        }
        if (values) {
          *bytes += date->size();
          values->push_back(Value::utf8(std::move(*date)));
        }
        break;
      }
      case Kind::Text: {
        const QString why = textProblem(table, value, c + 1 < columns || table.finalSeparator);
        if (!why.isEmpty()) {
          return refuse(
              QStringLiteral("porte dans la colonne « %1 » une valeur qui %2").arg(column.name, why));
        }
        if (values) {
          QByteArray text = utf8Text(value);
          *bytes += text.size();
          values->push_back(Value::utf8(std::move(text)));
        }
        break;
      }
    }
  }
  return true;
}

}  // namespace

ReadResult read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, notRead(path)};
  Content content;
  content.path = path;
  LineReader lines(file);
  QByteArrayView line;
  const Table* current = nullptr;  // the table of the last header line read, none before the first
  while (lines.next(&line)) {
    ++content.lines;
    if (const Table* table = headerOf(line)) {
      current = table;
      // A header line empties its table: a table whose header stands again starts over.
      for (Content::Section& section : content.sections) {
        if (section.table == table) section.kept = false;
      }
      content.sections.push_back({content.lines, table, true});
      continue;
    }
    if (!current) continue;  // lines before the first header line are skipped
    QString error;
    if (!readRow(*current, line, content.lines, nullptr, nullptr, &error)) return {std::nullopt, error};
  }
  if (lines.failed()) return {std::nullopt, notRead(path)};
  content.bytes = lines.bytes();
  content.digest = lines.digest();
  return {std::move(content), QString()};
}

bool readRows(const Content& content, int rowsPerBatch, qsizetype bytesPerBatch,
              const std::function<bool(const Table&)>& starts,
              const std::function<bool(const TableRows&)>& batch, QString* error) {
  QFile file(content.path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = notRead(content.path);
    return false;
  }
  const QString changed = QStringLiteral(
                              "Le fichier « %1 » a été modifié pendant la restauration.\n\n"
                              "La restauration n'a pas été faite : la base n'a pas été modifiée.")
                              .arg(content.path);
  LineReader lines(file);
  QByteArrayView line;
  int n = 0;
  size_t next = 0;  // the next section of the content
  const Content::Section* section = nullptr;
  TableRows rows;
  const auto handOver = [&] {
    const bool done = rows.rows == 0 || batch(rows);
    rows.rows = 0;
    rows.values.clear();
    rows.bytes = 0;
    return done;
  };
  while (lines.next(&line)) {
    ++n;
    const bool sectionStarts = next < content.sections.size() && content.sections[next].line == n;
    const Table* header = headerOf(line);
    if (header != (sectionStarts ? content.sections[next].table : nullptr)) {
      *error = changed;
      return false;
    }
    if (sectionStarts) {
      if (!handOver()) return false;
      section = &content.sections[next++];
      if (section->kept && !starts(*section->table)) return false;
      rows.table = section->table;
      continue;
    }
    // Rows of a section that a later header line of its table empties are never handed over.
    if (!section || !section->kept) continue;
    const auto rowStart = static_cast<qsizetype>(rows.values.size());
    qsizetype rowBytes = 0;
    if (!readRow(*section->table, line, n, &rows.values, &rowBytes, error)) return false;
    // A row that would take the batch past its size starts the next one.
    if (rows.rows > 0 && rows.bytes + rowBytes > bytesPerBatch) {
      Values row(std::make_move_iterator(rows.values.begin() + rowStart),
                 std::make_move_iterator(rows.values.end()));
      rows.values.erase(rows.values.begin() + rowStart, rows.values.end());
      if (!handOver()) return false;
      std::move(row.begin(), row.end(), std::back_inserter(rows.values));
    }
    if (rows.rows == 0) rows.line = n;
    rows.bytes += rowBytes;
    if (++rows.rows == rowsPerBatch && !handOver()) return false;
  }
  if (lines.failed()) {
    *error = notRead(content.path);
    return false;
  }
  if (n != content.lines || next != content.sections.size() || lines.bytes() != content.bytes ||
      lines.digest() != content.digest) {
    *error = changed;
    return false;
  }
  return handOver();
}

}  // namespace BackupFile
