/*
 * Writes and reads numbers with a decimal comma, whatever the machine's locale. Each formatter
 * starts from decimal15, where printf's %.14e gives the magnitude's 15 significant digits and its
 * exponent as text. Rounding, zero padding and comma placement are then done on that digit string,
 * and the sign is added last. parse checks the comma syntax itself before converting.
 */
#include "core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace NumberText {
namespace {

// |value| as 15 significant decimal digits D and an exponent E: |value| = D × 10^(E − 14).
struct Decimal15 {
  std::string digits;  // exactly 15 digits, the first non-zero unless the value is 0
  int exponent = 0;
};

Decimal15 decimal15(double value) {
  char buffer[64];
  // For 2.675 the text is "2.67500000000000e+00": the digits are "267500000000000" and the
  // exponent is 0; the point at index 1 is skipped.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  Decimal15 d;
  d.digits.push_back(buffer[0]);
  d.digits.append(buffer + 2, 14);
  d.exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  return d;
}

// Adds one to a string of decimal digits.
void increment(std::string& digits) {
  // Carries leftwards: "1299" becomes "1300"; "999" runs out of digits and becomes "1000".
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

QString fixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  const Decimal15 d = decimal15(value);
  // N = round(|value| × 10^decimals) = D × 10^shift, rounded half away from zero.
  const int shift = d.exponent - 14 + decimals;
  std::string n;
  if (shift >= 0) {
    n = d.digits + std::string(shift, '0');
  } else if (-shift <= 15) {
    const int keep = 15 + shift;
    n = d.digits.substr(0, keep);
    if (d.digits[keep] >= '5') increment(n);
  }
  n.erase(0, std::min(n.find_first_not_of('0'), n.size()));
  const bool zero = n.empty();
  // Pads so that at least one integer digit remains: "1" with 2 decimals becomes "001", then
  // "0,01".
  if (n.size() < static_cast<size_t>(decimals) + 1) n.insert(0, decimals + 1 - n.size(), '0');
  std::string text = n.substr(0, n.size() - decimals);
  if (decimals > 0) text += "," + n.substr(n.size() - decimals);
  if (value < 0 && !zero) text.insert(0, "-");
  return QString::fromLatin1(text.c_str());
}

QString grouped(double value, int decimals) {
  QString text = fixed(value, decimals);
  const qsizetype sign = text.startsWith(u'-') ? 1 : 0;
  const qsizetype comma = text.indexOf(u',');
  // Inserts from the end of the integer part leftwards and stops before the sign: "-1239,00" gets
  // a blank at index 2 only, giving "-1 239,00".
  for (qsizetype at = (comma < 0 ? text.size() : comma) - 3; at > sign; at -= 3) text.insert(at, u' ');
  return text;
}

double rounded(double value, int decimals) { return valueOr0(fixed(value, decimals)); }

QString shortest(double value) {
  if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
  const Decimal15 d = decimal15(value);
  std::string digits = d.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The first digit stands at 10^exponent.
  std::string text;
  // 12.5 has digits "125" and exponent 1, so two integer digits: "12,5". 0.05 has exponent −2,
  // giving "0,0" then "5".
  const int integerDigits = d.exponent + 1;
  if (integerDigits <= 0) {
    text = "0," + std::string(-integerDigits, '0') + digits;
  } else if (static_cast<size_t>(integerDigits) >= digits.size()) {
    text = digits + std::string(integerDigits - digits.size(), '0');
  } else {
    text = digits.substr(0, integerDigits) + "," + digits.substr(integerDigits);
  }
  if (value < 0) text.insert(0, "-");
  return QString::fromLatin1(text.c_str());
}

std::optional<double> parse(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  int digits = 0;
  int commas = 0;
  for (; i < t.size(); ++i) {
    if (t[i] >= u'0' && t[i] <= u'9') {
      ++digits;
    } else if (t[i] == u',' && commas == 0) {
      ++commas;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  QString c = t;
  c.replace(u',', u'.');
  if (c.endsWith(u'.')) c.chop(1);
  bool ok = false;
  const double v = c.toDouble(&ok);  // QString::toDouble reads the C locale's "."
  if (!ok) return std::nullopt;
  return v;
}

std::optional<QString> stored(const QString& typedText) {
  const QString text = typed(typedText);
  const std::optional<double> value = parse(text);
  if (!value) return std::nullopt;
  const QString shortestText = shortest(*value);
  return text == fixed(*value, 2) ? text : shortestText;
}

QString typed(const QString& text) {
  QString t = text;
  t.replace(u'.', u',');
  return t;
}

double valueOr0(const QString& text) { return parse(text).value_or(0.0); }

}  // namespace NumberText
