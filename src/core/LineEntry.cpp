#include "core/LineEntry.h"

#include <QRegularExpression>

#include "core/NumberText.h"
#include "core/ReferencePrice.h"
#include "core/MessageStyle.h"

namespace LineEntry {

Result evaluate(const Entry& e, int decimals, bool checkRate) {
  Result r;
  if (e.reference.isEmpty() || e.designation.isEmpty() || e.quantity.isEmpty() || e.unitPrice.isEmpty() ||
      e.discount.isEmpty()) {
    r.refusal = Refusal::MissingField;
    return r;
  }
  const auto quantity = NumberText::parse(e.quantity);
  if (!quantity) {
    r.refusal = Refusal::Quantity;
    return r;
  }
  auto price = NumberText::parse(e.unitPrice);
  if (!price) {
    r.refusal = Refusal::UnitPrice;
    return r;
  }
  if (!NumberText::parse(e.discount)) {
    r.refusal = Refusal::Discount;
    return r;
  }
  const auto rate = NumberText::parse(e.rate);
  // Converting a price typed including VAT needs a rate, whatever the caller asks.
  if (!rate && (checkRate || e.priceIncludesVat)) {
    r.refusal = Refusal::Rate;
    return r;
  }
  r.unitPriceText = e.unitPrice;
  if (e.priceIncludesVat) {
    // A rate of -100 or lower would give no price or one of the opposite sign.
    const std::optional<double> excludingVat = ReferencePrice::excludingVat(*price, e.rate);
    if (!excludingVat) {
      r.refusal = Refusal::RateIncludingVat;
      return r;
    }
    // The quotient stays unrounded in the price box; the row shows it rounded.
    r.unitPriceText = NumberText::shortest(*excludingVat);
    price = NumberText::parse(r.unitPriceText);
  }
  r.cells[kReference] = e.reference;
  r.cells[kDesignation] = e.designation;
  r.cells[kQuantity] = NumberText::shortest(*quantity);
  r.cells[kUnitPrice] = NumberText::fixed(*price, decimals);
  r.cells[kAmount] = NumberText::fixed(*quantity * *price, decimals);
  r.cells[kDiscount] = e.discount;
  r.cells[kRate] = e.rate;
  return r;
}

Message message(Refusal refusal) {
  switch (refusal) {
    case Refusal::MissingField:
      return {QStringLiteral("Merci de saisir tous les champs pour ajouter"), MsgStyle::OkOnly};
    case Refusal::Quantity:
      return {QStringLiteral("Merci de saisir un chiffre plus grand que zéro dans la quantité."),
              MsgStyle::Exclamation};
    case Refusal::UnitPrice:
      return {QStringLiteral("Merci de saisir un chiffre plus grand que zéro dans le prix unitaire."),
              MsgStyle::Exclamation};
    case Refusal::Discount:
      return {QStringLiteral("Merci de saisir une valeur numérique dans la remise"), MsgStyle::Exclamation};
    case Refusal::Rate:
      return {QStringLiteral("Merci de choisir un taux de TVA dans la liste."), MsgStyle::Exclamation};
    case Refusal::RateIncludingVat:
      return {ReferencePrice::excludingVatRefusal(), MsgStyle::Exclamation};
    case Refusal::None:
      break;
  }
  return {};
}

bool amountOnTheWay(const QString& text) {
  static const QRegularExpression prefix(QStringLiteral("^[+-]?[0-9]*,?[0-9]*$"));
  const QString t = text.trimmed();
  return NumberText::parse(t).has_value() || prefix.match(t).hasMatch();
}

}  // namespace LineEntry
