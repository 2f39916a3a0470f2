/*
 * Checks the cash figures of the statistics: which payment modes count as cash, the cash result of
 * one month, and the balance carried to the start of a month from a configured starting balance.
 * Each test fills the fixture's tables through rows (documents, payments, deposits, outflows) and
 * asks CashResult on the shared database. The helpers return the figure's text and record a
 * failure when it is not ok. Amounts are read as comma decimals, and results come back with two
 * decimals and a comma. Tests that drop a table create it again at the end with the columns the
 * code reads.
 */
#include <gtest/gtest.h>

#include "StatsFixture.h"
#include "core/stats/CashResult.h"

namespace {

using CashResult::Figure;

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

class CashResultTest : public StatsFixture {
 protected:
  QString result(const char* mois, const char* annee) {
    const Figure f =
        CashResult::monthResult(Database::shared(), QString::fromUtf8(mois), QString::fromUtf8(annee));
    EXPECT_TRUE(f.ok()) << f.reason.toStdString();
    return f.text;
  }
  // start is passed by reference because the call may rewrite it; for instance, an empty balance
  // becomes 0,00.
  QString carried(CashResult::StartingBalance& start, const char* mois, const char* annee) {
    const Figure f = CashResult::previousMonthBalance(Database::shared(), start, QString::fromUtf8(mois),
                                                      QString::fromUtf8(annee));
    EXPECT_TRUE(f.ok()) << f.reason.toStdString();
    return f.text;
  }
};

}  // namespace

// A mode counts when, lowercased with è and é turned into e, it exactly equals espece, especes or
// liquide. ESPÈCES becomes especes and counts. A leading or trailing space, ê, ë, a plural of
// liquide or extra words do not count.
TEST(CashMode, CashIsEspeceEspecesOrLiquideOnceLowerCasedWithEAcuteAndGraveReadAsE) {
  const struct {
    const char* mode;
    bool cash;
  } cases[] = {
      {"Espèces", true},   {"ESPÈCES", true},   {"Espéce", true}, {"liquide", true},
      {"Liquide", true},   {"ESPECES", true},   {"espece", true}, {"Espèces ", false},
      {" Espèces", false}, {"Liquides", false}, {"CB", false},    {"Chèque", false},
      {"Espêces", false},  {"Espëce", false},   {"", false},      {"Espèces et chèque", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CashResult::isCashMode(QString::fromUtf8(c.mode)), c.cash) << c.mode;
  }
}

