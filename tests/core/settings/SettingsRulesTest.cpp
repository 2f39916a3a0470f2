/*
 * Checks the rules that turn typed settings into stored configuration columns, then the read and
 * update of the configuration table against a real database. The rule tests call SettingsRules
 * only and compare its columns as name=value strings, so one assertion checks both order and
 * values. The ConfigurationRow tests open a fresh database as the shared connection before each
 * test and close it afterwards. They change the table with plain SQL to reach the empty, missing
 * and refused cases.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/Database.h"
#include "core/settings/ConfigurationRow.h"
#include "core/settings/SettingsRules.h"

namespace {

// Column names are byte strings read as Latin-1, and values are appended as they are.
QStringList columnTexts(const ConfigurationRow::Columns& columns) {
  QStringList texts;
  for (const ConfigurationRow::Column& c : columns) texts << QString::fromLatin1(c.name) + u'=' + c.value;
  return texts;
}

}  // namespace

TEST(SettingsRules, RatesAreCommaNumbersWithNothingAround) {
  // Accepted text is stored with ',' in place of '.' and keeps its sign as typed, so '+2' stays
  // '+2'. A bare sign or separator, any space, a second separator, digit grouping or an exponent
  // is refused.
  struct Case {
    const char* typed;
    bool accepted;
    const char* stored;
    double value;
  } cases[] = {
      {"6.55957", true, "6,55957", 6.55957},
      {"6,55957", true, "6,55957", 6.55957},
      {"5.5", true, "5,5", 5.5},
      {"19,6", true, "19,6", 19.6},
      {"0", true, "0", 0},
      {"-1", true, "-1", -1},
      {"+2", true, "+2", 2},
      {",5", true, ",5", 0.5},
      {"5,", true, "5,", 5},
      {"", false, "", 0},
      {"abc", false, "", 0},
      {"1.2.3", false, "", 0},
      {"1,2,3", false, "", 0},
      {" 5,5", false, "", 0},
      {"5,5 ", false, "", 0},
      {"1 000", false, "", 0},
      {"1e3", false, "", 0},
      {"-", false, "", 0},
      {",", false, "", 0},
  };
  // SCOPED_TRACE tags each failure with the typed text. The ASSERT stops the whole test at the
  // first wrong acceptance, so a missing value is never dereferenced.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto rate = SettingsRules::typedRate(QString::fromUtf8(c.typed));
    ASSERT_EQ(rate.has_value(), c.accepted);
    if (!rate) continue;
    EXPECT_EQ(rate->stored, QString::fromUtf8(c.stored));
    EXPECT_DOUBLE_EQ(rate->value, c.value);
  }
}

TEST(SettingsRules, HeaderStoresTheDefaultLogoAndTheFooterOnOneLine) {
  SettingsRules::HeaderTexts texts;
  texts.lines = {QStringLiteral("Ma Société"), QStringLiteral("l'adresse"), QString(), QStringLiteral("Tél."),
                 QStringLiteral("SIRET")};
  texts.encartDevis = QStringLiteral("DEVIS");
  texts.encartBdc = QStringLiteral("BDC");
  texts.encartFacture = QStringLiteral("FACTURE");
  texts.encartAvoir = QString();
  texts.pageBottom = QStringLiteral("Ligne 1\nLigne 2\r\nLigne 3");
  // With no logo typed, the default is the given folder plus /Images/Logo.bmp. Columns come in a
  // fixed order: logo, the five header lines, the four boxes, then the footer. Blank texts are
  // kept as empty values, and each \n or \r\n of the footer becomes one space.
  const SettingsRules::HeaderChange empty = SettingsRules::headerChange(texts, QStringLiteral("/opt/brevix"));
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.logo, QStringLiteral("/opt/brevix/Images/Logo.bmp"));
  EXPECT_EQ(
      columnTexts(empty.columns),
      (QStringList{"logo=/opt/brevix/Images/Logo.bmp", "ligne1_entete=Ma Société", "ligne2_entete=l'adresse",
                   "ligne3_entete=", "ligne4_entete=Tél.", "ligne5_entete=SIRET", "encart_devis=DEVIS",
                   "encart_bdc=BDC", "encart_facture=FACTURE",
                   "encart_avoir=", "texte_baspage=Ligne 1 Ligne 2 Ligne 3"}));

  // A typed path keeps its "\" for the main window and is stored with "/".
  texts.logo = QStringLiteral("C:\\Images\\logo.bmp");
  const SettingsRules::HeaderChange typed = SettingsRules::headerChange(texts, QStringLiteral("/opt/brevix"));
  EXPECT_EQ(typed.logo, QStringLiteral("C:\\Images\\logo.bmp"));
  // columns.front() is the logo column, the first in the order above.
  EXPECT_EQ(typed.columns.front().value, QStringLiteral("C:/Images/logo.bmp"));
}

TEST(SettingsRules, CurrencyExampleAndRateCheck) {
  // The example line joins the raw texts without converting them. '6.5' keeps its dot, and empty
  // currencies leave two spaces and a trailing one.
  EXPECT_EQ(
      SettingsRules::exampleLine(QStringLiteral("EUR"), QStringLiteral("6,55957"), QStringLiteral("FRF")),
      QStringLiteral("1 EUR = 6,55957 FRF"));
  EXPECT_EQ(SettingsRules::exampleLine(QString(), QStringLiteral("6.5"), QString()),
            QStringLiteral("1  = 6.5 "));

  // An accepted rate comes back both as a double and as its comma text in the last column.
  const SettingsRules::CurrencyChange ok = SettingsRules::currencyChange(
      {QStringLiteral("EUR"), QStringLiteral("Euros"), QStringLiteral("FRF"), QStringLiteral("6.55957")});
  EXPECT_TRUE(ok.ok());
  EXPECT_DOUBLE_EQ(ok.tauxConversion, 6.55957);
  EXPECT_EQ(columnTexts(ok.columns), (QStringList{"devise=EUR", "devise_details=Euros", "autre_devise=FRF",
                                                  "taux_conversion=6,55957"}));

  // An empty rate is refused just like a word, with the same message and no columns to write.
  for (const char* bad : {"", "six"}) {
    const SettingsRules::CurrencyChange refused =
        SettingsRules::currencyChange({QString(), QString(), QString(), QString::fromUtf8(bad)});
    EXPECT_EQ(refused.problem,
              QStringLiteral("Merci de saisir une valeur numérique dans le champ 'taux de conversion'"));
    EXPECT_TRUE(refused.columns.empty());
  }
}

TEST(SettingsRules, VatRatesAreCheckedInOrderAndKeptInOrder) {
  // Equal rates are allowed and each keeps its place. As with the conversion rate, '.' becomes ','
  // in storage.
  const SettingsRules::VatChange ok = SettingsRules::vatChange(
      {QStringLiteral("19.6"), QStringLiteral("5.5"), QStringLiteral("0"), QStringLiteral("5,5")});
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.rates, (std::array<double, 4>{19.6, 5.5, 0, 5.5}));
  EXPECT_EQ(columnTexts(ok.columns),
            (QStringList{"TauxTVA1=19,6", "TauxTVA2=5,5", "TauxTVA3=0", "TauxTVA4=5,5"}));

  struct Case {
    std::array<QString, 4> rates;
    int reported;
  } cases[] = {
      {{"", "5,5", "2,1", "10"}, 1},
      {{"20", "", "abc", "10"}, 2},
      {{"20", "10", "x", ""}, 3},
      {{"20", "10", "5,5", "2,1%"}, 4},
  };
  // Only the first bad field is reported, counted from 1. The second case has faults in fields 2
  // and 3 and names 2, and '2,1%' fails because of its percent sign.
  for (const Case& c : cases) {
    const SettingsRules::VatChange refused = SettingsRules::vatChange(c.rates);
    EXPECT_EQ(refused.problem,
              QStringLiteral("Merci de saisir une valeur numérique dans le champ 'taux de TVA N°%1'")
                  .arg(c.reported));
    EXPECT_TRUE(refused.columns.empty());
  }
}

TEST(SettingsRules, PathsAreStoredWithSlashes) {
  EXPECT_EQ(SettingsRules::storedPath(QStringLiteral("C:\\Outils\\calc.exe")),
            QStringLiteral("C:/Outils/calc.exe"));
  EXPECT_EQ(SettingsRules::storedPath(QStringLiteral("/usr/bin/galculator")),
            QStringLiteral("/usr/bin/galculator"));
  EXPECT_EQ(SettingsRules::storedPath(QString()), QString());
}

class ConfigurationRowTest : public testing::Test {
 protected:
  // Each test starts on a fresh database opened as the shared connection. TearDown closes it so
  // that the next SetUp opens its own.
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
  }
  void TearDown() override { Database::shared().close(); }

  TestDatabase* db = nullptr;
};

TEST_F(ConfigurationRowTest, ReadsTheAskedColumnsOfTheLastRow) {
  // In the fresh database the configuration row holds 'EUR' and '5,5' in these columns. A column
  // that was not asked for reads as empty, not as an error.
  const ConfigurationRow::Reading first = ConfigurationRow::read(Database::shared(), {"devise", "TauxTVA3"});
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value("devise"), QStringLiteral("EUR"));
  EXPECT_EQ(first.value("TauxTVA3"), QStringLiteral("5,5"));
  EXPECT_EQ(first.value("autre_devise"), QString());  // not asked for

  db->exec(QStringLiteral("INSERT INTO configuration (id_configuration, devise) VALUES (2, 'CHF')"));
  // Once a row with id 2 is inserted, read returns its values instead of those of row 1.
  EXPECT_EQ(ConfigurationRow::read(Database::shared(), {"devise"}).value("devise"), QStringLiteral("CHF"));

  db->exec(QStringLiteral("DELETE FROM configuration"));
  // An empty table is no error: the reading is ok and every value is empty.
  const ConfigurationRow::Reading none = ConfigurationRow::read(Database::shared(), {"devise"});
  EXPECT_TRUE(none.ok());
  EXPECT_EQ(none.value("devise"), QString());

  db->exec(QStringLiteral("RENAME TABLE configuration TO configuration_hidden"));
  // Hiding the table makes the statement fail. It is renamed back straight after the read, so the
  // schema is whole again before the checks, and the error must name the table.
  const ConfigurationRow::Reading refused = ConfigurationRow::read(Database::shared(), {"devise"});
  db->exec(QStringLiteral("RENAME TABLE configuration_hidden TO configuration"));
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.error.contains(QStringLiteral("configuration"))) << refused.error.toStdString();
}

TEST_F(ConfigurationRowTest, UpdatesRowOneAndSaysWhatWentWrong) {
  // Row 2 exists so the test can show that update writes row 1 only, while read would return row
  // 2.
  db->exec(QStringLiteral("INSERT INTO configuration (id_configuration, devise) VALUES (2, 'CHF')"));
  const ConfigurationRow::Columns columns{{"devise", QStringLiteral("l'€")}, {"politesse", QString()}};
  ConfigurationRow::Written written = ConfigurationRow::update(Database::shared(), columns);
  EXPECT_TRUE(written.ok()) << written.error.toStdString();
  // The apostrophe and the euro sign come back intact.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT devise FROM configuration WHERE id_configuration = 1")),
            QStringLiteral("l'€"));
  // LENGTH gives 0 only for an empty string, so an empty QString is stored as '' and not as NULL.
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT LENGTH(politesse) FROM configuration WHERE id_configuration = 1")),
      QStringLiteral("0"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT devise FROM configuration WHERE id_configuration = 2")),
            QStringLiteral("CHF"));

  // The same values again: nothing changes, the row is still found.
  EXPECT_TRUE(ConfigurationRow::update(Database::shared(), columns).ok());

  // A value the column cannot hold: the driver's words, nothing written.
  written = ConfigurationRow::update(Database::shared(), {{"devise", QString(300, u'x')}});
  // ok() is false and the error holds the driver's text, while row 1 keeps the value written
  // earlier.
  EXPECT_FALSE(written.ok());
  EXPECT_FALSE(written.error.isEmpty());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT devise FROM configuration WHERE id_configuration = 1")),
            QStringLiteral("l'€"));

  db->exec(QStringLiteral("DELETE FROM configuration WHERE id_configuration = 1"));
  // With row 1 gone there is no error text, yet rowMissing is set and ok() is false. So ok() needs
  // both a statement without error and a row that was found.
  written = ConfigurationRow::update(Database::shared(), columns);
  EXPECT_TRUE(written.error.isEmpty());
  EXPECT_TRUE(written.rowMissing);
  EXPECT_FALSE(written.ok());
}
