/*
 * Checks the month dashboard: how texts are escaped into the page, the exact bytes of a full month
 * page, and the cases with no categories, day-00 dates, unreadable amounts, a refused statement
 * and writing the page to a file. The page holds a table with one row per day, one column per
 * category, then the day's total, cash, outflows and their justifications. A totals row follows,
 * then a small table with the previous balance, the month's cash result and the new balance.
 * Expected pages are joined with CR LF, encoded as Windows-1252 and compared as bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "StatsFixture.h"
#include "core/Windows1252.h"
#include "core/stats/DashboardPage.h"

namespace {

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

// The fixed head that starts every page, one entry per line.
const char* const kHead[] = {
    "<html><head><style>",
    "body,td { font-family: Arial; font-size:11px; color:black; }",
    " .tableau { border-style:solid; border-width:1px; border-color:black; border-collapse:collapse; }",
    ".td_tableau { border-style:solid; border-width:1px; border-color:black; border-collapse:collapse; }",
    "</style></head>",
    "<body bgcolor=#D4D0C8>",
};

// A plain centred cell, as used for category figures, cash, outflows and justifications.
QString cell(const QString& text) {
  return QStringLiteral("<td class=td_tableau align=center>") + text + QStringLiteral("</td>");
}

// The figures of one day row: one cell per category, then total, cash, outflows, justifications.
struct Day {
  QStringList categories;
  QString total, cash, outflows, justifications;
};

// The day-number cell and the total cell carry their own background colours. Cells follow in the
// order categories, total, cash, outflows, justifications, each on its own line.
QStringList dayRow(int day, const Day& d) {
  QStringList lines{
      QStringLiteral("<tr>"),
      QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>%1</b></td>").arg(day)};
  for (const QString& c : d.categories) lines << cell(c);
  lines << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>") + d.total +
               QStringLiteral("</b></td>")
        << cell(d.cash) << cell(d.outflows) << cell(d.justifications) << QStringLiteral("</tr>");
  return lines;
}

class DashboardPageTest : public StatsFixture {
 protected:
  // Records a failure when the page is refused, and returns the bytes, which are empty in that
  // case.
  QByteArray page(CashResult::StartingBalance& start, const char* mois, const char* annee) {
    const DashboardPage::Result r =
        DashboardPage::build(Database::shared(), start, QString::fromUtf8(mois), QString::fromUtf8(annee));
    EXPECT_TRUE(r.ok()) << r.refusal.toStdString();
    return r.page;
  }
  // Counts the cells that carry the day column's background. The header J. and the totals cell T=
  // carry it too, so 2 is taken off, and a month with no day rows gives 0.
  static int dayRows(const QByteArray& page) {
    return int(page.count("<td class=td_tableau align=center bgcolor=#FFCC25><b>")) -
           2;  // less "J." and "T="
  }
};

}  // namespace

TEST(DashboardEscaping, MarkupSignsAndCharactersWithoutAWindows1252ByteBecomeReferences) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"Pièces & main d'œuvre", "Pièces &amp; main d'œuvre"},
      {"<b>gras</b>", "&lt;b&gt;gras&lt;/b&gt;"},
      {"\"guillemets\" €", "\"guillemets\" €"},
      {"flèche → ici", "flèche &#8594; ici"},
      {"\xF0\x9F\x98\x80", "&#128512;"},
      {"", ""},
  };
  // Only &, < and > become entities. Quotes, apostrophes and characters that Windows-1252 holds,
  // such as € and œ, stay as they are. Any other character becomes one decimal numeric reference,
  // and the raw-byte case expects a single reference for the whole character.
  for (const auto& c : cases) {
    EXPECT_EQ(DashboardPage::escaped(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
  }
}

TEST_F(DashboardPageTest, TheMonthPageByteForByte) {
  const int pieces = rows->category(QStringLiteral("Pièces <détachées>"));
  const int main = rows->category(QStringLiteral("Main d'œuvre & co"));
  const int deleted = rows->category(QStringLiteral("Supprimée"));
  // The category is deleted after being created, so the documents made with it point at an id that
  // has no category row.
  db->exec(QStringLiteral("DELETE FROM categorie WHERE id_categorie = ?"), {deleted});

  const int invoice = rows->document(QStringLiteral("Facture"), pieces);
  rows->payment(invoice, QStringLiteral("2008-02-01"), QStringLiteral("Espèces"), QStringLiteral("100,00"));
  rows->deposit(invoice, QStringLiteral("2008-02-01"), QStringLiteral("Chèque"), QStringLiteral("50,00"));
  rows->payment(invoice, QStringLiteral("2008-03-01"), QStringLiteral("Espèces"), QStringLiteral("1000,00"));
  rows->payment(invoice, QStringLiteral("2008-01-31"), QStringLiteral("Espèces"), QStringLiteral("40,00"));
  // The order's deposit counts on its day; carried to the invoice made from it, it does not again.
  const int order = rows->document(QStringLiteral("Bon de commande"), main);
  rows->deposit(order, QStringLiteral("2008-02-29"), QStringLiteral("liquide"), QStringLiteral("20,5"));
  const int fromOrder = rows->document(QStringLiteral("Facture"), main);
  // The fifth argument marks this deposit as carried from the order, so day 15 shows nothing.
  rows->deposit(fromOrder, QStringLiteral("2008-02-15"), QStringLiteral("Espèces"), QStringLiteral("20,50"),
                QStringLiteral("B000002"));
  // Documents of a deleted category or of none are left out of the table, not of the cash result.
  const int orphan = rows->document(QStringLiteral("Facture"), deleted);
  rows->payment(orphan, QStringLiteral("2008-02-10"), QStringLiteral("Espèces"), QStringLiteral("7"));
  const int uncategorised = rows->document(QStringLiteral("Facture"), 0);
  rows->payment(uncategorised, QStringLiteral("2008-02-10"), QStringLiteral("CB"), QStringLiteral("3"));
  rows->outflow(QStringLiteral("2008-02-10"), QStringLiteral("10"), QStringLiteral("Timbres"));
  rows->outflow(QStringLiteral("2008-02-10"), QStringLiteral("5,5"),
                QStringLiteral("Essence <super> → plein"));

  CashResult::StartingBalance start{QStringLiteral("100,00"), QStringLiteral("12"), QStringLiteral("2007")};
  // A start month just before the year of the page makes January the only month carried into the
  // previous balance.
  const QByteArray built = page(start, "02", "2008");

  QStringList lines;
  for (const char* l : kHead) lines << QString::fromUtf8(l);
  // Category columns are not in creation order: the category created second is listed first. Their
  // names are escaped in the header.
  lines << QStringLiteral("<b>Tableau de bord de Février 2008:</b><br><br>")
        << QStringLiteral("<table width=100% cellspacing=0 cellpadding=1 border=0 class=tableau>")
        << QStringLiteral("<tr>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>J.</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Main d'œuvre &amp; co</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Pièces &lt;détachées&gt;</b></td>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>Total journée</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>dont especes</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>sorties especes</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>justificatif sorties</b></td>")
        << QStringLiteral("</tr>");
  const QString zero = QStringLiteral("0,00");
  // Day 1: the cash payment of 100 and the cheque deposit of 50 give 150 in total, 100 of it in
  // cash. Day 10: the deleted category's 7 and the uncategorised card payment of 3 appear nowhere,
  // while the two outflows add to 15,50 and their justifications are joined with ' - ' in the
  // order entered, escaped. Day 29: the order's cash deposit of 20,5 under its category.
  const std::map<int, Day> busy = {
      {1, {{zero, QStringLiteral("150,00")}, QStringLiteral("150,00"), QStringLiteral("100,00"), zero, {}}},
      {10,
       {{zero, zero},
        zero,
        zero,
        QStringLiteral("15,50"),
        QStringLiteral("Timbres - Essence &lt;super&gt; &#8594; plein")}},
      {29, {{QStringLiteral("20,50"), zero}, QStringLiteral("20,50"), QStringLiteral("20,50"), zero, {}}},
  };
  // The month asked has 29 days. Each day without figures still gets a row of zeros and an empty
  // justification.
  for (int d = 1; d <= 29; ++d) {
    const auto it = busy.find(d);
    lines << dayRow(d, it != busy.end() ? it->second : Day{{zero, zero}, zero, zero, zero, {}});
  }
  // The totals row has one cell per category (20,50 and 150,00), then the month's total 170,50,
  // the cash 120,50 = 100 + 20,5 without the deleted category's 7, and the outflows 15,50. It has
  // no justification cell.
  lines << QStringLiteral("<tr>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#FFCC25><b>T=</b></td>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>20,50</b></td>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>150,00</b></td>")
        << QStringLiteral("<td class=td_tableau align=center bgcolor=#8AAAD9><b>170,50</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>120,50</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>15,50</b></td>") << QStringLiteral("</tr>")
        << QStringLiteral("</table><br><div align=center>")
        << QStringLiteral("<table cellspacing=0 cellpadding=1 border=0 class=tableau><tr>")
        << QStringLiteral("<td class=td_tableau align=center><b>Solde caisse du mois précédent</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Résultat caisse pour ce mois</b></td>")
        << QStringLiteral("<td class=td_tableau align=center><b>Solde caisse</b></td></tr>")
        // January's 40 carried onto 100; February: 100 + 20,5 + 7 in cash, less 15,5.
        << QStringLiteral("<tr><td class=td_tableau align=center>140,00</td>")
        << QStringLiteral("<td class=td_tableau align=center>112,00</td>")
        << QStringLiteral("<td class=td_tableau align=center>252,00</td></tr></table>")
        << QStringLiteral("</body></html>");
  const QByteArray expected =
      *Windows1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  EXPECT_EQ(built, expected);

  // The bytes themselves: Windows-1252 letters, CR LF line ends.
  EXPECT_TRUE(built.contains("<b>Tableau de bord de F\xE9vrier 2008:</b><br><br>\r\n<table"));
  EXPECT_TRUE(
      built.contains("<b>Main d'\x9C"
                     "uvre &amp; co</b></td>\r\n"));
  EXPECT_TRUE(
      built.endsWith("<td class=td_tableau align=center>252,00</td></tr></table>\r\n</body></html>\r\n"));
  EXPECT_FALSE(built.contains("\n\n"));
  EXPECT_EQ(built.count("\n"), built.count("\r\n"));
}

TEST_F(DashboardPageTest, OneRowPerDayOfTheMonth) {
  const struct {
    const char* mois;
    const char* annee;
    int rows;
  } cases[] = {
      {"02", "2008", 29}, {"02", "2009", 28}, {"02", "2000", 29}, {"02", "1900", 28}, {"04", "2009", 30},
      {"03", "2009", 31}, {"12", "2009", 31}, {"02", "", 0},      {"", "2009", 0},
  };
  // The counts follow the Gregorian leap rule: 2000 is a leap year and 1900 is not. An empty month
  // or year still gives an ok page, with no day rows.
  CashResult::StartingBalance none;
  for (const auto& c : cases) {
    const QByteArray p = page(none, c.mois, c.annee);
    EXPECT_EQ(dayRows(p), c.rows) << c.mois << "/" << c.annee;
  }
  // A month of no name leaves the title without one.
  EXPECT_TRUE(page(none, "", "2009").contains("<b>Tableau de bord de  2009:</b>"));
}

TEST_F(DashboardPageTest, WithoutCategoriesOnlyTheDayColumnsRemainAndTheOutflowsAreListed) {
  // With no category only the day and total columns remain. The uncategorised payment stays out of
  // the day's total and cash, while the outflow of 10 and its justification are still shown.
  const int invoice = rows->document(QStringLiteral("Facture"), 0);
  rows->payment(invoice, QStringLiteral("2009-03-05"), QStringLiteral("Espèces"), QStringLiteral("100"));
  rows->outflow(QStringLiteral("2009-03-05"), QStringLiteral("10"), QStringLiteral("Timbres"));
  CashResult::StartingBalance none;
  const QByteArray p = page(none, "03", "2009");
  EXPECT_TRUE(
      p.contains("<td class=td_tableau align=center bgcolor=#FFCC25><b>J.</b></td>\r\n"
                 "<td class=td_tableau align=center bgcolor=#8AAAD9><b>Total journ\xE9"
                 "e</b></td>\r\n"));
  EXPECT_TRUE(
      p.contains("<td class=td_tableau align=center bgcolor=#FFCC25><b>5</b></td>\r\n"
                 "<td class=td_tableau align=center bgcolor=#8AAAD9><b>0,00</b></td>\r\n"
                 "<td class=td_tableau align=center>0,00</td>\r\n"
                 "<td class=td_tableau align=center>10,00</td>\r\n"
                 "<td class=td_tableau align=center>Timbres</td>\r\n"));
  // Not configured: the previous balance is a text, and the balance the month's result.
  EXPECT_TRUE(
      p.contains("<tr><td class=td_tableau align=center>solde caisse n/c</td>\r\n"
                 "<td class=td_tableau align=center>90,00</td>\r\n"
                 "<td class=td_tableau align=center>90,00</td></tr></table>\r\n"));
  // Building the page also rewrites the empty start balance to 0,00.
  EXPECT_EQ(none.depart, QStringLiteral("0,00"));

  CashResult::StartingBalance sameMonth{QStringLiteral("50,00"), QStringLiteral("03"),
                                        QStringLiteral("2009")};
  // A start month equal to the page's month gives the badly-configured text in place of the
  // previous balance, while the result and balance cells do not change.
  EXPECT_TRUE(page(sameMonth, "03", "2009")
                  .contains("<tr><td class=td_tableau align=center>mois/ann\xE9"
                            "e d\xE9"
                            "part caisse mal configur\xE9"
                            "es</td>\r\n"
                            "<td class=td_tableau align=center>90,00</td>\r\n"
                            "<td class=td_tableau align=center>90,00</td></tr></table>\r\n"));
}

TEST_F(DashboardPageTest, ADateWithADay0IsShownOnTheFirstAsTheMonthsResultCountsIt) {
  const int invoice = rows->document(QStringLiteral("Facture"), rows->category(QStringLiteral("A")));
  rows->payment(invoice, QStringLiteral("2009-05-00"), QStringLiteral("Espèces"), QStringLiteral("10,00"));
  rows->payment(invoice, QStringLiteral("2009-05-04"), QStringLiteral("Espèces"), QStringLiteral("1,00"));
  rows->deposit(invoice, QStringLiteral("2009-06-00"), QStringLiteral("liquide"), QStringLiteral("5,00"));
  rows->outflow(QStringLiteral("2009-06-00"), QStringLiteral("2,5"), QStringLiteral("Timbres"));
  rows->payment(invoice, QStringLiteral("2010-00-00"), QStringLiteral("Espèces"), QStringLiteral("100,00"));
  rows->outflow(QStringLiteral("2010-01-00"), QStringLiteral("3"), QStringLiteral("Essence"));

  // Every row is cash of a listed category: the totals' cash less their outflows is the result.
  const struct {
    const char* mois;
    const char* annee;
    // Each Day gives one category cell, then the total, cash, outflows and justification of the
    // day-1 row, where rows dated day 00 are shown. In May the payment of day 4 adds 1,00 to the
    // month's cash, making 11,00, but not to day 1.
    Day first;
    const char* cash;
    const char* outflows;
    const char* result;
  } months[] = {
      {"05", "2009", {{"10,00"}, "10,00", "10,00", "0,00", ""}, "11,00", "0,00", "11,00"},
      {"06", "2009", {{"5,00"}, "5,00", "5,00", "2,50", "Timbres"}, "5,00", "2,50", "2,50"},
      {"01", "2010", {{"100,00"}, "100,00", "100,00", "3,00", "Essence"}, "100,00", "3,00", "97,00"},
  };
  for (const auto& m : months) {
    CashResult::StartingBalance none;
    const QByteArray p = page(none, m.mois, m.annee);
    // True when the given lines appear one after another in the page, encoded and CR LF ended as
    // the page is.
    const auto has = [&p](const QStringList& lines) {
      return p.contains(*Windows1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    };
    EXPECT_TRUE(has(dayRow(1, m.first))) << m.mois << "/" << m.annee;
    // The cash and outflow totals must be the last two cells of the totals row, right before the
    // day table closes.
    EXPECT_TRUE(has({QStringLiteral("<td class=td_tableau align=center><b>") + QString::fromUtf8(m.cash) +
                         QStringLiteral("</b></td>"),
                     QStringLiteral("<td class=td_tableau align=center><b>") + QString::fromUtf8(m.outflows) +
                         QStringLiteral("</b></td>"),
                     QStringLiteral("</tr>"), QStringLiteral("</table><br><div align=center>")}))
        << m.mois << "/" << m.annee;
    // With no configured start, the result cell follows the n/c text: 10 + 1 = 11,00, 5 − 2,5 =
    // 2,50 and 100 − 3 = 97,00.
    EXPECT_TRUE(has({QStringLiteral("<tr><td class=td_tableau align=center>solde caisse n/c</td>"),
                     cell(QString::fromUtf8(m.result))}))
        << m.mois << "/" << m.annee;
  }
}

TEST_F(DashboardPageTest, AFigureThatCannotBeComputedLeavesItsCellAndTheBalanceEmpty) {
  const int invoice = rows->document(QStringLiteral("Facture"), rows->category(QStringLiteral("A")));
  rows->payment(invoice, QStringLiteral("2009-03-05"), QStringLiteral("Espèces"), QStringLiteral("cent"));
  rows->payment(invoice, QStringLiteral("2009-03-05"), QStringLiteral("Espèces"), QStringLiteral("12"));
  CashResult::StartingBalance start{QStringLiteral("50,00"), QStringLiteral("01"), QStringLiteral("2009")};
  // The previous balance is still given as 50,00, since nothing moves in the month between. page()
  // still expects an ok build.
  const QByteArray p = page(start, "03", "2009");
  // The unreadable amount is left out of the day; the month's result cannot be given.
  EXPECT_TRUE(
      p.contains("<td class=td_tableau align=center bgcolor=#FFCC25><b>5</b></td>\r\n"
                 "<td class=td_tableau align=center>12,00</td>\r\n"));
  // The result and balance cells are left empty, while the previous balance keeps its value.
  EXPECT_TRUE(
      p.contains("<tr><td class=td_tableau align=center>50,00</td>\r\n"
                 "<td class=td_tableau align=center></td>\r\n"
                 "<td class=td_tableau align=center></td></tr></table>\r\n"));
}

TEST_F(DashboardPageTest, ARefusedStatementGivesNoPage) {
  // Dropping the deposit table makes a statement fail, so no page is built and the refusal names
  // the table. The table is created again afterwards.
  db->exec(QStringLiteral("DROP TABLE acompte"));
  CashResult::StartingBalance none;
  const DashboardPage::Result r =
      DashboardPage::build(Database::shared(), none, QStringLiteral("03"), QStringLiteral("2009"));
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.refusal.contains(QStringLiteral("acompte"))) << r.refusal.toStdString();
  EXPECT_TRUE(r.page.isEmpty());
  db->exec(QStringLiteral(
      "CREATE TABLE acompte (id_acompte INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "id_facture INT NOT NULL DEFAULT 0, date_acompte DATE NOT NULL, "
      "mode_paiement VARCHAR(255) NOT NULL DEFAULT '', montant VARCHAR(64) NOT NULL DEFAULT '', "
      "provenance VARCHAR(64) NOT NULL DEFAULT '') ENGINE=InnoDB"));
}

TEST(DashboardFile, ThePageReplacesTheFileAndAMissingFolderIsReported) {
  // The temporary folder and the file in it are removed at the end of the test.
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/result.html");
  QString error;
  // The first, longer content is written so that the second write shows the file is replaced and
  // truncated, not overwritten in place.
  ASSERT_TRUE(DashboardPage::write(path, QByteArray("ancienne page, plus longue\r\n"), &error));
  ASSERT_TRUE(DashboardPage::write(path, QByteArray("<html>\xE9\r\n"), &error));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bytes come back exactly as given, with no re-encoding and no change to line ends.
  EXPECT_EQ(f.readAll(), QByteArray("<html>\xE9\r\n"));
  // The html subfolder does not exist and is not created, so write fails and sets the error.
  EXPECT_FALSE(
      DashboardPage::write(dir.path() + QStringLiteral("/html/result.html"), QByteArray("x"), &error));
  EXPECT_FALSE(error.isEmpty());
}
