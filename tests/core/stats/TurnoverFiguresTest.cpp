/*
 * Checks that TurnoverFigures::compute sums one year's payments and deposits per month, either
 * over all categories or over one, including stored dates whose day or month is 0. The rows go
 * into a fresh shared database through the fixture's StatsRows; compute is then run for 2009, and
 * its months are compared as texts through dataTexts.
 */
#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "core/stats/TurnoverFigures.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

class TurnoverFiguresTest : public StatsFixture {};

}  // namespace

TEST_F(TurnoverFiguresTest, ADateWithADay0CountsInItsMonthAndAMonth0InJanuary) {
  const int travaux = rows->category(QStringLiteral("Travaux"));
  const int invoice = rows->document(QStringLiteral("Facture"), travaux);
  const int other = rows->document(QStringLiteral("Facture"), 0);
  const struct {
    const char* stored;
    bool deposit;
    const char* amount;
  } received[] = {
      {"2009-05-00", false, "10,00"},   // May
      {"2009-05-00", true, "20,00"},    // May
      {"2009-01-00", false, "1,00"},    // January
      {"2009-00-00", false, "100,00"},  // January: a month 0 counts as January
      {"2009-12-31", false, "1000,00"}, {"2010-01-00", false, "5,00"},  // another year
      {"2008-12-00", false, "7,00"},                                    // another year
      {"0000-00-00", false, "9,00"},                                    // no year
  };
  for (const auto& r : received) {
    if (r.deposit) {
      rows->deposit(invoice, QString::fromUtf8(r.stored), QStringLiteral("Chèque"),
                    QString::fromUtf8(r.amount));
    } else {
      rows->payment(invoice, QString::fromUtf8(r.stored), QStringLiteral("Chèque"),
                    QString::fromUtf8(r.amount));
    }
  }
  // This payment's document is created with category 0. It is expected only in the all-categories
  // case, where it raises May from 30,00 to 30,50.
  rows->payment(other, QStringLiteral("2009-05-00"), QStringLiteral("CB"), QStringLiteral("0,50"));

  // January is 100,00 + 1,00 = 101,00, May is 10,00 + 20,00 = 30,00 and December is 1000,00. The
  // 2010, 2008 and 0000 rows appear in no month.
  const QStringList ofTravaux = {"101,00", "0,00", "0,00", "0,00", "30,00", "0,00",
                                 "0,00",   "0,00", "0,00", "0,00", "0,00",  "1000,00"};
  QStringList ofAll = ofTravaux;
  ofAll[4] = QStringLiteral("30,50");
  const struct {
    QString idCategorie;
    QStringList months;
  } cases[] = {{QString(), ofAll}, {QString::number(travaux), ofTravaux}};
  for (const auto& c : cases) {
    const TurnoverFigures::Result r =
        TurnoverFigures::compute(Database::shared(), QStringLiteral("2009"), c.idCategorie);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(TurnoverFigures::dataTexts(r.months), c.months) << c.idCategorie.toStdString();
  }
  const TurnoverFigures::Result travauxName =
      TurnoverFigures::compute(Database::shared(), QStringLiteral("2009"), QString::number(travaux));
  EXPECT_EQ(travauxName.categoryName, QStringLiteral("Travaux"));
}
