/*
 * Reads a month and a year typed as text into a Month, and names the months in French both ways,
 * from the code "01" to "12" to the name and back, through one shared table.
 */
#include "core/stats/StatsDates.h"

namespace StatsDates {

std::optional<Month> month(const QString& mois, const QString& annee) {
  bool monthOk = false;
  bool yearOk = false;
  const int m = mois.trimmed().toInt(&monthOk);
  const int y = annee.trimmed().toInt(&yearOk);
  // Both texts must read as whole numbers after trimming: a month of "0" or "13", or "abc" in
  // either, gives nothing.
  if (!monthOk || !yearOk || m < 1 || m > 12 || y < 1 || y > 9999) return std::nullopt;
  return Month{y, m};
}

const QStringList& monthNames() {
  static const QStringList names = {
      QStringLiteral("Janvier"), QStringLiteral("Février"),  QStringLiteral("Mars"),
      QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
      QStringLiteral("Juillet"), QStringLiteral("Août"),     QStringLiteral("Septembre"),
      QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
  return names;
}

QString monthName(const QString& code) {
  for (int m = 1; m <= 12; ++m) {
    // Only the two-digit form matches: "3" names no month, while "03" gives "Mars".
    if (code == QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))) return monthNames()[m - 1];
  }
  return {};
}

QString monthCode(const QString& name) {
  const qsizetype i = monthNames().indexOf(name);
  // A name not in the table, or spelled with other case or accents, gives an empty code.
  return i < 0 ? QString() : QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace StatsDates
