#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/WriteResult.h"

class Database;

// The starting balance of the cash book: the cash in the till at the end of a given month of a
// given year, from which the monthly cash figures are carried forward. Kept in three columns of
// the `configuration` row.
namespace StartingBalance {

// The three values as the configuration row (and the main window's copy of it) holds them.
struct Stored {
  QString solde_caisse_depart;  // "###0.00": "1250,00", "-150,50"
  QString solde_caisse_mois;    // "01" to "12"
  QString solde_caisse_annee;   // the year as shown: "2026"
};

// The entry of the dialog, as shown: the balance typed, the month's name, the year.
struct Entry {
  QString balance;
  QString month;
  QString year;
};

// The month names offered: an empty entry, then the twelve months in calendar order.
QStringList monthEntries();

// The years offered on `today` (year Y): an empty entry, Y - 1, Y and Y + 1, then the stored
// year when it is not empty and none of those three (the list is not sorted).
QStringList yearEntries(const QDate& today, const QString& storedYear);

// What the dialog shows for the values in force: the balance, or "0,00" when none; the month
// whose code is stored, the current month when none, and no month for a code that is not one
// of the twelve; the stored year, or the current one when none.
Entry shown(const Stored& inForce, const QDate& today);

// The entry checked in order; the first check that fails gives its message and nothing else.
// An accepted entry gives the values to store: the balance "###0.00", the month's code (empty
// for a text that is not one of the twelve names) and the year as shown.
struct Checked {
  QString refusal;  // the message of the first failing check; empty when accepted
  Stored values;
  bool accepted() const { return refusal.isEmpty(); }
};
Checked check(const Entry& entry);

// Writes the three values into the configuration row. Missing when there is no such row.
WriteResult save(const Database& db, const Stored& values);

}  // namespace StartingBalance
