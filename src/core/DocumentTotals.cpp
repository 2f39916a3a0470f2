/*
 * Sums a document's totals over its parsed lines, or over a stored contenu read first with
 * readContenu.
 */
#include "core/DocumentTotals.h"

#include "core/NumberText.h"

DocumentTotals DocumentTotals::of(const std::vector<DocumentText::Line>& lines, double port) {
  double gross = 0;
  double discount = 0;
  double vat = 0;
  for (const DocumentText::Line& l : lines) {
    const double base = l.quantity * l.unitPrice;
    gross += base;
    // For 3 units at 9.99 with 10% off, 0.999 per unit rounds to 1.00, giving a discount of 3.00,
    // while the VAT base uses 29.97 - 2.997.
    discount += l.quantity * NumberText::rounded(l.unitPrice * l.discount / 100, 2);
    vat += (base - base * l.discount / 100) * l.rate / 100;
  }
  DocumentTotals t;
  t.ttc = gross - discount + vat + port;
  t.tva = vat;
  t.remise = discount;
  t.ht = gross;
  return t;
}

DocumentTotals DocumentTotals::of(const QString& contenu, double port) {
  return of(DocumentText::readContenu(contenu), port);
}
