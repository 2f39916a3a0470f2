#include "core/stats/CashResult.h"

#include <QDate>
#include <map>
#include <optional>

#include "core/Database.h"
#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/stats/StatsDates.h"

namespace CashResult {

bool isCashMode(const QString& mode) {
  QString m = mode.toLower();
  m.replace(u'é', u'e');
  m.replace(u'è', u'e');
  return m == QLatin1String("espece") || m == QLatin1String("especes") || m == QLatin1String("liquide");
}

namespace {

Figure figure(const QString& text) {
  return {Figure::Status::Ok, text, {}};
}
Figure refusal(const QString& words) {
  return {Figure::Status::Refused, {}, words};
}
Figure notComputable(const QString& reason) {
  return {Figure::Status::NotComputable, {}, reason};
}

QString notANumber(const QString& amount) {
  return QStringLiteral("Le montant enregistré « %1 » n'est pas un nombre.").arg(amount);
}

// What the till took in cash and gave out, for one month.
struct MonthCash {
  double cash = 0;
  double outflows = 0;
  // The month's result as the cash book shows it.
  double result() const { return cash - outflows; }
};
using Months = std::map<int, MonthCash>;  // by StatsDates::monthIndex

// Reads the outflows, then the cash payments, then the cash deposits taken on the document
// itself, of the months from `from` to `to`, into the months they belong to: a date with a
// day 0 counts in its month, one with a month 0 in January. Only the amounts that count are
// read, so a cheque's amount never stops the cash figures.
Figure readMonths(const Database& db, const StatsDates::Month& from, const StatsDates::Month& to,
                  Months& months) {
  const StoredDate first = from.countedFrom();
  const QDate last = to.last();
  Query outflows = db.run(QStringLiteral("SELECT CAST(date_sortie AS CHAR) AS date_sortie, montant_sortie "
                                         "FROM sorties_espece WHERE date_sortie BETWEEN ? AND ?"),
                          {first, last});
  if (!outflows.ok()) return refusal(outflows.error());
  while (outflows.next()) {
    const QString amount = outflows.text("montant_sortie");
    const std::optional<double> value = NumberText::parse(amount);
    if (!value) return notComputable(notANumber(amount));
    const QDate day = outflows.date("date_sortie").countedDay();
    if (day.isValid()) months[StatsDates::monthIndex(day)].outflows += *value;
  }
  // Rows cut short give no figure: part of a month is not its result.
  if (!outflows.ok()) return refusal(outflows.error());

  struct Source {
    const char* sql;
    const char* date;
    bool deposits;
  };
  const Source sources[] = {
      {"SELECT CAST(date_versement AS CHAR) AS date_versement, mode_paiement, montant FROM versement "
       "WHERE date_versement BETWEEN ? AND ?",
       "date_versement", false},
      {"SELECT CAST(date_acompte AS CHAR) AS date_acompte, mode_paiement, montant, provenance FROM acompte "
       "WHERE date_acompte BETWEEN ? AND ?",
       "date_acompte", true},
  };
  for (const Source& source : sources) {
    Query rows = db.run(QString::fromLatin1(source.sql), {first, last});
    if (!rows.ok()) return refusal(rows.error());
    while (rows.next()) {
      if (source.deposits && !rows.text("provenance").isEmpty()) continue;
      if (!isCashMode(rows.text("mode_paiement"))) continue;
      const QString amount = rows.text("montant");
      const std::optional<double> value = NumberText::parse(amount);
      if (!value) return notComputable(notANumber(amount));
      const QDate day = rows.date(source.date).countedDay();
      if (day.isValid()) months[StatsDates::monthIndex(day)].cash += *value;
    }
    if (!rows.ok()) return refusal(rows.error());
  }
  return figure({});
}

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

Figure monthResult(const Database& db, const QString& mois, const QString& annee) {
  const std::optional<StatsDates::Month> month = StatsDates::month(mois, annee);
  if (!month) return figure(NumberText::fixed(0, 2));
  Months months;
  const Figure read = readMonths(db, *month, *month, months);
  if (!read.ok()) return read;
  return figure(NumberText::fixed(months[month->index()].result(), 2));
}

Figure previousMonthBalance(const Database& db, StartingBalance& start, const QString& mois,
                            const QString& annee) {
  if (start.depart.isEmpty()) start.depart = NumberText::fixed(0, 2);
  if (start.mois.isEmpty() || start.annee.isEmpty()) return figure(kNotConfigured);

  const std::optional<StatsDates::Month> asked = StatsDates::month(mois, annee);
  if (!asked) return notComputable(QStringLiteral("Le mois %1/%2 n'est pas un mois.").arg(mois, annee));
  const StatsDates::Month before = asked->previous();

  const std::optional<int> startMonth = wholeNumber(start.mois);
  const std::optional<int> startYear = wholeNumber(start.annee);
  // A start month outside the year could never be reached month by month.
  if (!startMonth || !startYear || *startMonth < 1 || *startMonth > 12 || *startYear < 1 ||
      *startYear > 9999) {
    return notComputable(QStringLiteral("Le mois de départ de la caisse %1/%2 n'est pas un mois.")
                             .arg(start.mois, start.annee));
  }
  const StatsDates::Month from{*startYear, *startMonth};

  // The starting balance describes the end of its month: no earlier balance can be given.
  if (from.index() > before.index()) return figure(kBadlyConfigured);
  if (from.index() == before.index()) return figure(start.depart);

  const std::optional<double> startingBalance = NumberText::parse(start.depart);
  if (!startingBalance) return notComputable(notANumber(start.depart));
  Months months;
  const Figure read = readMonths(db, from.next(), before, months);
  if (!read.ok()) return read;
  // Each month counts as its cash result shows it, to the cent.
  double balance = *startingBalance;
  for (int index = from.index() + 1; index <= before.index(); ++index) {
    const auto it = months.find(index);
    if (it != months.end()) balance += NumberText::rounded(it->second.result(), 2);
  }
  return figure(NumberText::fixed(balance, 2));
}

}  // namespace CashResult
