#pragma once

#include <QDate>
#include <QString>

// A date as a DATE column holds it. Besides the days of the calendar, the database stores dates
// whose day, month or year is 0 ('2009-05-00', '2009-00-00', '0000-00-00'). Such a date is kept
// and shown as it stands ("00/05/2009"); wherever dates are counted or compared with a period,
// a day 0 counts as the first day of its month and a month 0 as the first of January
// (countedDay), and a year 0 falls in no year.
class StoredDate {
 public:
  // No date.
  StoredDate() = default;
  // A day of the calendar; no date for an invalid QDate.
  StoredDate(const QDate& day);  // NOLINT: a day of the calendar is a stored date
  // The date of these parts when a DATE column holds it: year 0 to 9999, month 0 to 12, day
  // 0 to 31, and a day of its month when none of the three is 0. Otherwise no date.
  static StoredDate of(int year, int month, int day);

  // Holds a date, whether a day of the calendar or one with a part 0.
  bool isValid() const { return valid_; }
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  // The day of the calendar the date counts as; invalid for year 0 or no date.
  QDate countedDay() const;

  bool operator==(const StoredDate&) const = default;

 private:
  bool valid_ = false;
  int year_ = 0;
  int month_ = 0;
  int day_ = 0;
};

// Dates as the program shows and stores them.
namespace DateText {

// "DD/MM/YYYY", as shown in windows and files ("00/05/2009" for a day 0); empty for no date.
QString display(const StoredDate& date);
// 'YYYY-MM-DD', as bound to statements ('2009-05-00' for a day 0); empty for no date.
QString sql(const StoredDate& date);
// A "DD/MM/YYYY" text back to a date, parts 0 included; no date when it is not one.
StoredDate fromDisplay(const QString& text);
// The 'YYYY-MM-DD' text of a DATE column (a longer text is read by its first ten characters),
// parts 0 included; no date when it is not one.
StoredDate fromSql(const QString& text);

// The lowest date that counts as `day` or later: the database orders '2009-05-00' before
// 1 May 2009 and '2009-00-00' before '2009-01-00', so a period that starts on the first of a
// month starts at day 0 of that month, and one that starts on the first of January at month 0.
StoredDate firstCountedOn(const QDate& day);

}  // namespace DateText
