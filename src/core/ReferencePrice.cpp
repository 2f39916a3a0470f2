/*
 * Price helpers for the catalogue: rates arrive as text and are read with NumberText::parse.
 * Results are written back in its fixed, shortest or grouped forms.
 */
#include "core/ReferencePrice.h"

#include "core/NumberText.h"

namespace ReferencePrice {

std::optional<double> excludingVat(double priceIncludingVat, const QString& rateText) {
  const std::optional<double> rate = NumberText::parse(rateText);
  if (!rate || *rate <= -100) return std::nullopt;
  // 120 at "20" gives 120 / 1.2 = 100.
  return priceIncludingVat / (*rate / 100 + 1);
}

QString excludingVatRefusal() {
  return QStringLiteral("Merci de choisir un taux de TVA valide pour convertir le prix TTC en prix HT.\r\n"
                        "Le taux doit être une valeur numérique supérieure à -100.");
}

QString stored(double price) {
  return NumberText::fixed(price, 3);
}

double varied(double price, double percent, bool increase) {
  const double change = price * percent / 100;
  // 12.5 raised by 10 %: the change is 1.25, giving 13.75; the two-decimal rounding follows
  // fixed's half-away-from-zero rule.
  return NumberText::rounded(increase ? price + change : price - change, 2);
}

QString variedText(double price, double percent, bool increase) {
  return NumberText::shortest(varied(price, percent, increase));
}

QString rateOrDefault(const QString& ownRate, double defaultRate) {
  // The test is on the text: "0,0" or "0,00" is kept as the reference's own rate.
  if (ownRate.isEmpty() || ownRate == u'0') return NumberText::shortest(defaultRate);
  return ownRate;
}

QString includingVatText(const QString& storedPrice, const QString& rate) {
  const std::optional<double> price = NumberText::parse(storedPrice);
  const std::optional<double> percent = NumberText::parse(rate);
  if (!price || !percent) return QString();
  // Not rounded first: grouped rounds once, so "1032,5" at "20" gives 1239 and then "1 239,00".
  return NumberText::grouped(*price + *price * *percent / 100, 2);
}

}  // namespace ReferencePrice
