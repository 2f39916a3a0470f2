#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/backup/BackupTables.h"

// The backup file: the whole database in one Windows-1252 text file with CR LF after every line.
// Each table is its header line ("TABLE#" and its name in capitals) followed by one line per row,
// the row's values in column order joined by "#;#"; the configuration line also ends with "#;#".
// Nothing is quoted, so a value that would break its line is refused rather than written.
namespace BackupFile {

// Called with the configuration row as the backup writes it.
using RowSeen = std::function<void(const Query& row)>;

// Writes every table of the database, as one moment of it, into the file at path. The file is
// written under a temporary name beside it (mode 0600: it holds client data) and takes the name
// only once it is complete, replacing any file of that name. A value that the file cannot carry, a table that
// cannot be read, or a file that cannot be written stops the backup: false, with a French
// description in *error that names the table, the row and the column at fault; no file is then
// left behind and a file of that name stays as it was.
bool write(Database& db, const QString& path, const RowSeen& configurationSeen, QString* error);

// A batch of rows of one table of a backup file, each value ready to be bound in table order.
struct TableRows {
  const BackupTables::Table* table = nullptr;
  int rows = 0;
  Values values;        // rows x columns values, row after row
  qsizetype bytes = 0;  // the values' bytes, as they are bound
  int line = 0;         // the line of the file of the first row
};

// A backup file that read() found sound from its first line to its last: where it is and where
// each table's rows stand in it. The rows themselves are read again from the file, a batch at a
// time, when they are restored, so that neither the file nor its values are ever held whole.
struct Content {
  QString path;
  qint64 bytes = 0;  // the file's size when it was checked
  int lines = 0;
  size_t digest = 0;  // of every byte of the file as it was checked
  // Every header line of the file, in order. A table whose header stands twice keeps the rows
  // after the last one: only that section is `kept`.
  struct Section {
    int line = 0;
    const BackupTables::Table* table = nullptr;
    bool kept = false;
  };
  std::vector<Section> sections;
};

struct ReadResult {
  std::optional<Content> content;  // nothing when the file cannot be restored
  QString error;                   // why, in French, naming the first bad line and its table
};

// Reads and checks a whole backup file (Windows-1252, CR LF or LF line ends), a piece at a time.
// Lines before the first header line are skipped; every other line must give its table's values,
// dates as day/month/year and whole numbers where the table holds them, and keys that the
// database keeps as they stand (any but 0).
ReadResult read(const QString& path);

// Reads the rows of a checked file again, in the order of the file: for each table's kept
// section, `starts` with its table, then `batch` with its rows, at most `rowsPerBatch` rows at a
// time whose values take at most `bytesPerBatch` bytes, save a batch of one row, which may take
// more. Stops at the first call that returns false. Every row is checked again: a file that no
// longer reads as it was checked (a bad line, a header line moved, any byte changed) stops it
// too, false with a French description in *error, so that the caller undoes what it wrote.
bool readRows(const Content& content, int rowsPerBatch, qsizetype bytesPerBatch,
              const std::function<bool(const BackupTables::Table&)>& starts,
              const std::function<bool(const TableRows&)>& batch, QString* error);

}  // namespace BackupFile
