#pragma once

#include <QString>

#include "core/Database.h"
#include "core/backup/BackupFile.h"

// Loading a backup file's rows back into the database.
namespace DatabaseRestore {

// Replaces the rows of every table that the content holds with the content's rows, keys as they
// stand in the file, all in one transaction; the tables it does not hold keep their rows. When
// the database refuses a statement nothing is changed: false, with the driver's words in *error.
bool apply(Database& db, const BackupFile::Content& content, QString* error);

}  // namespace DatabaseRestore
