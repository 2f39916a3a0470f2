#pragma once

#include <QString>

#include "core/Database.h"
#include "core/backup/BackupFile.h"

// Loading a backup file's rows back into the database.
namespace DatabaseRestore {

// Replaces the rows of every table that the checked file holds with the file's rows, keys as
// they stand in the file, all in one transaction; the tables it does not hold keep their rows.
// The rows are read from the file again and inserted a batch at a time. When the database
// refuses a statement, or the file no longer reads as it was checked, nothing is changed: false,
// with a French message in *error (the driver's words after it when the database refused).
bool apply(Database& db, const BackupFile::Content& content, QString* error);

}  // namespace DatabaseRestore
