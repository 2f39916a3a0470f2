#include "core/backup/DatabaseRestore.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QStringList>

namespace DatabaseRestore {
namespace {

const QString kUnchanged =
    QStringLiteral("La restauration n'a pas été faite : la base n'a pas été modifiée.");

// DELETE rather than TRUNCATE, which would end the transaction. The table's name is the
// program's own, never the file's.
bool empty(Database& db, const BackupTables::Table& table, QString* error) {
  const Query emptied = db.run(QStringLiteral("DELETE FROM ") + table.name);
  if (!emptied.ok()) *error = emptied.error();
  return emptied.ok();
}

QString insertSql(const BackupTables::Table& table, int rows) {
  const int columns = static_cast<int>(table.columns.size());
  const QString oneRow = u'(' + QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)");
  QString sql = QStringLiteral("INSERT INTO ") + table.name + QStringLiteral(" VALUES ") + oneRow;
  for (int i = 1; i < rows; ++i) sql += QStringLiteral(", ") + oneRow;
  return sql;
}

// The size of a batch's values such that its statement, whatever its table, stays within the
// largest the server takes: that limit less the text and the framing of a full batch of the
// table of the most columns.
qsizetype batchBytes(qint64 largestStatement) {
  const BackupTables::Table* widest = &BackupTables::all().front();
  for (const BackupTables::Table& table : BackupTables::all()) {
    if (table.columns.size() > widest->columns.size()) widest = &table;
  }
  const qsizetype values = kRowsPerStatement * static_cast<qsizetype>(widest->columns.size());
  const qint64 room =
      largestStatement - Database::statementBytes(insertSql(*widest, kRowsPerStatement), values, 0);
  return static_cast<qsizetype>(std::clamp<qint64>(room, 1, kBatchBytes));
}

// Inserts a batch of rows in one statement. Only a batch of one row can be larger than the
// server takes: it is refused, by its line, before it is sent (*tooLarge).
bool insert(Database& db, const BackupFile::TableRows& rows, qint64 largestStatement, QString* refused,
            QString* tooLarge) {
  const QString sql = insertSql(*rows.table, rows.rows);
  const qint64 bytes = Database::statementBytes(sql, static_cast<qsizetype>(rows.values.size()), rows.bytes);
  if (bytes > largestStatement) {
    *tooLarge =
        QStringLiteral(
            "La ligne %1 du fichier (table « %2 ») est trop longue pour le serveur de base de données : "
            "elle demande une instruction de %3 octets, et le serveur n'en accepte pas plus de %4 (son "
            "réglage max_allowed_packet).\n\n")
            .arg(rows.line)
            .arg(rows.table->name)
            .arg(bytes)
            .arg(largestStatement) +
        kUnchanged;
    return false;
  }
  const Query inserted = db.run(sql, rows.values);
  if (!inserted.ok()) *refused = inserted.error();
  return inserted.ok();
}

// The tables of the file's kept sections that the database numbers (their first column a key).
std::vector<const BackupTables::Table*> numberedTables(const BackupFile::Content& content) {
  std::vector<const BackupTables::Table*> tables;
  for (const BackupFile::Content::Section& section : content.sections) {
    if (section.kept && section.table->columns[0].kind == BackupTables::Kind::Key)
      tables.push_back(section.table);
  }
  return tables;
}

// The key that the next row of each table would get: the database's counter, which a rollback
// never lowers. Nothing when it cannot be read, with the driver's words in *error.
std::optional<std::vector<qint64>> nextKeys(Database& db,
                                            const std::vector<const BackupTables::Table*>& tables,
                                            QString* error) {
  std::vector<qint64> keys;
  for (const BackupTables::Table* table : tables) {
    Query next = db.run(QStringLiteral("SELECT AUTO_INCREMENT AS next_key FROM information_schema.TABLES "
                                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                        {table->name});
    if (!next.next()) {
      *error = next.ok() ? QStringLiteral("La table « %1 » est introuvable.").arg(table->name) : next.error();
      return std::nullopt;
    }
    keys.push_back(next.text("next_key").toLongLong());
  }
  return keys;
}

// Gives the table's counter this next key, or the one after its highest key when that is
// higher. A change of the table's definition: it cannot run inside a transaction.
bool setNextKey(Database& db, const BackupTables::Table& table, qint64 key, QString* error) {
  const Query set = db.run(QStringLiteral("ALTER TABLE %1 AUTO_INCREMENT = %2").arg(table.name).arg(key));
  if (!set.ok()) *error = set.error();
  return set.ok();
}

// "de la table « a »", "des tables « a », « b » et « c »".
QString tablesNamed(QStringList names) {
  if (names.isEmpty()) return QString();
  if (names.size() == 1) return QStringLiteral("de la table ") + names.front();
  const QString last = names.takeLast();
  return QStringLiteral("des tables ") + names.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

}  // namespace

bool apply(Database& db, const BackupFile::Content& content, QString* error, QString* notice) {
  if (notice) notice->clear();
  QString refused;  // the driver's words
  QString stopped;  // why the restore stopped, whole: the file's fault or a row's
  // The next keys, read before anything changes, are given back when the restore is undone.
  const std::vector<const BackupTables::Table*> numbered = numberedTables(content);
  const std::optional<std::vector<qint64>> next = nextKeys(db, numbered, &refused);
  const auto restoreRows = [&] {
    // The server's limit is read once: it holds for the whole connection.
    const std::optional<qint64> largest = db.largestStatement(&refused);
    if (!largest) return false;
    return BackupFile::readRows(
        content, kRowsPerStatement, batchBytes(*largest),
        [&](const BackupTables::Table& table) { return empty(db, table, &refused); },
        [&](const BackupFile::TableRows& rows) { return insert(db, rows, *largest, &refused, &stopped); },
        &stopped);
  };
  const bool done = next && inTransaction(db, restoreRows, &refused);
  // The next key of a restored table follows its restored rows, as after a table emptied anew;
  // the rows are restored even when the counter cannot be set, the next row then taking a
  // higher key. An undone restore gives back each table's next key.
  QStringList notSet;
  QString why;
  for (size_t i = 0; next && i < numbered.size(); ++i) {
    QString refusedHere;
    if (!setNextKey(db, *numbered[i], done ? 1 : (*next)[i], &refusedHere)) {
      notSet << QStringLiteral("« %1 »").arg(numbered[i]->name);
      if (why.isEmpty()) why = refusedHere;
    }
  }
  // The statements of many rows are one restore's own.
  db.forgetStatements();
  const QString tables = tablesNamed(notSet);
  if (done) {
    if (notice && !notSet.isEmpty()) {
      *notice = QStringLiteral(
                    "Les lignes ont été restaurées, mais le numéro de la prochaine ligne %1 n'a pas pu être "
                    "ramené à la suite des lignes restaurées : les prochaines lignes de %2 pourront prendre "
                    "des numéros plus élevés.\n\n")
                    .arg(tables, notSet.size() > 1 ? QStringLiteral("ces tables") : QStringLiteral("cette table")) +
                why;
    }
    return true;
  }
  *error = (!stopped.isEmpty()
                ? stopped
                : QStringLiteral(
                      "La base de données a refusé la restauration, qui a été annulée : la base n'a pas été "
                      "modifiée.\n\n") +
                      refused);
  if (!notSet.isEmpty()) {
    *error += QStringLiteral("\n\nLe numéro de la prochaine ligne %1 n'a pas pu être rétabli :\n\n").arg(tables) + why;
  }
  return false;
}

}  // namespace DatabaseRestore
