#include "core/backup/BackupFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "common/DateText.h"
#include "common/Windows1252.h"

namespace BackupFile {
namespace {

using BackupTables::Column;
using BackupTables::Kind;
using BackupTables::Table;

const QString kSeparator = QStringLiteral("#;#");

// ---- Writing

QString notWritten(const QString& path) {
  return QStringLiteral("Le fichier « %1 » ne peut pas être écrit.\n\nLa sauvegarde n'a pas été faite.").arg(path);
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
      const QDate date = value.typeId() == QMetaType::QDate
                             ? value.toDate()
                             : QDate::fromString(plainText(value).left(10), Qt::ISODate);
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
  if (text.contains(u'\n') || text.contains(u'\r')) {
    *problem = QStringLiteral("contient un retour à la ligne");
    return std::nullopt;
  }
  if (text.contains(kSeparator)) {
    *problem = QStringLiteral("contient « #;# », le séparateur des valeurs du fichier");
    return std::nullopt;
  }
  // "x#;" followed by "#;#" would be read back as "x" and a value starting with ";#".
  if (separatorFollows && text.endsWith(QStringLiteral("#;"))) {
    *problem = QStringLiteral("se termine par « #; », qui se confondrait avec le séparateur suivant");
    return std::nullopt;
  }
  if (table.oneColumn() && BackupTables::byHeader(text)) {
    *problem = QStringLiteral("vaut « %1 », qui serait relu comme le début d'une table").arg(text);
    return std::nullopt;
  }
  QString character;
  std::optional<QByteArray> bytes = Windows1252::encode(text, &character);
  if (!bytes) {
    // A character outside the basic plane is named whole, not by its first half.
    const qsizetype at = text.indexOf(character);
    if (at >= 0 && text[at].isHighSurrogate()) character = text.mid(at, 2);
    *problem = QStringLiteral("contient le caractère « %1 », qui n'existe pas dans le jeu de caractères Windows-1252")
                   .arg(character);
  }
  return bytes;
}

// The row as the user can find it: by its key, or by its values when the table has no key.
QString rowName(const Table& table, const Query& row, const std::vector<int>& index) {
  const auto shown = [&](int c) { return plainText(row.value(index[c])); };
  if (table.columns[0].kind != Kind::Text) return table.columns[0].name + QStringLiteral(" = ") + shown(0);
  if (table.oneColumn()) return QStringLiteral("« %1 »").arg(shown(0));
  return QStringLiteral("%1 = « %2 », %3 = « %4 »").arg(table.columns[0].name, shown(0), table.columns[1].name, shown(1));
}

bool writeTable(const Database& db, const Table& table, Output& out, const RowSeen& rowSeen, QString* error) {
  if (!out.add(Windows1252::encode(table.header).value_or(QByteArray()) + "\r\n")) return false;
  // Neither the table's name nor its columns come from outside: they are the program's own.
  Query rows = db.run(QStringLiteral("SELECT * FROM %1 ORDER BY %2 ASC")
                          .arg(table.name, table.order.join(QStringLiteral(" ASC, "))));
  if (!rows.ok()) {
    *error = QStringLiteral("La table « %1 » ne peut pas être lue :\n\n%2\n\nLa sauvegarde n'a pas été faite.")
                 .arg(table.name, rows.error());
    return false;
  }
  // Columns are read by name, in table order.
  std::vector<int> index;
  for (const Column& column : table.columns) {
    int found = -1;
    for (int i = 0; i < rows.columnCount() && found < 0; ++i) {
      if (rows.columnName(i).compare(column.name, Qt::CaseInsensitive) == 0) found = i;
    }
    if (found < 0) {
      *error = QStringLiteral("La table « %1 » n'a pas de colonne « %2 ».\n\nLa sauvegarde n'a pas été faite.")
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
        *error = QStringLiteral("La table « %1 » ne peut pas être sauvegardée : dans la ligne %2, la colonne « %3 » "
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

}  // namespace

bool write(const Database& db, const QString& path, const RowSeen& configurationSeen, QString* error) {
  const QFileInfo target(path);
  // A temporary file is created for its owner alone (0600) and removed unless it is completed.
  QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  if (!file.open()) {
    *error = QStringLiteral("Le fichier « %1 » ne peut pas être créé.\n\nLa sauvegarde n'a pas été faite.").arg(path);
    return false;
  }
  Output out(file);
  for (const Table& table : BackupTables::all()) {
    const RowSeen& seen = table.name == QLatin1String("configuration") ? configurationSeen : RowSeen();
    QString refused;
    if (!writeTable(db, table, out, seen, &refused)) {
      *error = refused.isEmpty() ? notWritten(path) : refused;
      return false;
    }
  }
  if (!out.flush()) {
    *error = notWritten(path);
    return false;
  }
  file.close();
  // The complete file takes the chosen name at once, replacing any file of that name.
  if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
      0) {
    *error = notWritten(path);
    return false;
  }
  file.setAutoRemove(false);
  return true;
}

// ---- Reading

namespace {

bool digits(const QString& text, int least, int most) {
  if (text.size() < least || text.size() > most) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

// "DD/MM/YYYY" (a one-digit day or month is taken too); nothing for any other text.
std::optional<QDate> fileDate(const QString& text) {
  const QStringList parts = text.split(u'/');
  if (parts.size() != 3 || !digits(parts[0], 1, 2) || !digits(parts[1], 1, 2) || !digits(parts[2], 4, 4)) {
    return std::nullopt;
  }
  const QDate date(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
  return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<int> fileInteger(const QString& text) {
  if (!digits(text.startsWith(u'-') ? text.mid(1) : text, 1, 10)) return std::nullopt;
  bool ok = false;
  const int number = text.toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

QString shownValue(const QString& value) {
  return value.isEmpty() ? QStringLiteral("une valeur vide") : QStringLiteral("la valeur « %1 »").arg(value);
}

// Adds the line as a row of its table; false with the reason in *problem.
bool addRow(TableRows& rows, const QString& line, QString* problem) {
  const Table& table = *rows.table;
  const int columns = static_cast<int>(table.columns.size());
  QStringList pieces = table.oneColumn() ? QStringList{line} : line.split(kSeparator);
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
    *problem = QStringLiteral("compte %1 valeurs alors que la table n'a que %2 colonnes").arg(count).arg(columns);
    return false;
  }
  for (int c = 0; c < columns; ++c) {
    // Values beyond the table's columns are ignored; missing last values are empty texts.
    const QString value = c < count ? pieces[c] : QString();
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
        const std::optional<QDate> date = fileDate(value);
        if (!date) {
          *problem = QStringLiteral("porte dans la colonne « %1 » %2, qui n'est pas une date JJ/MM/AAAA")
                         .arg(column.name, shownValue(value));
          return false;
        }
        rows.values.emplace_back(*date);
        break;
      }
      case Kind::Text:
        rows.values.emplace_back(value);
        break;
    }
  }
  ++rows.rows;
  return true;
}

}  // namespace

ReadResult read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {std::nullopt,
            QStringLiteral("Le fichier « %1 » ne peut pas être lu.\n\nLa base n'a pas été modifiée.").arg(path)};
  }
  const QStringList lines = Windows1252::splitLines(Windows1252::decode(file.readAll()));
  Content content;
  int current = -1;  // the table of the last header line read, none before the first
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    if (const Table* table = BackupTables::byHeader(line)) {
      current = -1;
      for (int i = 0; i < static_cast<int>(content.tables.size()); ++i) {
        if (content.tables[i].table == table) current = i;
      }
      if (current < 0) {
        current = static_cast<int>(content.tables.size());
        content.tables.push_back({table, 0, {}});
      }
      // A header line empties its table: a table whose header stands again starts over.
      content.tables[current].rows = 0;
      content.tables[current].values.clear();
      continue;
    }
    if (current < 0) continue;  // lines before the first header line are skipped
    QString problem;
    if (!addRow(content.tables[current], line, &problem)) {
      return {std::nullopt, QStringLiteral("Le fichier de sauvegarde est endommagé : la ligne %1 (table « %2 ») %3.\n\n"
                                           "La restauration n'a pas été faite : la base n'a pas été modifiée.")
                                .arg(n + 1)
                                .arg(content.tables[current].table->name, problem)};
    }
  }
  return {std::move(content), QString()};
}

}  // namespace BackupFile
