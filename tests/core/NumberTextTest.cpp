/*
 * Checks NumberText's decimal-comma formatting and parsing, DateText's conversions between
 * display, SQL and counted dates, including day, month or year 0, and Windows1252 encoding with
 * the first character it cannot write.
 */
#include <gtest/gtest.h>

#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/Windows1252.h"

TEST(NumberText, FixedRoundsHalvesAwayFromZeroOnTheDecimalForm) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.675, 2, "2,68"},     {-2.675, 2, "-2,68"},  {1.0005, 3, "1,001"},  {0.125, 2, "0,13"},
      {1234.5, 2, "1234,50"}, {0, 2, "0,00"},        {-0.004, 2, "0,00"},   {-0.005, 2, "-0,01"},
      {10.0 / 3, 2, "3,33"},  {12, 3, "12,000"},     {0.1 + 0.2, 2, "0,30"}, {999.995, 2, "1000,00"},
      {1e-9, 2, "0,00"},      {123456789.125, 2, "123456789,13"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText::fixed(c.value, c.decimals).toStdString(), c.text) << c.value;
  }
  EXPECT_DOUBLE_EQ(NumberText::rounded(2.675, 2), 2.68);
}

TEST(NumberText, GroupedSeparatesThousandsWithABlank) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1032.5 * 1.2, "1 239,00"}, {12.5 + 12.5 * 19.6 / 100, "14,95"}, {0.5, "0,50"},
      {0, "0,00"},                {-0.001, "0,00"},                    {100, "100,00"},
      {999.995, "1 000,00"},      {-1239, "-1 239,00"},                {-123, "-123,00"},
      {1234567.891, "1 234 567,89"}, {123456, "123 456,00"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::grouped(c.value, 2).toStdString(), c.text) << c.value;
}

TEST(NumberText, ShortestHasNoTrailingZerosNoExponentAndFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0,3"}, {12.5, "12,5"},         {100, "100"},   {-0.5, "-0,5"},
      {1e-7, "0,0000001"}, {1.5e17, "150000000000000000"}, {0, "0"}, {10.0 / 3, "3,33333333333333"},
      {19.6, "19,6"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::shortest(c.value).toStdString(), c.text) << c.value;
}

TEST(NumberText, ParseReadsDecimalCommaNumbersOnly) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12,5", 12.5}, {"-3", -3.0}, {",5", 0.5}, {"5,", 5.0}, {" 7 ", 7.0}, {"+2", 2.0},
      {"1.5", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
      {"1,2,3", std::nullopt}, {"1e3", std::nullopt}, {"12 5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText::parse(QString::fromUtf8(c.text)), c.value) << c.text;
  }
  // typed turns a point into a comma; valueOr0 gives 0 for text that does not parse.
  EXPECT_EQ(NumberText::typed(QStringLiteral("1.5")), QStringLiteral("1,5"));
  EXPECT_EQ(NumberText::valueOr0(QStringLiteral("x")), 0.0);
}

TEST(DateText, ShowsAndStoresDates) {
  const QDate d(2005, 7, 4);
  EXPECT_EQ(DateText::display(d), QStringLiteral("04/07/2005"));
  EXPECT_EQ(DateText::sql(d), QStringLiteral("2005-07-04"));
  EXPECT_EQ(DateText::fromDisplay(QStringLiteral("04/07/2005")), d);
  EXPECT_FALSE(DateText::fromDisplay(QStringLiteral("31/02/2005")).isValid());
}

