#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/backup/BackupTables.h"

// What one line of the backup file can carry as a value of its table. Nothing in the file is
// quoted, so a value that would break its line cannot be written: the backup's writer, its
// reader, and every window that stores a typed text ask this one rule.
namespace BackupValue {

// Why a text cannot stand as a value of its line, and where the fault lies in it.
struct Problem {
  QString reason;      // worded to follow the value's name: "contient un retour à la ligne"
  qsizetype at = 0;    // the fault's first position in the text
  qsizetype length = 0;
};

// The fault of a text given as bytes of a code that keeps ASCII as it is (UTF-8 or
// Windows-1252), as a value of `table` followed by a separator when `separatorFollows`;
// nothing when the line carries it. Positions are in bytes. Characters are left to the caller.
std::optional<Problem> layoutProblem(const BackupTables::Table& table, QByteArrayView text, bool separatorFollows);
// The same for a text; positions are in its UTF-16 units.
std::optional<Problem> layoutProblem(const BackupTables::Table& table, QStringView text, bool separatorFollows);

}  // namespace BackupValue
