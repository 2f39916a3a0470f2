/*
 * Computes an invoice's totals from its stored line text and carriage, then reads its payments
 * from the versement table to find what remains due. of joins ofLines and paymentsTotal, and
 * stillOwing tests the result.
 */
#include "core/mailmerge/InvoiceFigures.h"

#include "core/Database.h"
#include "core/DocumentText.h"
#include "core/NumberText.h"
#include "core/PurchaseTotal.h"

InvoiceFigures InvoiceFigures::ofLines(const QString& contenu, double port) {
  InvoiceFigures f;
  for (const DocumentText::Line& l : DocumentText::readContenu(contenu)) {
    // Each base is rounded to the cent before it is summed, and its discount is taken from that
    // rounded base: 2 × 12,5 gives 25, and a 10 % discount gives 2,5.
    const double base = NumberText::rounded(l.quantity * l.unitPrice, 2);
    f.total_ht += base;
    f.total_remise += NumberText::rounded(base * l.discount / 100, 2);
  }
  f.total_ttc = PurchaseTotal::perUnit(contenu, port);
  // The VAT is the TTC total without the carriage and the net base (ht − remise). Example: ttc
  // 122, port 2, ht 110, remise 10 gives 122 − 2 − 110 + 10 = 20.
  f.total_tva = f.total_ttc - port - f.total_ht + f.total_remise;
  return f;
}

double InvoiceFigures::paymentsTotal(const Database& db, int idFacture, QString* error) {
  Query q = db.run(QStringLiteral("SELECT montant FROM versement WHERE id_facture = ?"), {idFacture});
  if (!q.ok()) {
    if (error) *error = q.error();
    // The 0 alone looks like an invoice without payments; the callers shown tell the two apart by
    // a non-empty *error.
    return 0;
  }
  double sum = 0;
  while (q.next()) {
    // An amount that NumberText::parse rejects is skipped rather than failing the whole sum.
    if (const auto montant = NumberText::parse(q.text("montant"))) sum += *montant;
  }
  return sum;
}

InvoiceFigures InvoiceFigures::of(const Database& db, int idFacture, const QString& contenu, double port,
                                  double acompte, QString* error) {
  InvoiceFigures f = ofLines(contenu, port);
  f.total_versements = paymentsTotal(db, idFacture, error);
  f.reste_a_payer = f.total_ttc - f.total_versements - acompte;
  return f;
}

bool InvoiceFigures::stillOwing() const {
  return NumberText::rounded(reste_a_payer, 2) > 0.01;
}
