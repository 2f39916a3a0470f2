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
  // The discount is stored as the number module writes it, whatever was typed around it.
  r.cells[kDiscount] = *NumberText::stored(e.discount);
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
    case Refusal::ExtraFields:  // stored lines only, named by keptLinesMessage
    case Refusal::None:
      break;
  }
  return {};
}

Result enterStored(const DocumentText::Line& line, int decimals) {
  // A line of more than six fields would lose the others at its next save.
  if (line.fields > DocumentText::kLineFields) {
    Result extra;
    extra.refusal = Refusal::ExtraFields;
    return extra;
  }
  // Its numbers are read as every other reader of the document reads them: "1.5" is no number
  // for the register and the printout, so the line is kept as stored rather than read as 1,5.
  Entry e;
  e.reference = line.reference;
  e.designation = line.designation;
  e.quantity = line.quantityText;
  e.unitPrice = line.unitPriceText;
  e.discount = line.discountText;
  e.rate = line.rateText;
  e.priceIncludesVat = false;
  return evaluate(e, decimals, false);
}

Cells keptCells(const DocumentText::Line& line, int decimals) {
  Cells cells;
  cells[kReference] = line.reference;
  cells[kDesignation] = line.designation;
  cells[kQuantity] = line.quantityText;
  cells[kUnitPrice] = NumberText::fixed(line.unitPrice, decimals);
  cells[kAmount] = NumberText::fixed(line.quantity * line.unitPrice, decimals);
  cells[kDiscount] = line.discountText;
  cells[kRate] = line.rateText;
  return cells;
}

Message keptLinesMessage(const std::vector<KeptLine>& lines) {
  const bool one = lines.size() == 1;
  QString text = one ? QStringLiteral("Une ligne de cette pièce ne peut pas être lue : un de ses "
                                      "champs manque ou n'est pas un nombre, ou elle en a plus de six.\n\n")
                     : QStringLiteral("Des lignes de cette pièce ne peuvent pas être lues : un de leurs "
                                      "champs manque ou n'est pas un nombre, ou elles en ont plus de six.\n\n");
  for (const KeptLine& l : lines) {
    text += QStringLiteral("Ligne %1 : %2\n").arg(QString::number(l.number), l.stored);
  }
  text += one ? QStringLiteral("\nElle est affichée telle que l'impression la lit : un champ qui "
                               "n'est pas un nombre y compte pour 0. Elle sera enregistrée sans "
                               "changement, sauf si vous la supprimez.")
              : QStringLiteral("\nElles sont affichées telles que l'impression les lit : un champ "
                               "qui n'est pas un nombre y compte pour 0. Elles seront enregistrées "
                               "sans changement, sauf si vous les supprimez.");
  return {text, MsgStyle::Exclamation};
}

bool amountOnTheWay(const QString& text) {
  static const QRegularExpression prefix(QStringLiteral("^[+-]?[0-9]*,?[0-9]*$"));
  const QString t = text.trimmed();
  return NumberText::parse(t).has_value() || prefix.match(t).hasMatch();
}

}  // namespace LineEntry
