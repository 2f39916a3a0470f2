#pragma once

#include <QByteArray>
#include <QString>

#include "core/stats/CashResult.h"

class Database;

// The monthly cash dashboard: an HTML page with one row per day of the month and one column
// per category of orders and invoices (the money taken, its cash part, the cash outflows and
// their justifications), a totals row, and the previous cash balance, the month's cash result
// and the resulting balance. Windows-1252 text, every line ending with CR LF.
namespace DashboardPage {

struct Result {
  QByteArray page;  // the page's bytes
  QString refusal;  // the database's words when a read was refused or cut short; no page then
  bool ok() const { return refusal.isEmpty(); }
};

// The page of month `mois` ("01" to "12") of year `annee`. Only documents of an existing
// category take part in the table; the summary counts every payment and deposit. `start` is the
// configured starting balance (an empty balance becomes "0,00" in it). A month or year that
// names no month gives a page without day rows.
Result build(const Database& db, CashResult::StartingBalance& start, const QString& mois,
             const QString& annee);

// Writes the page, replacing the file; false with the reason when it cannot.
bool write(const QString& path, const QByteArray& page, QString* error);

// The text as the page shows it: "&", "<" and ">" as character references, and a character
// that Windows-1252 lacks as its numeric reference.
QString escaped(const QString& text);

}  // namespace DashboardPage
