/*
 * Supplies what the starting-balance dialog needs: the month and year choices, the entry shown for
 * the values in force, the check of an entry, and the write of the result. shown() turns the
 * stored values into an entry, check() turns an entry back into stored values, and save() writes
 * them to the configuration row.
 */
#include "core/StartingBalance.h"

#include "core/Database.h"
#include "core/NumberText.h"
#include "core/Months.h"

namespace StartingBalance {

// The leading empty entry lets the dialog show no month. The names follow the order of
// Months::all().
QStringList monthEntries() {
  QStringList entries{QString()};
  for (const Months::Month& m : Months::all()) entries << QString::fromUtf8(m.name);
  return entries;
}

// With today in 2026 and "2019" stored, the list is "", "2025", "2026", "2027", "2019".
QStringList yearEntries(const QDate& today, const QString& storedYear) {
  const int y = today.year();
  QStringList entries{QString(), QString::number(y - 1), QString::number(y), QString::number(y + 1)};
  if (!storedYear.isEmpty() && !entries.contains(storedYear)) entries << storedYear;
  return entries;
}

Entry shown(const Stored& inForce, const QDate& today) {
  Entry e;
  e.balance = inForce.solde_caisse_depart.isEmpty() ? QStringLiteral("0,00") : inForce.solde_caisse_depart;
  // A missing code falls back to today's "MM", so March gives "03" and its name.
  e.month = inForce.solde_caisse_mois.isEmpty() ? Months::nameOf(today.toString(QStringLiteral("MM")))
                                                : Months::nameOf(inForce.solde_caisse_mois);
  e.year = inForce.solde_caisse_annee.isEmpty() ? QString::number(today.year()) : inForce.solde_caisse_annee;
  return e;
}

// The checks run in this order: balance present, balance a number, month present, year present,
// year a number.
Checked check(const Entry& entry) {
  auto refused = [](const char* message) { return Checked{QString::fromUtf8(message), {}}; };
  if (entry.balance.isEmpty()) return refused("Merci d'indiquer un solde de départ");
  // Tested as typed: a "." is not read as a decimal comma here.
  const std::optional<double> balance = NumberText::parse(entry.balance);
  if (!balance) return refused("Merci d'indiquer un solde valide (chiffres uniquement)");
  if (entry.month.isEmpty()) return refused("Merci d'indiquer un mois");
  if (entry.year.isEmpty()) return refused("Merci d'indiquer une année");
  if (!NumberText::parse(entry.year))
    return refused("Merci d'indiquer une année valide (chiffres uniquement)");
  // The balance is stored rewritten with two decimals, and the month name is turned back into its
  // code.
  return {{}, {NumberText::fixed(*balance, 2), Months::codeOf(entry.month), entry.year}};
}

// mustReachARow is true, so a configuration table with no row of id 1 gives Missing rather than
// Done.
WriteResult save(const Database& db, const Stored& values) {
  return WriteResult::of(
      db.run(QStringLiteral("UPDATE configuration SET solde_caisse_depart = ?, "
                            "solde_caisse_mois = ?, solde_caisse_annee = ? "
                            "WHERE id_configuration = '1'"),
             {values.solde_caisse_depart, values.solde_caisse_mois, values.solde_caisse_annee}),
      true);
}

}  // namespace StartingBalance
