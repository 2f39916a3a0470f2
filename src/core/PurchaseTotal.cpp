/*
 * readable checks the "|"-separated lines and ";"-separated fields as text. perUnit and
 * orderRounding sum lines parsed by DocumentText::readContenu with their two roundings and add the
 * carriage once at the end.
 */
#include "core/PurchaseTotal.h"

#include "core/DocumentText.h"
#include "core/NumberText.h"

namespace PurchaseTotal {

bool readable(const QString& contenu) {
  // Empty pieces are skipped, so an empty contenu or a trailing "|" counts as readable.
  for (const QStringView piece : QStringView(contenu).split(u'|', Qt::SkipEmptyParts)) {
    const QList<QStringView> fields = piece.split(u';');
    if (fields.size() < 6) return false;
    for (int i = 2; i <= 5; ++i) {
      if (!NumberText::parse(fields[i].toString())) return false;
    }
  }
  return true;
}

double perUnit(const QString& contenu, double port) {
  double sum = 0;
  for (const DocumentText::Line& l : DocumentText::readContenu(contenu)) {
    // Quantity 3, unit price 10, discount 15, rate 20: the net price is 8.5, the price with VAT
    // 10.2, and the line counts 30.6.
    const double net = NumberText::rounded(l.unitPrice - l.unitPrice * l.discount / 100, 3);
    const double withVat = NumberText::rounded(net + l.rate * net / 100, 2);
    sum += l.quantity * withVat;
  }
  return sum + port;
}

double orderRounding(const QString& contenu, double port) {
  double gross = 0;
  double discount = 0;
  double vat = 0;
  for (const DocumentText::Line& l : DocumentText::readContenu(contenu)) {
    gross += l.quantity * l.unitPrice;
    discount += l.quantity * NumberText::rounded(l.discount * l.unitPrice / 100, 3);
    const double net = NumberText::rounded(l.unitPrice - l.discount * l.unitPrice / 100, 3);
    vat += l.quantity * NumberText::rounded(l.rate * net / 100, 3);
  }
  return (gross - discount) + vat + port;
}

}  // namespace PurchaseTotal
