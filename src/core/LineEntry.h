#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/DocumentText.h"

// What a document editor's line-entry strip accepts, without any widget: the checks of an
// entered line, the conversion of a price typed including VAT, and the seven cells of the row
// that the line grid receives.
namespace LineEntry {

// The grid's columns: REFERENCE, DESIGNATION, Qté, P.U HT, MONTANT H.T, R(%), TVA.
enum Column { kReference, kDesignation, kQuantity, kUnitPrice, kAmount, kDiscount, kRate, kColumns };
using Cells = std::array<QString, kColumns>;

// The strip's texts, "." already turned into ",".
struct Entry {
  QString reference;
  QString designation;
  QString quantity;
  QString unitPrice;
  QString discount;
  QString rate;  // the rate list's text
  bool priceIncludesVat = false;
};

// The field a refused entry is refused for.
// RateIncludingVat: the rate cannot convert a price typed including VAT (-100 or lower).
// ExtraFields: a stored line holds more than six fields.
enum class Refusal { None, MissingField, Quantity, UnitPrice, Discount, Rate, RateIncludingVat, ExtraFields };

struct Result {
  Refusal refusal = Refusal::None;
  // The unit price excluding VAT as the price box then holds it: the typed text, or the
  // unrounded quotient when the price was typed including VAT.
  QString unitPriceText;
  Cells cells;
};

// Checks an entry in the order the user is told about it: a missing field, then the quantity,
// the unit price and the discount as numbers (zero and negative values pass), then, when
// `checkRate` is set, the rate. An accepted entry gives the row: the quantity's shortest text,
// the unit price and the line amount (quantity x unit price) with `decimals` decimals, the
// discount and the rate as entered.
Result evaluate(const Entry& entry, int decimals, bool checkRate);

// The message of a refusal and its message-box style (title "Attention").
struct Message {
  QString text;
  int style = 0;
};
Message message(Refusal refusal);

// A stored line as the load of its document enters it through the strip: its texts in the
// fields, the price taken excluding VAT, the stored rate kept as it is, the row's prices with
// `decimals` decimals. A line whose numbers the register and the printout would not read
// ("1.5"), or that holds more than six fields, is refused: it is kept as it was stored
// (keptCells).
Result enterStored(const DocumentText::Line& line, int decimals);

// The row of a stored line that the strip refuses, which the editor keeps as it was stored. Its
// cells read the line as the printout does: the reference, the designation, the quantity, the
// discount and the rate as stored (a missing field empty); the unit price and the line amount
// with `decimals` decimals from the fields read as numbers, a field that is not one counting as 0.
Cells keptCells(const DocumentText::Line& line, int decimals);

// A stored line kept as it was: its number in the document (from 1) and its stored text.
struct KeptLine {
  int number = 0;
  QString stored;
};
// The message, shown once when a document is opened, that names its kept lines (title
// "Attention").
Message keptLinesMessage(const std::vector<KeptLine>& lines);

// A text that an amount box accepts while it is being typed key by key: a number, or what is
// met on the way to one — a lone sign, a lone decimal comma, or both ("-", ",", "-,").
bool amountOnTheWay(const QString& text);

}  // namespace LineEntry
