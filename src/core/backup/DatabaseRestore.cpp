#include "core/backup/DatabaseRestore.h"

namespace DatabaseRestore {
namespace {

// Rows go to the server a hundred at a time, each statement well under the largest packet it
// takes: a batch takes no more rows once its values reach that size.
constexpr int kRowsPerStatement = 100;
constexpr qsizetype kBytesPerStatement = 2 << 20;

// DELETE rather than TRUNCATE, which would end the transaction. The table's name is the
// program's own, never the file's.
bool empty(Database& db, const BackupTables::Table& table, QString* error) {
  const Query emptied = db.run(QStringLiteral("DELETE FROM ") + table.name);
  if (!emptied.ok()) *error = emptied.error();
  return emptied.ok();
}

bool insert(Database& db, const BackupFile::TableRows& rows, QString* error) {
  const QString& name = rows.table->name;
  const int columns = static_cast<int>(rows.table->columns.size());
  const QString oneRow = u'(' + QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)");
  QString sql = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" VALUES ") + oneRow;
  for (int i = 1; i < rows.rows; ++i) sql += QStringLiteral(", ") + oneRow;
  const Query inserted = db.run(sql, rows.values);
  if (!inserted.ok()) *error = inserted.error();
  return inserted.ok();
}

}  // namespace

bool apply(Database& db, const BackupFile::Content& content, QString* error) {
  QString refused;
  QString fileProblem;
  const bool done = inTransaction(
      db,
      [&] {
        return BackupFile::readRows(
            content, kRowsPerStatement, kBytesPerStatement,
            [&](const BackupTables::Table& table) { return empty(db, table, &refused); },
            [&](const BackupFile::TableRows& rows) { return insert(db, rows, &refused); }, &fileProblem);
      },
      &refused);
  if (done) return true;
  *error = !fileProblem.isEmpty()
               ? fileProblem
               : QStringLiteral(
                     "La base de données a refusé la restauration, qui a été annulée : la base n'a pas été "
                     "modifiée.\n\n") +
                     refused;
  return false;
}

}  // namespace DatabaseRestore
