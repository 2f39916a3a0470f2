#include "core/stats/StatsChoices.h"

#include "core/Database.h"
#include "core/NameList.h"

namespace StatsChoices {

Years documentYears(const Database& db) {
  Years r;
  Query q = db.run(QStringLiteral(
      "SELECT distinct YEAR(date_creation) as annee FROM facture ORDER BY YEAR(date_creation) ASC"));
  while (q.next()) r.years << q.text("annee");
  // A list cut short is no list: nothing of it is given.
  if (!q.ok()) return {{}, q.error()};
  return r;
}

Categories categories(const Database& db) {
  Categories r;
  const std::vector<std::pair<int, QString>> read = categoriesWithIds(db, &r.error);
  if (!r.error.isEmpty()) return r;
  for (const auto& [id, name] : read) r.list.push_back({id, name});
  return r;
}

}  // namespace StatsChoices