TEST_F(CashResultTest, MonthResultIsCashTakenOnTheDocumentLessOutflows) {
  EXPECT_EQ(result("03", "2009"), QStringLiteral("0,00"));

  rows->outflow(QStringLiteral("2009-03-02"), QStringLiteral("20"), QStringLiteral("Timbres"));
  rows->outflow(QStringLiteral("2009-03-31"), QStringLiteral("5,5"), QStringLiteral("Essence"));
  // Outflows are subtracted: 0 − 20 − 5,5 gives -25,50, shown with two decimals.
  EXPECT_EQ(result("03", "2009"), QStringLiteral("-25,50"));

  const int invoice = rows->document(QStringLiteral("Facture"), 0);  // no category: counts all the same
  const int order = rows->document(QStringLiteral("Bon de commande"), 0);
  rows->payment(invoice, QStringLiteral("2009-03-01"), QStringLiteral("Espèces"), QStringLiteral("100,00"));
  rows->payment(invoice, QStringLiteral("2009-03-15"), QStringLiteral("ESPÈCES"), QStringLiteral("20,10"));
  rows->deposit(order, QStringLiteral("2009-03-20"), QStringLiteral("liquide"), QStringLiteral("5,00"));
  // Not cash, carried from an order, or outside the month: none counts.
  rows->payment(invoice, QStringLiteral("2009-03-16"), QStringLiteral("Espèces "), QStringLiteral("1000,00"));
  rows->payment(invoice, QStringLiteral("2009-03-17"), QStringLiteral("CB"), QStringLiteral("1000,00"));
  rows->deposit(invoice, QStringLiteral("2009-03-20"), QStringLiteral("Espèces"), QStringLiteral("5,00"),
                QStringLiteral("B000012"));
  rows->payment(invoice, QStringLiteral("2009-04-01"), QStringLiteral("Espèces"), QStringLiteral("1000,00"));
  rows->payment(invoice, QStringLiteral("2009-02-28"), QStringLiteral("Espèces"), QStringLiteral("1000,00"));
  rows->payment(invoice, QStringLiteral("2008-03-10"), QStringLiteral("Espèces"), QStringLiteral("1000,00"));
  // A cheque's amount is never read, so an unreadable one does not stop the figure.
  rows->payment(invoice, QStringLiteral("2009-03-18"), QStringLiteral("Chèque"), QStringLiteral("n/a"));

  // 100 + 20,10 in cash on the invoice plus the 5,00 cash deposit on the order give 125,10, and
  // less 25,50 of outflows that is 99,60. The fifth argument of the invoice's deposit marks it as
  // carried, and that deposit is left out.
  EXPECT_EQ(result("03", "2009"), QStringLiteral("99,60"));
  // The month is compared as a number, so '3' matches the same rows as '03'.
  EXPECT_EQ(result("3", "2009"), QStringLiteral("99,60"));
  // What names no month gives no row.
  EXPECT_EQ(result("13", "2009"), QStringLiteral("0,00"));
  // An empty year likewise matches no row and gives zero, not an error.
  EXPECT_EQ(result("03", ""), QStringLiteral("0,00"));
}

TEST_F(CashResultTest, AnUnreadableCashAmountOrARefusedStatementGivesNoFigure) {
  const int invoice = rows->document(QStringLiteral("Facture"), 0);
  rows->payment(invoice, QStringLiteral("2009-03-01"), QStringLiteral("Espèces"), QStringLiteral("cent"));
  Figure f = CashResult::monthResult(Database::shared(), QStringLiteral("03"), QStringLiteral("2009"));
  // A cash amount that cannot be read stops the figure as NotComputable, and the reason quotes the
  // text.
  EXPECT_EQ(f.status, Figure::Status::NotComputable);
  EXPECT_TRUE(f.reason.contains(QStringLiteral("cent")));

  db->exec(QStringLiteral("DROP TABLE sorties_espece"));
  // The unreadable payment lies outside this month, so this refusal comes from the dropped outflow
  // table alone. A refused statement leaves the text empty and names the table.
  f = CashResult::monthResult(Database::shared(), QStringLiteral("04"), QStringLiteral("2009"));
  EXPECT_EQ(f.status, Figure::Status::Refused);
  EXPECT_TRUE(f.reason.contains(QStringLiteral("sorties_espece"))) << f.reason.toStdString();
  EXPECT_TRUE(f.text.isEmpty());
  db->exec(
      QStringLiteral("CREATE TABLE sorties_espece (id_sortie INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                     "date_sortie DATE NOT NULL, montant_sortie VARCHAR(64) NOT NULL DEFAULT '', "
                     "justificatif_sortie TEXT NOT NULL DEFAULT '') ENGINE=InnoDB"));
}

