#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/DateText.h"

// Months as the statistics name and count them.
namespace StatsDates {

// One calendar month.
struct Month {
  int year = 0;
  int month = 0;  // 1 to 12

  // Months counted from year 0, so that consecutive months have consecutive indexes.
  int index() const { return year * 12 + (month - 1); }
  QDate first() const { return QDate(year, month, 1); }
  QDate last() const { return QDate(year, month, 1).addMonths(1).addDays(-1); }
  // The lowest stored date that counts in the month: its day 0 ('2009-05-00' counts on 1 May),
  // and for January its month 0 too. The month's rows are those from here to last().
  StoredDate countedFrom() const { return DateText::firstCountedOn(first()); }
  Month previous() const { return month == 1 ? Month{year - 1, 12} : Month{year, month - 1}; }
  Month next() const { return month == 12 ? Month{year + 1, 1} : Month{year, month + 1}; }
};

// The month of `mois` ("3" or "03") in year `annee`, both read as whole numbers; nothing when
// they name no month of the years 1 to 9999.
std::optional<Month> month(const QString& mois, const QString& annee);

// The index of the month that holds the day.
inline int monthIndex(const QDate& day) {
  return day.year() * 12 + (day.month() - 1);
}

}  // namespace StatsDates
