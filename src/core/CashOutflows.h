#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/DateText.h"
#include "core/WriteResult.h"

class Database;

// One outflow of the cash book: money taken out of the till on a day, with its justification.
struct CashOutflow {
  int id = 0;
  StoredDate date;
  QString amount;         // stored form: "12,5", "40", "0,75"
  QString justification;  // as typed
};

// The cash book's outflows, table `sorties_espece`.
namespace CashOutflows {

// The entry check shared by an addition and a change. The justification must not be empty (it
// is not trimmed: blanks pass); the amount is read with "." taken as ",", and must be a number
// above 0. Returns the amount in its stored form, the number's shortest text (a typed "12.50"
// gives "12,5", "40,00" gives "40"), or nothing when the entry is refused.
std::optional<QString> storedAmount(const QString& justification, const QString& typedAmount);

// The outflows of one day, ascending by justification (equal ones in the database's order).
struct Day {
  std::vector<CashOutflow> outflows;
  QString error;  // the driver's words when the read was refused or cut short; `outflows` is then empty
};
Day ofDay(const Database& db, const QDate& day);

// One stored outflow; nothing when no row has that id or the read was refused (*error then
// holds the driver's words).
std::optional<CashOutflow> find(const Database& db, int id, QString* error = nullptr);

// Stores a new outflow of that day; the amount is in its stored form.
WriteResult add(const Database& db, const QDate& day, const QString& amount, const QString& justification);
// Gives a stored outflow a new amount and justification; its day stays. Missing when the row
// is no longer stored.
WriteResult change(const Database& db, int id, const QString& amount, const QString& justification);
// Deletes a stored outflow; a row already gone counts as deleted.
WriteResult remove(const Database& db, int id);

}  // namespace CashOutflows