TEST_F(CashResultTest, TheBalanceIsCarriedForwardFromTheEndOfTheStartMonth) {
  const int invoice = rows->document(QStringLiteral("Facture"), 0);
  // May 2009 (the start month): +5000, already in the balance; June: +30,25; July: -10;
  // December: +0,005 twice; March 2010: +1000; April 2010: +5000.
  rows->payment(invoice, QStringLiteral("2009-06-10"), QStringLiteral("Espèces"), QStringLiteral("30,25"));
  rows->outflow(QStringLiteral("2009-07-01"), QStringLiteral("10"), QStringLiteral("Timbres"));
  rows->payment(invoice, QStringLiteral("2009-12-31"), QStringLiteral("Espèces"), QStringLiteral("0,005"));
  rows->payment(invoice, QStringLiteral("2009-12-01"), QStringLiteral("liquide"), QStringLiteral("0,005"));
  rows->payment(invoice, QStringLiteral("2010-03-31"), QStringLiteral("Espèces"), QStringLiteral("1000"));
  rows->payment(invoice, QStringLiteral("2010-04-01"), QStringLiteral("Espèces"), QStringLiteral("5000"));
  rows->payment(invoice, QStringLiteral("2009-05-31"), QStringLiteral("Espèces"), QStringLiteral("5000"));

  const QString bad = CashResult::kBadlyConfigured;
  const struct {
    const char* mois;
    const char* annee;
    QString expected;
  } cases[] = {
      {"03", "2008", bad},                        // before the start month
      {"04", "2009", bad},                        //
      {"05", "2009", bad},                        // the start month itself
      {"06", "2009", QStringLiteral("150,00")},   // the month after: the starting balance as stored
      {"07", "2009", QStringLiteral("180,25")},   // + June
      {"08", "2009", QStringLiteral("170,25")},   // + July
      {"01", "2010", QStringLiteral("170,26")},   // + December, looking back across the year
      {"05", "2010", QStringLiteral("6170,26")},  // a year later: + March and April 2010
  };
  // The balance asked for a month is the one at the end of the month before: the stored start plus
  // each whole month after the start month up to it. Months at or before the start month get
  // kBadlyConfigured. The two 0,005 cash payments add up to 0,01 in the figure, giving 170,25 +
  // 0,01 = 170,26. start is rebuilt on each pass because the call may change it.
  for (const auto& c : cases) {
    CashResult::StartingBalance start{QStringLiteral("150,00"), QStringLiteral("05"), QStringLiteral("2009")};
    EXPECT_EQ(carried(start, c.mois, c.annee), c.expected) << c.mois << "/" << c.annee;
  }

  // A start in 03/2010 lies after every month of 2009.
  for (const char* mois : {"01", "06", "12"}) {
    CashResult::StartingBalance later{QStringLiteral("10,00"), QStringLiteral("03"), QStringLiteral("2010")};
    EXPECT_EQ(carried(later, mois, "2009"), bad) << mois;
  }
}

TEST_F(CashResultTest, ADateWithADay0CountsInItsMonthAndAMonth0InJanuary) {
  const int invoice = rows->document(QStringLiteral("Facture"), 0);
  // Each row is cash and in a month of its own, so that each month's result names its rows.
  rows->payment(invoice, QStringLiteral("2009-05-00"), QStringLiteral("Espèces"), QStringLiteral("10,00"));
  rows->deposit(invoice, QStringLiteral("2009-05-00"), QStringLiteral("liquide"), QStringLiteral("5,00"));
  rows->outflow(QStringLiteral("2009-05-00"), QStringLiteral("2,5"), QStringLiteral("Timbres"));
  rows->payment(invoice, QStringLiteral("2009-06-00"), QStringLiteral("Espèces"), QStringLiteral("1,00"));
  rows->payment(invoice, QStringLiteral("2010-00-00"), QStringLiteral("Espèces"), QStringLiteral("100,00"));
  rows->outflow(QStringLiteral("2010-01-00"), QStringLiteral("3"), QStringLiteral("Essence"));
  // Day 00 still counts in its month, and month 00 counts in the first month of its year. A date
  // that is all zeros falls in none of the months checked.
  rows->payment(invoice, QStringLiteral("0000-00-00"), QStringLiteral("Espèces"), QStringLiteral("1000,00"));

  const struct {
    const char* mois;
    const char* annee;
    const char* expected;
  } months[] = {
      {"04", "2009", "0,00"}, {"05", "2009", "12,50"}, {"06", "2009", "1,00"},
      {"12", "2009", "0,00"}, {"01", "2010", "97,00"}, {"02", "2010", "0,00"},
  };
  // For 05: 10 + 5 − 2,5 = 12,50. For 01/2010: the month-00 payment of 100 less 3 = 97,00. 12/2009
  // stays 0,00, so month 00 is not read as the month before.
  for (const auto& m : months) {
    EXPECT_EQ(result(m.mois, m.annee), QString::fromUtf8(m.expected)) << m.mois << "/" << m.annee;
  }

  // Carried from the end of April 2009: May, June, then January 2010.
  const struct {
    const char* mois;
    const char* annee;
    const char* expected;
  } balances[] = {{"06", "2009", "12,50"}, {"07", "2009", "13,50"}, {"02", "2010", "110,50"}};
  // From a 0,00 start, the end of 05 gives 12,50, adding 06's 1,00 gives 13,50, and adding
  // 01/2010's 97,00 gives 110,50.
  for (const auto& b : balances) {
    CashResult::StartingBalance start{QStringLiteral("0,00"), QStringLiteral("04"), QStringLiteral("2009")};
    EXPECT_EQ(carried(start, b.mois, b.annee), QString::fromUtf8(b.expected)) << b.mois << "/" << b.annee;
  }
}

