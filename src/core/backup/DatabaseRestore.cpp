#include "core/backup/DatabaseRestore.h"

namespace DatabaseRestore {
namespace {

// Rows go to the server many at a time, each statement well under the largest packet it takes.
constexpr int kRowsPerStatement = 500;
constexpr qsizetype kBytesPerStatement = 2 << 20;

qsizetype sizeOf(const Value& value) {
  const QVariant& v = value.variant();
  return v.typeId() == QMetaType::QByteArray ? static_cast<const QByteArray*>(v.constData())->size() : 8;
}

bool replaceRows(Database& db, const BackupFile::TableRows& rows, QString* error) {
  // DELETE rather than TRUNCATE, which would end the transaction. The table's name is the
  // program's own, never the file's.
  const QString& name = rows.table->name;
  const Query emptied = db.run(QStringLiteral("DELETE FROM ") + name);
  if (!emptied.ok()) {
    *error = emptied.error();
    return false;
  }
  const int columns = static_cast<int>(rows.table->columns.size());
  const QString oneRow = u'(' + QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)");
  int done = 0;
  while (done < rows.rows) {
    int count = 0;
    qsizetype bytes = 0;
    while (done + count < rows.rows && count < kRowsPerStatement &&
           (count == 0 || bytes < kBytesPerStatement)) {
      for (int c = 0; c < columns; ++c) bytes += sizeOf(rows.values[(done + count) * columns + c]);
      ++count;
    }
    QString sql = QStringLiteral("INSERT INTO ") + name + QStringLiteral(" VALUES ") + oneRow;
    for (int i = 1; i < count; ++i) sql += QStringLiteral(", ") + oneRow;
    const auto first = rows.values.begin() + static_cast<qsizetype>(done) * columns;
    const Values batch(first, first + static_cast<qsizetype>(count) * columns);
    const Query inserted = db.run(sql, batch);
    if (!inserted.ok()) {
      *error = inserted.error();
      return false;
    }
    done += count;
  }
  return true;
}

}  // namespace

bool apply(Database& db, const BackupFile::Content& content, QString* error) {
  return inTransaction(
      db,
      [&] {
        for (const BackupFile::TableRows& rows : content.tables) {
          if (!replaceRows(db, rows, error)) return false;
        }
        return true;
      },
      error);
}

}  // namespace DatabaseRestore
