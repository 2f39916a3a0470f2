/*
 * Tests Months name and code lookups, then StartingBalance. The choices offered in the year and
 * month pickers come from today's date and the stored year. The entry shown comes from the stored
 * values, falling back to today where they are empty. check refuses an entry with the first
 * failing message or converts it to its stored form, and save writes the configuration row and
 * reports a WriteResult. The save tests run against a fresh database, whose configuration row the
 * fixture reads back through one joined text.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/Months.h"
#include "core/StartingBalance.h"

using StartingBalance::Entry;
using StartingBalance::Stored;

// Lookups match exactly. There is no accent folding ("Fevrier"), letter case matters ("mars"), a
// code must have two digits ("3" gives nothing), and codes outside 01–12 give nothing.
TEST(Months, NamesAndCodesCompareExactly) {
  ASSERT_EQ(Months::all().size(), 12u);
  EXPECT_EQ(Months::nameOf(QStringLiteral("03")), QStringLiteral("Mars"));
  EXPECT_EQ(Months::nameOf(QStringLiteral("08")), QStringLiteral("Août"));
  EXPECT_EQ(Months::codeOf(QStringLiteral("Décembre")), QStringLiteral("12"));
  EXPECT_EQ(Months::codeOf(QStringLiteral("Fevrier")), QString());
  EXPECT_EQ(Months::codeOf(QStringLiteral("mars")), QString());
  EXPECT_EQ(Months::nameOf(QStringLiteral("3")), QString());
  EXPECT_EQ(Months::nameOf(QStringLiteral("13")), QString());
  EXPECT_EQ(Months::nameOf(QString()), QString());
}

// The list holds an empty choice, then the year before, the current year and the year after. A
// stored year outside those three is appended last, and one inside them is not repeated. From
// 01/01/2027 with 2030 stored, the list is 2026, 2027, 2028, 2030.
TEST(StartingBalanceEntries, TheYearsAroundTodayThenAStoredYearOutsideThem) {
  const QDate day(2026, 12, 13);
  EXPECT_EQ(StartingBalance::yearEntries(day, QString()), (QStringList{"", "2025", "2026", "2027"}));
  EXPECT_EQ(StartingBalance::yearEntries(day, QStringLiteral("2027")),
            (QStringList{"", "2025", "2026", "2027"}));
  EXPECT_EQ(StartingBalance::yearEntries(day, QStringLiteral("2019")),
            (QStringList{"", "2025", "2026", "2027", "2019"}));
  EXPECT_EQ(StartingBalance::yearEntries(QDate(2027, 1, 1), QStringLiteral("2030")),
            (QStringList{"", "2026", "2027", "2028", "2030"}));
  // Thirteen month choices: an empty one followed by the twelve names in calendar order.
  const QStringList months = StartingBalance::monthEntries();
  ASSERT_EQ(months.size(), 13);
  EXPECT_EQ(months.front(), QString());
  EXPECT_EQ(months[1], QStringLiteral("Janvier"));
  EXPECT_EQ(months[12], QStringLiteral("Décembre"));
}

// An empty stored balance shows as 0,00, and an empty month or year takes today's: Décembre and
// 2026 for 13/12/2026. A stored "3" is not empty, so there is no fallback, and since it matches no
// code the month is shown empty.
TEST(StartingBalanceEntries, ShowsTheValuesInForceOrTodaysMonthAndYear) {
  struct Case {
    Stored inForce;
    Entry shown;
  };
  const Case cases[] = {
      {{"", "", ""}, {"0,00", "Décembre", "2026"}},
      {{"1250,00", "03", "2019"}, {"1250,00", "Mars", "2019"}},
      {{"-150,50", "3", "2026"}, {"-150,50", "", "2026"}},  // not a code: no month
      {{"", "12", ""}, {"0,00", "Décembre", "2026"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inForce.solde_caisse_depart.toStdString() + "/" +
                 c.inForce.solde_caisse_mois.toStdString());
    const Entry e = StartingBalance::shown(c.inForce, QDate(2026, 12, 13));
    EXPECT_EQ(e.balance, c.shown.balance);
    EXPECT_EQ(e.month, c.shown.month);
    EXPECT_EQ(e.year, c.shown.year);
  }
}

// The order of the checks shows in these cases. A balance that is only a space gets the "valid
// balance" message, not "indicate a balance", so emptiness is judged before any trimming. An empty
// month is reported before a bad year, and dots and inner spaces make a balance invalid.
TEST(StartingBalanceCheck, TheFirstFailingCheckGivesItsMessage) {
  struct Case {
    Entry entry;
    const char* refusal;
  };
  const Case cases[] = {
      {{"", "", ""}, "Merci d'indiquer un solde de départ"},
      {{"", "Mars", "2026"}, "Merci d'indiquer un solde de départ"},
      {{"1250.50", "", ""}, "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {{"abc", "Mars", "2026"}, "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {{" ", "Mars", "2026"}, "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {{"1 250", "Mars", "2026"}, "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {{"1250", "", ""}, "Merci d'indiquer un mois"},
      {{"1250", "", "20a6"}, "Merci d'indiquer un mois"},
      {{"1250", "Mars", ""}, "Merci d'indiquer une année"},
      {{"1250", "Mars", "20a6"}, "Merci d'indiquer une année valide (chiffres uniquement)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.balance.toStdString() + "/" + c.entry.month.toStdString() + "/" +
                 c.entry.year.toStdString());
    const StartingBalance::Checked checked = StartingBalance::check(c.entry);
    EXPECT_FALSE(checked.accepted());
    EXPECT_EQ(checked.refusal, QString::fromUtf8(c.refusal));
  }
}

// Accepted balances are trimmed and written with a comma and two decimals (2,675 gives 2,68), and
// month names become two-digit codes.
TEST(StartingBalanceCheck, AnAcceptedEntryGivesTheStoredForms) {
  struct Case {
    Entry entry;
    Stored stored;
  };
  const Case cases[] = {
      {{"1250", "Mars", "2026"}, {"1250,00", "03", "2026"}},
      {{"0", "Janvier", "2025"}, {"0,00", "01", "2025"}},
      {{"-150,5", "Décembre", "2019"}, {"-150,50", "12", "2019"}},
      {{"2,675", "Août", "2027"}, {"2,68", "08", "2027"}},
      {{" 12 ", "Mai", "2026"}, {"12,00", "05", "2026"}},
      // A text that is none of the twelve names passes and gives an empty code.
      {{"10", "Mois 13", "2026"}, {"10,00", "", "2026"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.balance.toStdString() + "/" + c.entry.month.toStdString());
    const StartingBalance::Checked checked = StartingBalance::check(c.entry);
    ASSERT_TRUE(checked.accepted()) << checked.refusal.toStdString();
    EXPECT_EQ(checked.values.solde_caisse_depart, c.stored.solde_caisse_depart);
    EXPECT_EQ(checked.values.solde_caisse_mois, c.stored.solde_caisse_mois);
    EXPECT_EQ(checked.values.solde_caisse_annee, c.stored.solde_caisse_annee);
  }
}

namespace {

// Opens a fresh shared database per test. stored() joins the balance, month, year and currency
// columns with '|'.
class StartingBalanceStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
  }
  void TearDown() override { Database::shared().close(); }
  QString stored() {
    // CONCAT_WS skips NULL values but keeps empty strings. The "10,00||2026" expected below
    // therefore shows that an empty month is written as an empty string.
    return db->scalar(
        QStringLiteral("SELECT CONCAT_WS('|', solde_caisse_depart, solde_caisse_mois, "
                       "solde_caisse_annee, devise) FROM configuration"));
  }
  TestDatabase* db = nullptr;
};

}  // namespace

TEST_F(StartingBalanceStoreTest, WritesTheThreeColumnsOfTheConfigurationRow) {
  // A fresh database starts at 0,00, 01, 2026, EUR. The currency column is never touched by save.
  ASSERT_EQ(stored(), QStringLiteral("0,00|01|2026|EUR"));
  EXPECT_TRUE(StartingBalance::save(Database::shared(), {"-150,50", "12", "2019"}).done());
  EXPECT_EQ(stored(), QStringLiteral("-150,50|12|2019|EUR"));
  // The same values again are written again.
  EXPECT_TRUE(StartingBalance::save(Database::shared(), {"-150,50", "12", "2019"}).done());
  // Saving the same values a second time still reports done, so success does not depend on the row
  // actually changing.
  EXPECT_TRUE(StartingBalance::save(Database::shared(), {"10,00", "", "2026"}).done());
  EXPECT_EQ(stored(), QStringLiteral("10,00||2026|EUR"));
}

TEST_F(StartingBalanceStoreTest, ARefusedOrMissingRowIsNoSuccess) {
  // A trigger makes any update of configuration fail with SQLSTATE 45000 and a message. It is
  // dropped straight after the save call.
  db->exec(
      QStringLiteral("CREATE TRIGGER refuse_configuration BEFORE UPDATE ON configuration FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'configuration verrouillée'"));
  const WriteResult refused = StartingBalance::save(Database::shared(), {"1,00", "02", "2026"});
  db->exec(QStringLiteral("DROP TRIGGER refuse_configuration"));
  // save reports Refused with the server's message, and the stored row is unchanged.
  EXPECT_EQ(refused.status, WriteResult::Status::Refused);
  EXPECT_TRUE(refused.error.contains(QStringLiteral("configuration verrouillée")))
      << refused.error.toStdString();
  EXPECT_EQ(stored(), QStringLiteral("0,00|01|2026|EUR"));

  // With no configuration row at all, save reports Missing rather than success.
  db->exec(QStringLiteral("DELETE FROM configuration"));
  EXPECT_EQ(StartingBalance::save(Database::shared(), {"1,00", "02", "2026"}).status,
            WriteResult::Status::Missing);
}
