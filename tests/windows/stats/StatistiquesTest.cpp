/*
 * Checks Statistiques::ca, which sums the year's payments and deposits by month, for all
 * categories or for one, and draws them as a line and bar chart. SetUp spreads money over months,
 * categories and years so that each sum in the tests traces back to its rows. ChartRecorder
 * captures the drawing calls as text, compared whole against expectedCalls, while the last test
 * draws for real and inspects pixels. An unreadable amount gives a Picture that is not ok, with no
 * image and no call drawn; a statement the database rejects sets its refused flag.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "ChartRecorder.h"
#include "StatsRows.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/stats/Statistiques.h"

namespace {

// Twelve monthly figures, 0,00 by default, with the given 1-based months replaced: {{3, "50,00"}}
// sets index 2.
QStringList months(std::initializer_list<std::pair<int, const char*>> figures) {
  QStringList texts(12, QStringLiteral("0,00"));
  for (const auto& [month, text] : figures) texts[month - 1] = QString::fromUtf8(text);
  return texts;
}

class StatistiquesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form<Form1>();  // connected, its configuration read
    rows = std::make_unique<StatsRows>(*db);
    travaux = rows->category(QStringLiteral("Travaux"));
    const int entretien = rows->category(QStringLiteral("Entretien"));
    const int order = rows->document(QStringLiteral("Bon de commande"), travaux);
    const int invoice = rows->document(QStringLiteral("Facture"), travaux);
    const int other = rows->document(QStringLiteral("Facture"), entretien);
    const int uncategorised = rows->document(QStringLiteral("Facture"), 0);
    // The 2009 sums for all categories are: January 100,00 + 0,5 = 100,50; March 50,00 from the
    // order's deposit; June 7,25 + 10 = 17,25, the uncategorised document included; December 25,5
    // shown as 25,50. The two 999,00 payments fall in 2008 and 2010 and count nowhere, and the
    // payment mode makes no difference.
    rows->payment(invoice, QStringLiteral("2009-01-15"), QStringLiteral("CB"), QStringLiteral("100,00"));
    rows->payment(invoice, QStringLiteral("2009-01-20"), QStringLiteral("Espèces"), QStringLiteral("0,5"));
    // The order's deposit counts once, in its month; carried to the invoice it does not again.
    rows->deposit(order, QStringLiteral("2009-03-01"), QStringLiteral("Chèque"), QStringLiteral("50,00"));
    rows->deposit(invoice, QStringLiteral("2009-04-20"), QStringLiteral("Chèque"), QStringLiteral("50,00"),
                  QStringLiteral("B000001"));
    rows->payment(invoice, QStringLiteral("2009-12-31"), QStringLiteral("Virement"), QStringLiteral("25,5"));
    rows->payment(invoice, QStringLiteral("2010-01-01"), QStringLiteral("Virement"),
                  QStringLiteral("999,00"));
    rows->payment(invoice, QStringLiteral("2008-12-31"), QStringLiteral("Virement"),
                  QStringLiteral("999,00"));
    rows->payment(other, QStringLiteral("2009-06-10"), QStringLiteral("liquide"), QStringLiteral("7,25"));
    rows->deposit(uncategorised, QStringLiteral("2009-06-11"), QStringLiteral("Chèque"),
                  QStringLiteral("10"));
  }

  // The full sequence of 14 calls a chart makes, in order; the line and bar layers receive the
  // same figures, joined with |.
  QStringList expectedCalls(const QString& title, const QStringList& data) {
    const QString figures = data.join(QStringLiteral(" | "));
    return {
        QStringLiteral("XYChart(835, 315, #FFCC25, #000000, 1)"),
        QStringLiteral("addTitle(") + title + QStringLiteral(", arialbd.ttf, 11)"),
        QStringLiteral("yAxis.setTitle(Chiffre d'affaire (en Euros))"),
        QStringLiteral("xAxis.setTitle(Mois)"),
        QStringLiteral("setPlotArea(50, 20, 765, 255, #FFF5D3, -1, -1, #C0C0C0, -1)"),
        QStringLiteral("addLineLayer()"),
        QStringLiteral("addBarLayer()"),
        QStringLiteral("line.addDataSet([") + figures + QStringLiteral("], #122699, Peak)"),
        QStringLiteral("line.dataSet.setDataSymbol(101, 4)"),
        QStringLiteral("bar.addDataSet([") + figures + QStringLiteral("], #8A4C0C, Peak)"),
        QStringLiteral("bar.dataSet.setDataSymbol(102, 4)"),
        QStringLiteral("xAxis.setLabels([Janv. | Fév. | Mars | Avril | Mai | Juin | Juill. | Août | Sept. | "
                       "Oct. | Nov. | Déc.])"),
        QStringLiteral("line.setDataLabelFormat({value|2})"),
        QStringLiteral("makePicture()")};
  }

  std::unique_ptr<StatsRows> rows;
  int travaux = 0;
};

}  // namespace

TEST_F(StatistiquesTest, AllCategoriesChartsEveryPaymentAndDepositOfTheYearWhateverItsMode) {
  ChartRecorder recorder;
  // An empty category id means all categories.
  const Statistiques::Picture picture = Statistiques().ca(QStringLiteral("2009"), QString());
  ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
  EXPECT_EQ(picture.image.size(), QSize(835, 315));
  EXPECT_EQ(recorder.calls,
            expectedCalls(
                QStringLiteral("Chiffre d'affaire par mois pour l'année 2009 (Toutes catégories confondues)"),
                months({{1, "100,50"}, {3, "50,00"}, {6, "17,25"}, {12, "25,50"}})));
}

TEST_F(StatistiquesTest, OneCategoryChartsItsDocumentsOnlyUnderItsName) {
  ChartRecorder recorder;
  // For Travaux alone, only the order and the invoice count, giving January, March and December;
  // June's money belongs to Entretien and to no category.
  ASSERT_TRUE(Statistiques().ca(QStringLiteral("2009"), QString::number(travaux)).ok());
  EXPECT_EQ(recorder.calls,
            expectedCalls(QStringLiteral("Chiffre d'affaire par mois pour l'année 2009 (Travaux)"),
                          months({{1, "100,50"}, {3, "50,00"}, {12, "25,50"}})));
  EXPECT_EQ(recorder.data(QStringLiteral("bar")), recorder.data(QStringLiteral("line")));

  // An id that names no category: empty brackets, nothing counted.
  recorder.clear();
  ASSERT_TRUE(Statistiques().ca(QStringLiteral("2009"), QStringLiteral("999")).ok());
  EXPECT_EQ(recorder.calls,
            expectedCalls(QStringLiteral("Chiffre d'affaire par mois pour l'année 2009 ()"), months({})));

  // A year without money still gives the whole chart.
  recorder.clear();
  ASSERT_TRUE(Statistiques().ca(QStringLiteral("2011"), QString()).ok());
  EXPECT_EQ(recorder.data(QStringLiteral("line")), months({}));
  // 14 calls is the whole sequence of expectedCalls, so nothing is skipped for an empty year.
  EXPECT_EQ(recorder.calls.size(), 14);
}

// An amount that cannot be read as a number stops the chart before any call is drawn, and the
// error quotes the amount; refused stays false because the database accepted the statement.
TEST_F(StatistiquesTest, AnUnreadableAmountOrARefusedStatementMakesNoChart) {
  ChartRecorder recorder;
  rows->payment(rows->document(QStringLiteral("Facture"), 0), QStringLiteral("2009-05-05"),
                QStringLiteral("CB"), QStringLiteral("douze"));
  Statistiques::Picture picture = Statistiques().ca(QStringLiteral("2009"), QString());
  EXPECT_FALSE(picture.ok());
  EXPECT_FALSE(picture.refused);
  EXPECT_TRUE(picture.error.contains(QStringLiteral("douze")));
  EXPECT_TRUE(picture.image.isNull());
  EXPECT_TRUE(recorder.calls.isEmpty());

  // With the table renamed, the database rejects the statement: refused is set and the error names
  // the table.
  db->exec(QStringLiteral("RENAME TABLE versement TO versement_cache"));
  picture = Statistiques().ca(QStringLiteral("2009"), QString());
  EXPECT_TRUE(picture.refused);
  EXPECT_TRUE(picture.error.contains(QStringLiteral("versement"))) << picture.error.toStdString();
  db->exec(QStringLiteral("RENAME TABLE versement_cache TO versement"));
}

// Without a recorder the chart is drawn for real. The colours checked are those passed to XYChart
// and setPlotArea, and the scanned rectangle, x 50 to 814 and y 20 to 274, is the plot area set by
// setPlotArea(50, 20, 765, 255).
TEST_F(StatistiquesTest, TheChartIsDrawnWithQtChartsInto835By315Pixels) {
  const Statistiques::Picture picture = Statistiques().ca(QStringLiteral("2009"), QString());
  ASSERT_TRUE(picture.ok());
  const QImage& image = picture.image;
  ASSERT_EQ(image.size(), QSize(835, 315));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0xFF, 0xCC, 0x25));  // the chart's background
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));           // its edge
  bool plotArea = false;
  bool bars = false;
  for (int y = 20; y < 275; ++y) {
    for (int x = 50; x < 815; ++x) {
      plotArea = plotArea || image.pixelColor(x, y) == QColor(0xFF, 0xF5, 0xD3);
      bars = bars || image.pixelColor(x, y) == QColor(0x8A, 0x4C, 0x0C);
    }
  }
  EXPECT_TRUE(plotArea);
  EXPECT_TRUE(bars);
  // Setting BREVIX_KEEP_CHART to a path keeps the drawn chart there as a PNG, to be looked at by
  // eye.
  if (qEnvironmentVariableIsSet("BREVIX_KEEP_CHART"))
    image.save(qEnvironmentVariable("BREVIX_KEEP_CHART"), "PNG");
}
