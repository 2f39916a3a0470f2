#pragma once

#include <QString>

#include "core/Database.h"
#include "core/backup/BackupFile.h"

// Loading a backup file's rows back into the database.
namespace DatabaseRestore {

// Rows go to the server a hundred at a time, one statement a batch, or fewer when their values
// would take the batch past its size.
constexpr int kRowsPerStatement = 100;

// The values of one batch of rows, one statement, at most: less when the server takes smaller
// statements; a row larger than this goes alone.
constexpr qsizetype kBatchBytes = 1 << 20;

// Replaces the rows of every table that the checked file holds with the file's rows, keys as
// they stand in the file, all in one transaction; the tables it does not hold keep their rows.
// The rows are read from the file again and inserted a batch at a time, each statement within
// the largest the server takes. When the database refuses a statement, a row is too large for
// any statement the server takes, or the file no longer reads as it was checked, nothing is
// changed: false, with a French message in *error (the driver's words after it when the
// database refused). An undone restore leaves every table's next key as it was; after a restore,
// the next key of a restored table follows its restored rows. When the database refuses to set
// it (an account without the right to change a table), the rows are restored all the same and
// *notice says which tables' next rows will take higher keys, with the driver's words; it is
// left empty otherwise. Nothing of the restore is held once it returns.
bool apply(Database& db, const BackupFile::Content& content, QString* error, QString* notice = nullptr);

}  // namespace DatabaseRestore
