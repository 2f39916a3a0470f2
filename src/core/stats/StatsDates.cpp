#include "core/stats/StatsDates.h"

namespace StatsDates {

std::optional<Month> month(const QString& mois, const QString& annee) {
  bool monthOk = false;
  bool yearOk = false;
  const int m = mois.trimmed().toInt(&monthOk);
  const int y = annee.trimmed().toInt(&yearOk);
  if (!monthOk || !yearOk || m < 1 || m > 12 || y < 1 || y > 9999) return std::nullopt;
  return Month{y, m};
}

}  // namespace StatsDates
