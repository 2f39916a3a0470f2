#pragma once

#include <QString>

class Database;

// The cash book follows the till: money comes in as payments and deposits taken in cash and
// goes out as cash outflows. These are its monthly figures, and the balance carried forward
// from the starting balance that the user configures.
namespace CashResult {

// A payment mode is cash when, lower-cased with "é" and "è" read as "e", it is exactly
// "espece", "especes" or "liquide" (no trimming, no other accent).
bool isCashMode(const QString& mode);

// A figure of the cash book, or why there is none.
struct Figure {
  enum class Status {
    Ok,             // `text` holds the figure
    NotComputable,  // a stored value could not be read (`reason` says which); no figure
    Refused,        // a read was refused or cut short (`reason` holds the database's words)
  };
  Status status = Status::Ok;
  QString text;
  QString reason;

  bool ok() const { return status == Status::Ok; }
  bool refused() const { return status == Status::Refused; }
};

// The starting balance: the cash in the till at the end of its month, as the configuration
// keeps it (each text may be empty).
struct StartingBalance {
  QString depart;  // "###0.00"
  QString mois;    // "01" to "12"
  QString annee;   // "2009"
};

// The cash result of month `mois` ("3" or "03") of year `annee`, "###0.00": the cash payments
// and the cash deposits taken on the document itself (a deposit carried from an order to its
// invoice was counted on the order), less the outflows. A month or year that is not one gives
// "0,00", as no row can belong to it.
Figure monthResult(const Database& db, const QString& mois, const QString& annee);

// The cash balance at the end of the month before `mois` ("01" to "12") of `annee`: the
// starting balance plus the cash result, rounded to the cent, of every month after the start
// month up to that month before. An empty starting balance becomes "0,00" in `start`. The
// result is "solde caisse n/c" while the start month or year is not configured, "mois/année
// départ caisse mal configurées" when the start month is not before the month asked (its
// balance describes the end of that month), and the stored balance text unchanged when the
// month before is the start month.
Figure previousMonthBalance(const Database& db, StartingBalance& start, const QString& mois,
                            const QString& annee);

// The texts the carried-forward balance gives in place of an amount.
inline const QString kNotConfigured = QStringLiteral("solde caisse n/c");
inline const QString kBadlyConfigured = QStringLiteral("mois/année départ caisse mal configurées");

}  // namespace CashResult
