/*
 * Reads and writes cash-book outflows in sorties_espece. storedAmount checks an entry and gives
 * the amount in its stored form before add or change. Reads return a Day, or an optional for a
 * single row, carrying the driver's error on refusal. Writes return a WriteResult.
 */
#include "core/CashOutflows.h"

#include "core/Database.h"
#include "core/NumberText.h"

namespace CashOutflows {
namespace {

CashOutflow outflowOf(const Query& row) {
  return {row.integer("id_sortie"), row.date("date_sortie"), row.text("montant_sortie"),
          row.text("justificatif_sortie")};
}

}  // namespace

std::optional<QString> storedAmount(const QString& justification, const QString& typedAmount) {
  // NumberText::typed handles the "." to "," reading that the header describes. The "0,00" test
  // catches the common zero before parsing.
  const QString amount = NumberText::typed(typedAmount);
  if (justification.isEmpty() || amount.isEmpty() || amount == QLatin1String("0,00")) return std::nullopt;
  const std::optional<double> value = NumberText::parse(amount);
  // Parsing still refuses text that is not a number, as well as zero or negative values.
  if (!value || *value <= 0) return std::nullopt;
  return NumberText::shortest(*value);
}

Day ofDay(const Database& db, const QDate& day) {
  Day result;
  Query q = db.run(QStringLiteral("SELECT *, CAST(date_sortie AS CHAR) AS date_sortie FROM sorties_espece "
                                  "WHERE date_sortie = ? "
                                  "ORDER BY justificatif_sortie ASC"),
                   {day});
  while (q.next()) result.outflows.push_back(outflowOf(q));
  // The check comes after the loop, so a read that stops partway also discards the rows already
  // collected.
  if (!q.ok()) {
    result.error = q.error();
    result.outflows.clear();
  }
  return result;
}

std::optional<CashOutflow> find(const Database& db, int id, QString* error) {
  Query q = db.run(QStringLiteral("SELECT *, CAST(date_sortie AS CHAR) AS date_sortie FROM sorties_espece "
                                  "WHERE id_sortie = ?"),
                   {id});
  if (q.next()) return outflowOf(q);
  // error is written only when the caller passed one; an id with no row leaves it untouched.
  if (!q.ok() && error) *error = q.error();
  return std::nullopt;
}

WriteResult add(const Database& db, const QDate& day, const QString& amount, const QString& justification) {
  return WriteResult::of(db.run(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, "
                                               "justificatif_sortie) VALUES (?, ?, ?)"),
                                {day, amount, justification}));
}

WriteResult change(const Database& db, int id, const QString& amount, const QString& justification) {
  return WriteResult::of(db.run(QStringLiteral("UPDATE sorties_espece SET justificatif_sortie = ?, "
                                               "montant_sortie = ? WHERE id_sortie = ?"),
                                {justification, amount, id}),
                         true);
}

WriteResult remove(const Database& db, int id) {
  return WriteResult::of(db.run(QStringLiteral("DELETE FROM sorties_espece WHERE id_sortie = ?"), {id}));
}

}  // namespace CashOutflows
