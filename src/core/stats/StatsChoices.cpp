#include "core/stats/StatsChoices.h"

#include "core/Database.h"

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
  Query q = db.run(QStringLiteral("SELECT * FROM categorie ORDER BY categorie ASC"));
  while (q.next()) r.list.push_back({q.integer("id_categorie"), q.text("categorie")});
  if (!q.ok()) return {{}, q.error()};
  return r;
}

}  // namespace StatsChoices
