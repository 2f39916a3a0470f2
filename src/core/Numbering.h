#pragma once

#include <QString>
#include <functional>

class Database;

// Document numbers: one sequence per kind, the next being the highest of the kind plus one
// (1 for the first), at most 32767.
namespace Numbering {

constexpr int kHighest = 32767;

// The next number of a kind; 0 when there is none (the kind is full, or a stored number lies
// outside 1..32767), with the reason in *error.
int next(const Database& db, const QString& typeFacture, QString* error);

// Allocates the next number of a kind and stores the document with it, in one transaction,
// under a database lock that every workstation takes to number documents, so that two
// workstations never store the same number. `store` writes the rows with the number it is
// given and returns false (with *error set) when a statement is refused; everything is then
// rolled back. Returns the number stored, or 0.
int allocateAndStore(Database& db, const QString& typeFacture, const std::function<bool(int)>& store,
                     QString* error);

}  // namespace Numbering
