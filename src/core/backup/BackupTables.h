#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The ten tables of the database in the order of the backup file: each one's header line, the
// columns its rows are sorted by, and its columns in table order with their kinds. The backup
// writes, and the restore reads and inserts, values in this order.
namespace BackupTables {

enum class Kind {
  Key,      // an integer given by the database; restored as it stands, so links hold
  Integer,  // an integer given by the program
  Date,     // "DD/MM/YYYY" in the file
  Text,     // free text, or a number held as text
};

struct Column {
  QString name;
  Kind kind;
};

struct Table {
  QString name;       // "acompte"
  QString header;     // "TABLE#ACOMPTE"
  QStringList order;  // rows are written in ascending order of these columns
  std::vector<Column> columns;
  // The configuration line also ends with a separator; the restore drops the piece after it.
  bool finalSeparator = false;
  // A short line of this table is completed with empty texts (documents and configuration).
  bool completesShortLines = false;

  // A table of one column has lines that are the value itself, never split.
  bool oneColumn() const { return columns.size() == 1; }
  // How many values a line must give: every column, or, for a table that completes short
  // lines, every column up to the last one that an empty text cannot fill.
  int requiredValues() const;
  // Whether "#;#" follows a value of this column in its line: every column but the last, and
  // the last too where the table ends its lines with a separator.
  bool separatorFollows(const QString& column) const;
};

const std::vector<Table>& all();

// The table whose header line this whole line is (exact case, nothing around it); nullptr for
// any other line.
const Table* byHeader(const QString& line);
// The table of this name ("facture"); nullptr for a name the database does not hold.
const Table* byName(const QString& name);

}  // namespace BackupTables