TEST(DateText, KeepsADayMonthOrYear0AsStoredAndCountsItAsTheFirstDayOfItsMonthOrYear) {
  const struct {
    const char* sql;
    const char* shown;
    QDate counted;
  } cases[] = {
      {"2009-05-17", "17/05/2009", QDate(2009, 5, 17)},
      {"2009-05-00", "00/05/2009", QDate(2009, 5, 1)},
      {"2009-00-00", "00/00/2009", QDate(2009, 1, 1)},
      {"2009-00-15", "15/00/2009", QDate(2009, 1, 1)},
      {"0000-00-00", "00/00/0000", QDate()},
      {"0000-05-17", "17/05/0000", QDate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const StoredDate fromSql = DateText::fromSql(QString::fromUtf8(c.sql));
    ASSERT_TRUE(fromSql.isValid());
    EXPECT_EQ(DateText::display(fromSql), QString::fromUtf8(c.shown));
    EXPECT_EQ(DateText::sql(fromSql), QString::fromUtf8(c.sql));
    EXPECT_EQ(DateText::fromDisplay(QString::fromUtf8(c.shown)), fromSql);
    EXPECT_EQ(fromSql.countedDay(), c.counted);
  }
  // What a DATE column cannot hold is no date, and shows as nothing.
  for (const char* text : {"2009-02-30", "2009-13-01", "2009-05-32", "2009-5-1", "", "10000-01-01"}) {
    EXPECT_FALSE(DateText::fromSql(QString::fromUtf8(text)).isValid()) << text;
  }
  for (const char* text : {"30/02/2009", "1/5/2009", "01/13/2009", "", "00-05-2009"}) {
    EXPECT_FALSE(DateText::fromDisplay(QString::fromUtf8(text)).isValid()) << text;
  }
  EXPECT_EQ(DateText::display(StoredDate()), QString());
  EXPECT_EQ(DateText::sql(QDate()), QString());

  // A period that starts on the first of a month takes in its day 0, on 1 January its month 0.
  const struct {
    QDate day;
    const char* first;
  } starts[] = {{QDate(2009, 5, 2), "2009-05-02"},
                {QDate(2009, 5, 1), "2009-05-00"},
                {QDate(2009, 1, 1), "2009-00-00"}};
  for (const auto& s : starts) {
    EXPECT_EQ(DateText::sql(DateText::firstCountedOn(s.day)), QString::fromUtf8(s.first)) << s.first;
  }
}

TEST(Windows1252, EncodesDecodesAndReportsWhatItCannotWrite) {
  const QString text = QStringLiteral("Société € œ “Ÿ” 100 %");
  const auto bytes = Windows1252::encode(text);
  ASSERT_TRUE(bytes.has_value());
  // € is one of the characters Windows-1252 places at 0x80; é is at index 4 of "Société" and takes
  // one byte.
  EXPECT_EQ(bytes->at(text.indexOf(u'€')), '\x80');
  EXPECT_EQ(bytes->at(4), '\xE9');  // é
  EXPECT_EQ(Windows1252::decode(*bytes), text);

  QString bad;
  // On failure encode returns nothing and puts the first character it could not write in bad.
  EXPECT_FALSE(Windows1252::encode(QStringLiteral("ok ✓"), &bad).has_value());
  EXPECT_EQ(bad, QStringLiteral("✓"));
  // A character outside the basic plane is named whole.
  EXPECT_FALSE(Windows1252::encode(QStringLiteral("ok 😀"), &bad).has_value());
  EXPECT_EQ(bad, QStringLiteral("😀"));
  // Œ fits Windows-1252 and ř does not; an empty result means every character fits.
  EXPECT_EQ(Windows1252::firstUnrepresentable(QStringLiteral("Dvořák Œuvre ✓")), QStringLiteral("ř"));
  EXPECT_EQ(Windows1252::firstUnrepresentable(QStringLiteral("Reçu 😀")), QStringLiteral("😀"));
  EXPECT_EQ(Windows1252::firstUnrepresentable(text), QString());

  // Splits on "\r\n" or "\n" only; '|' stays inside the lines.
  EXPECT_EQ(Windows1252::splitLines(QStringLiteral("a|b|\r\nc\nd")),
            (QStringList{QStringLiteral("a|b|"), QStringLiteral("c"), QStringLiteral("d")}));
}