TEST_F(CashResultTest, WithoutAStartMonthOrYearTheBalanceIsNotConfigured) {
  db->exec(QStringLiteral("DROP TABLE versement"));  // no table is read
  // Without a start month or a start year the answer is kNotConfigured with an ok status, reached
  // without reading the payment table.
  for (const auto& [mois, annee] : {std::pair{"", "2009"}, std::pair{"05", ""}, std::pair{"", ""}}) {
    CashResult::StartingBalance start{QString(), QString::fromUtf8(mois), QString::fromUtf8(annee)};
    EXPECT_EQ(carried(start, "06", "2009"), CashResult::kNotConfigured);
    EXPECT_EQ(start.depart, QStringLiteral("0,00"));  // an empty balance becomes 0,00
  }
  db->exec(QStringLiteral(
      "CREATE TABLE versement (id_versement INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "id_facture INT NOT NULL DEFAULT 0, date_versement DATE NOT NULL, "
      "mode_paiement VARCHAR(255) NOT NULL DEFAULT '', montant VARCHAR(64) NOT NULL DEFAULT '') "
      "ENGINE=InnoDB"));
}

TEST_F(CashResultTest, AnEmptyOrUnformattedStartingBalanceAndAnUnreadableStartMonth) {
  const int invoice = rows->document(QStringLiteral("Facture"), 0);
  rows->payment(invoice, QStringLiteral("2009-06-10"), QStringLiteral("Espèces"), QStringLiteral("12,5"));

  CashResult::StartingBalance empty{QString(), QStringLiteral("05"), QStringLiteral("2009")};
  // An empty start counts as 0,00, so the balance is the following month's 12,5 alone, shown as
  // 12,50.
  EXPECT_EQ(carried(empty, "07", "2009"), QStringLiteral("12,50"));
  EXPECT_EQ(empty.depart, QStringLiteral("0,00"));

  CashResult::StartingBalance plain{QStringLiteral("150"), QStringLiteral("05"), QStringLiteral("2009")};
  // The month right after the start gives the stored text unchanged and unformatted. Once a month
  // is added the result is formatted: 150 + 12,5 = 162,50.
  EXPECT_EQ(carried(plain, "06", "2009"), QStringLiteral("150"));
  EXPECT_EQ(carried(plain, "07", "2009"), QStringLiteral("162,50"));

  // A start month that is no month of the year can never be reached: no figure.
  for (const char* mois : {"13", "0", "mai"}) {
    CashResult::StartingBalance start{QStringLiteral("150,00"), QString::fromUtf8(mois),
                                      QStringLiteral("2009")};
    const Figure f = CashResult::previousMonthBalance(Database::shared(), start, QStringLiteral("07"),
                                                      QStringLiteral("2010"));
    // A start month that cannot be read gives NotComputable, not the badly-configured text.
    EXPECT_EQ(f.status, Figure::Status::NotComputable) << mois;
  }
}
