#include "core/settings/ConfigurationRow.h"

#include <QStringList>

#include "core/Database.h"

namespace ConfigurationRow {

QString Reading::value(const char* name) const {
  for (const Column& c : columns) {
    if (qstrcmp(c.name, name) == 0) return c.value;
  }
  return {};
}

Reading read(const Database& db, const std::vector<const char*>& names) {
  Reading reading;
  for (const char* name : names) reading.columns.push_back({name, QString()});
  Query row = db.run(QStringLiteral("SELECT * FROM configuration"));
  // Several rows: the last one read counts, as it does for the main window's copy.
  while (row.next()) {
    for (Column& c : reading.columns) c.value = row.text(c.name);
  }
  reading.error = row.error();
  return reading;
}

Written update(const Database& db, const Columns& columns) {
  QStringList assignments;
  Values values;
  for (const Column& c : columns) {
    assignments << QString::fromLatin1(c.name) + QStringLiteral(" = ?");
    values.emplace_back(c.value);
  }
  values.emplace_back(1);
  const Query q =
      db.run(QStringLiteral("UPDATE configuration SET ") + assignments.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE id_configuration = ?"),
             values);
  Written written;
  written.error = q.error();
  // The connection counts the rows matched, so a save that changes nothing still finds its row.
  written.rowMissing = q.ok() && q.rowsAffected() == 0;
  return written;
}

}  // namespace ConfigurationRow
