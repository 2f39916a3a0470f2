#pragma once

#include <QString>
#include <array>

// The months as the cash book names them, in calendar order with their two-digit codes. Names
// and codes compare exactly: case and accents count.
namespace Months {

struct Month {
  const char* name;  // "Janvier" ... "Décembre"
  const char* code;  // "01" ... "12"
};

const std::array<Month, 12>& all();

// "Mars" for "03"; the empty text for anything that is not one of the twelve codes ("3").
QString nameOf(const QString& code);
// "03" for "Mars"; the empty text for anything that is not one of the twelve names.
QString codeOf(const QString& name);

}  // namespace Months
