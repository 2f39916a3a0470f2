/*
 * Maps the French month names to their two-digit codes and back, through one static table of
 * twelve entries that is built on first use.
 */
#include "core/Months.h"

namespace Months {

const std::array<Month, 12>& all() {
  static const std::array<Month, 12> months{{{"Janvier", "01"},
                                             {"Février", "02"},
                                             {"Mars", "03"},
                                             {"Avril", "04"},
                                             {"Mai", "05"},
                                             {"Juin", "06"},
                                             {"Juillet", "07"},
                                             {"Août", "08"},
                                             {"Septembre", "09"},
                                             {"Octobre", "10"},
                                             {"Novembre", "11"},
                                             {"Décembre", "12"}}};
  return months;
}

QString nameOf(const QString& code) {
  for (const Month& m : all()) {
    // Only an exact code matches: "1" or "01 " finds no month and gives an empty name.
    if (code == QLatin1String(m.code)) return QString::fromUtf8(m.name);
  }
  return {};
}

QString codeOf(const QString& name) {
  for (const Month& m : all()) {
    // The name must match exactly, accent and letter case included, so "fevrier" or "janvier"
    // gives an empty code.
    if (name == QString::fromUtf8(m.name)) return QString::fromLatin1(m.code);
  }
  return {};
}

}  // namespace Months
