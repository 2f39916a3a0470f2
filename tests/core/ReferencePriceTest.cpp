/*
 * Tests ReferencePrice. A price including VAT plus a rate text gives the price excluding VAT,
 * stored with three decimals and a comma, and an unreadable rate gives no price. A varied price is
 * rounded to two decimals and stored as its shortest text. The picker's text including VAT is
 * built from a stored price and a rate, with a default rate when the reference has none.
 */
#include <gtest/gtest.h>

#include "core/ReferencePrice.h"

// Worked values: 12 at 20 gives 12/1,20 = 10,000, and 10 at 5,5 gives 10/1,055 ≈ 9,479. 119,6 at
// 19,6 gives 100,000, 0,0006 at 20 gives 0,0005, which is stored as 0,001, and a rate padded with
// spaces is read as 20.
TEST(ReferencePrice, PricesTypedIncludingVatAreStoredExcludingIt) {
  struct Case {
    double price;
    const char* rate;
    const char* stored;
  } cases[] = {
      {12, "20", "10,000"}, {12, "0", "12,000"},    {10, "5,5", "9,479"},   {119.6, "19,6", "100,000"},
      {0, "20", "0,000"},   {12, " 20 ", "10,000"}, {-12, "20", "-10,000"}, {0.0006, "20", "0,001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::optional<double> ht = ReferencePrice::excludingVat(c.price, QString::fromUtf8(c.rate));
    ASSERT_TRUE(ht.has_value());
    EXPECT_EQ(ReferencePrice::stored(*ht), QString::fromUtf8(c.stored));
  }
  EXPECT_EQ(ReferencePrice::stored(12.5), QStringLiteral("12,500"));
  EXPECT_EQ(ReferencePrice::stored(12), QStringLiteral("12,000"));
}

TEST(ReferencePrice, ARateThatCannotConvertGivesNoPrice) {
  // A rate is refused when it is empty, when it uses a dot or a percent sign, or when it is -100
  // or below. The nearest accepted value shown here is -99,9.
  for (const char* rate : {"", "abc", "20.5", "-100", "-100,0", "-250", "20 %"}) {
    SCOPED_TRACE(rate);
    EXPECT_FALSE(ReferencePrice::excludingVat(12, QString::fromUtf8(rate)).has_value());
  }
  EXPECT_TRUE(ReferencePrice::excludingVat(12, QStringLiteral("-99,9")).has_value());
}

// Worked values: 12,5 + 10 % = 13,75, 10 − 10 % = 9, and 1032,5 + 3,3 % = 1066,5725, which becomes
// 1066,57. A negative increase lowers the price, and a 150 % decrease gives -5. Trailing zeros are
// dropped from the stored text.
TEST(ReferencePrice, VariedPricesRoundToTwoDecimalsAndStoreTheirShortestText) {
  struct Case {
    double price;
    double percent;
    bool increase;
    const char* stored;
  } cases[] = {
      {12.5, 10, true, "13,75"}, {10, 10, false, "9"},       {1.234, 0, true, "1,23"},
      {12.5, 0, false, "12,5"},  {12.5, -10, true, "11,25"}, {8, 10, true, "8,8"},
      {1.005, 0, true, "1,01"},  {2.675, 0, false, "2,68"},  {10, 100, false, "0"},
      {10, 150, false, "-5"},    {0.001, 0, true, "0"},      {1032.5, 3.3, true, "1066,57"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ReferencePrice::variedText(c.price, c.percent, c.increase), QString::fromUtf8(c.stored));
  }
}

// rateOrDefault keeps the reference's own rate text, even one that is not a number. It takes the
// default only when that text is empty, written with a comma (19.6 becomes "19,6"). A price or
// rate that cannot be read, including a dot decimal, gives an empty text.
TEST(ReferencePrice, ThePickerShowsThePriceIncludingVatGroupedAtTheReferencesRate) {
  struct Case {
    const char* price;
    const char* ownRate;
    const char* rate;
    const char* ttc;
  } cases[] = {
      {"12,500", "19,6", "19,6", "14,95"},
      {"1032,5", "20", "20", "1 239,00"},
      {"12,5", "", "20", "15,00"},
      {"8,000", "0", "20", "9,60"},
      {"0,100", "5,5", "5,5", "0,11"},
      {"10", "0,0", "0,0", "10,00"},
      {"abc", "20", "20", ""},
      {"12,5", "taux", "taux", ""},
      {"12.5", "20", "20", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    const QString rate = ReferencePrice::rateOrDefault(QString::fromUtf8(c.ownRate), 20);
    EXPECT_EQ(rate, QString::fromUtf8(c.rate));
    EXPECT_EQ(ReferencePrice::includingVatText(QString::fromUtf8(c.price), rate), QString::fromUtf8(c.ttc));
  }
  EXPECT_EQ(ReferencePrice::rateOrDefault(QString(), 19.6), QStringLiteral("19,6"));
}
