#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// What the statistics offer to choose from: the years that have documents and the categories.
namespace StatsChoices {

struct Years {
  QStringList years;  // ascending
  QString error;      // the database's words when not read whole; no year then
};
Years documentYears(const Database& db);

struct Category {
  int id = 0;
  QString name;
};
struct Categories {
  std::vector<Category> list;  // ascending by name
  QString error;               // the database's words when not read whole; no category then
};
Categories categories(const Database& db);

}  // namespace StatsChoices
