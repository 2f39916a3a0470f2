#pragma once

#include <QString>
#include <optional>

// The price rules of the catalogue: prices are stored excluding VAT, with a decimal comma.
namespace ReferencePrice {

// The price excluding VAT of a price typed including VAT, at the rate shown in the rate box:
// price / (rate / 100 + 1). No price when the rate does not read as a number or is -100 or
// lower, where the division would be by zero or give the opposite sign.
std::optional<double> excludingVat(double priceIncludingVat, const QString& rateText);

// The text stored for a price typed or converted: "###0.000" (12,500).
QString stored(double price);

// A price varied by a percentage, up or down, rounded to two decimals.
double varied(double price, double percent, bool increase);

// The text stored for a varied price: its shortest text (13,75; 12,5; 13).
QString variedText(double price, double percent, bool increase);

}  // namespace ReferencePrice
