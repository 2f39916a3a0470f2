/*
 * Reads the deposits or payments of one document from the table a PaymentTable names. Amounts are
 * converted between stored text and two-decimal cells through NumberText.
 */
#include "core/PaymentRows.h"

#include "core/Database.h"
#include "core/NumberText.h"

namespace PaymentRows {

std::vector<PaymentRow> read(const Database& db, const PaymentTable& table, int idFacture, QString* error) {
  // The date is cast to text under its own column name for q.date. The ORDER BY qualifies it with
  // the table so the sort uses the stored date first, then the id for order of entry.
  const QString sql =
      QStringLiteral(
          "SELECT *, CAST(%2 AS CHAR) AS %2 FROM %1 WHERE id_facture = ? ORDER BY %1.%2 ASC, %3 ASC")
          .arg(QLatin1String(table.table), QLatin1String(table.dateColumn), QLatin1String(table.idColumn));
  std::vector<PaymentRow> rows;
  Query q = db.run(sql, {idFacture});
  while (q.next()) {
    rows.push_back({q.date(table.dateColumn), q.text("mode_paiement"), q.text("montant"),
                    table.provenance ? q.text("provenance") : QString()});
  }
  if (!q.ok() && error) *error = q.error();
  return rows;
}

QString amountCell(const QString& stored) {
  const auto value = NumberText::parse(stored);
  return value ? NumberText::fixed(*value, 2) : stored;
}

double total(const QStringList& amountCells) {
  double sum = 0;
  for (const QString& cell : amountCells) sum += NumberText::valueOr0(cell);
  // Summed first, rounded once: "0,10" and "0,20" add up to 0.30000000000000004, which is returned
  // as 0.3.
  return NumberText::rounded(sum, 2);
}

std::optional<QString> typedAmount(const QString& typed) {
  const auto value = NumberText::parse(NumberText::typed(typed));
  if (!value || *value <= 0) return std::nullopt;
  return NumberText::fixed(*value, 2);
}

}  // namespace PaymentRows
