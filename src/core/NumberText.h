#pragma once

#include <QString>
#include <optional>

// Numbers as the program writes and reads them: a decimal comma, whatever the machine's locale.
namespace NumberText {

// "###0.00" (decimals 2) or "###0.000" (decimals 3): at least one integer digit, a decimal
// comma, no grouping. Halves round away from zero on the value's 15-significant-digit decimal
// form, so 2.675 gives "2,68"; a value that rounds to zero has no minus sign.
QString fixed(double value, int decimals);

// fixed(), with the digits of the integer part grouped by three with a blank ("1 239,00"), as
// the reference picker shows a price including VAT.
QString grouped(double value, int decimals);

// The value rounded as fixed() rounds it: the text read back as a number.
double rounded(double value, int decimals);

// The shortest text of a number: at most 15 significant digits, no trailing zeros, no
// exponent (0.1 + 0.2 gives "0,3"; 12.5 gives "12,5"; 100 gives "100").
QString shortest(double value);

// A text read as a number with a decimal comma ("12,5", "-3", ",5", "5,"); blanks around it
// are allowed. Anything else, "." included, is not a number.
std::optional<double> parse(const QString& text);

// What a user typed, with every "." turned into "," before it is tested.
QString typed(const QString& text);

// A number typed into an amount box as it is stored, so that nothing but the number's own text
// reaches the database: the text itself ("." read as ",") when it is already the number's
// shortest or two-decimal text ("4,5", "30,00"), else its shortest text ("+04,500" gives "4,5");
// nothing when the text is not a number.
std::optional<QString> stored(const QString& typedText);

// parse(text), or 0 when the text is not a number.
double valueOr0(const QString& text);

}  // namespace NumberText
