#pragma once

#include <QString>
#include <vector>

class Database;

// The single `configuration` row, read and written a few columns at a time by the settings
// dialogs. Errors come back as values; nothing here shows anything.
namespace ConfigurationRow {

// One column of the row and its value in stored form.
struct Column {
  const char* name;
  QString value;
};
using Columns = std::vector<Column>;

// The columns asked for, with the values of the last row the table returned (every value
// empty when it has no row).
struct Reading {
  Columns columns;
  QString error;  // the driver's words when the read was refused

  bool ok() const { return error.isEmpty(); }
  // The value read for that column; empty for a column that was not asked for.
  QString value(const char* name) const;
};

Reading read(const Database& db, const std::vector<const char*>& names);

// The outcome of an update of the row.
struct Written {
  QString error;            // the driver's words when the statement was refused
  bool rowMissing = false;  // the statement ran but the table holds no row 1

  bool ok() const { return error.isEmpty() && !rowMissing; }
};

// Sets the columns, in their order, on the row whose id_configuration is 1, in one statement
// with every value bound.
Written update(const Database& db, const Columns& columns);

}  // namespace ConfigurationRow
