#pragma once

#include <QString>
#include <optional>

// The price rules of the catalogue: prices are stored excluding VAT, with a decimal comma.
namespace ReferencePrice {

// The price excluding VAT of a price typed including VAT, at the rate shown in the rate box:
// price / (rate / 100 + 1). No price when the rate does not read as a number or is -100 or
// lower, where the division would be by zero or give the opposite sign.
std::optional<double> excludingVat(double priceIncludingVat, const QString& rateText);
// What the user is told when a rate cannot convert a price typed including VAT.
QString excludingVatRefusal();

// The text stored for a price typed or converted: "###0.000" (12,500).
QString stored(double price);

// A price varied by a percentage, up or down, rounded to two decimals.
double varied(double price, double percent, bool increase);

// The text stored for a varied price: its shortest text (13,75; 12,5; 13).
QString variedText(double price, double percent, bool increase);

// The rate a reference is sold at: its own, or the default rate (its shortest text) when the
// reference has none ("" or "0").
QString rateOrDefault(const QString& ownRate, double defaultRate);

// The price including VAT of a stored price at a rate, both texts read with a decimal comma:
// price + price x rate / 100 in the grouped form ("1 239,00"). Empty when either text is not a
// number.
QString includingVatText(const QString& storedPrice, const QString& rate);

}  // namespace ReferencePrice
