/*
 * Holds the dates a DATE column can store, parts 0 included, and turns them to and from
 * "DD/MM/YYYY" and 'YYYY-MM-DD' text. Both readers check only each part's digit count and leave
 * the ranges and the calendar check to StoredDate::of, so both texts accept the same dates.
 */
#include "core/DateText.h"

#include <QStringList>

StoredDate::StoredDate(const QDate& day) {
  if (!day.isValid() || day.year() < 1 || day.year() > 9999) return;
  valid_ = true;
  year_ = day.year();
  month_ = day.month();
  day_ = day.day();
}

StoredDate StoredDate::of(int year, int month, int day) {
  StoredDate date;
  // E.g. of(2009, 2, 30) passes these ranges but fails the calendar check below, while of(2009, 2,
  // 0) skips that check and is kept.
  if (year < 0 || year > 9999 || month < 0 || month > 12 || day < 0 || day > 31) return date;
  // A year 0 has the months of a leap year, as the database reads it.
  if (month != 0 && day != 0 && !QDate::isValid(year == 0 ? 2000 : year, month, day)) return date;
  date.valid_ = true;
  date.year_ = year;
  date.month_ = month;
  date.day_ = day;
  return date;
}

QDate StoredDate::countedDay() const {
  if (!valid_ || year_ == 0) return {};
  if (month_ == 0) return QDate(year_, 1, 1);
  // A day 0 counts as the first of its month: '2009-05-00' gives 1 May 2009.
  return QDate(year_, month_, day_ == 0 ? 1 : day_);
}

namespace DateText {
namespace {

// Exactly `length` ASCII digits, so toInt only ever reads plain digits.
bool digits(const QString& text, int length) {
  if (text.size() != length) return false;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

}  // namespace

QString display(const StoredDate& date) {
  if (!date.isValid()) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString sql(const StoredDate& date) {
  if (!date.isValid()) return {};
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

StoredDate fromDisplay(const QString& text) {
  const QStringList parts = text.trimmed().split(u'/');
  if (parts.size() != 3 || !digits(parts[0], 2) || !digits(parts[1], 2) || !digits(parts[2], 4)) return {};
  return StoredDate::of(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
}

StoredDate fromSql(const QString& text) {
  const QStringList parts = text.left(10).split(u'-');
  if (parts.size() != 3 || !digits(parts[0], 4) || !digits(parts[1], 2) || !digits(parts[2], 2)) return {};
  return StoredDate::of(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
}

StoredDate firstCountedOn(const QDate& day) {
  // Any day but the first of a month, or an invalid day (no date), goes back as it is through the
  // QDate constructor.
  if (!day.isValid() || day.day() != 1) return day;
  // E.g. 1 May 2009 gives '2009-05-00' and 1 January 2009 gives '2009-00-00'.
  return StoredDate::of(day.year(), day.month() == 1 ? 0 : day.month(), 0);
}

}  // namespace DateText
