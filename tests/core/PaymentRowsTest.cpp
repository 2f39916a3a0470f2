/*
 * Checks PaymentRows: typed amounts become stored cells with a comma and two decimals (0,005 gives
 * 0,01, 2.675 gives 2,68), while zero, negatives, exponents and empty text give nothing. Stored
 * text that is not a number is shown unchanged and counts as 0 in a total.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/PaymentRows.h"

TEST(PaymentRowsTest, AmountsAsTypedStoredAndSummed) {
  struct Typed {
    const char* text;
    std::optional<QString> cell;
  } typed[] = {{"12.5", "12,50"},   {" 3 ", "3,00"},      {"0,005", "0,01"},     {"2.675", "2,68"},
               {"0", std::nullopt}, {"-1", std::nullopt}, {"1e3", std::nullopt}, {"", std::nullopt}};
  for (const Typed& t : typed)
    EXPECT_EQ(PaymentRows::typedAmount(QString::fromUtf8(t.text)), t.cell) << t.text;

  EXPECT_EQ(PaymentRows::amountCell(QStringLiteral("7")), QStringLiteral("7,00"));
  EXPECT_EQ(PaymentRows::amountCell(QStringLiteral("n/a")), QStringLiteral("n/a"));  // shown as stored
  EXPECT_DOUBLE_EQ(PaymentRows::total({"n/a", "1,50", "0,10", "0,20"}), 1.8);        // counted 0
  EXPECT_DOUBLE_EQ(PaymentRows::total({}), 0);
}
