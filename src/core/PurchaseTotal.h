#pragma once

#include <QString>

// A client's purchase total adds up each of its invoices with one of these two roundings; both
// differ from the register's document totals in their last digits.
namespace PurchaseTotal {

// Whether every line of a `contenu` has its six fields with a number in each of the quantity,
// unit price, rate and discount: a document with any other line counts for nothing in the sum.
bool readable(const QString& contenu);

// Per-unit rounding, the one shared with the invoice editor and the mail merge: each line's net
// unit price is rounded to three decimals, its unit price including VAT to two, and the line
// counts quantity x that price. The result adds the carriage.
double perUnit(const QString& contenu, double port);

// The order editor's rounding: gross base, discount and VAT summed apart, the per-unit discount
// and the per-unit VAT (on the net unit price rounded to three decimals) each rounded to three
// decimals. The result adds the carriage.
double orderRounding(const QString& contenu, double port);

}  // namespace PurchaseTotal
