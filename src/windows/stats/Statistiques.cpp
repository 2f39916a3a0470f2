/*
 * Draws a year's turnover: it asks TurnoverFigures for the monthly amounts over the main window's
 * connection, then plots the same data twice, as a line layer over a bar layer, on an 835 x 315
 * chart. On failure it returns no image, and the error and refused flag pass through unchanged.
 */
#include "windows/stats/Statistiques.h"

#include "core/stats/TurnoverFigures.h"
#include "platform/ChartComponent.h"
#include "platform/MainWindow.h"

Statistiques::Picture Statistiques::ca(const QString& annee, const QString& id_categorie) {
  // A charting component is created for each call and released on return.
  const std::unique_ptr<Chart::Api> api = Chart::create();
  MainWindow& main = MainWindow::get();
  const TurnoverFigures::Result figures = TurnoverFigures::compute(main.cnx, annee, id_categorie);
  // Nothing is drawn when the figures fail.
  if (!figures.ok()) return {{}, figures.error, figures.refused};
  const QStringList data = TurnoverFigures::dataTexts(figures.months);

  const std::unique_ptr<Chart::XYChart> chart = api->XYChart(835, 315, 0xFFCC25, 0, 1);
  chart->addTitle(TurnoverFigures::title(annee, figures.categoryName), QStringLiteral("arialbd.ttf"), 11);
  chart->yAxis().setTitle(TurnoverFigures::verticalAxisTitle(main.devise_details));
  chart->xAxis().setTitle(QStringLiteral("Mois"));
  // The plot area starts at (50, 20) and is 765 x 255, which leaves 835 - 50 - 765 = 20 on the
  // right and 315 - 20 - 255 = 40 below for the month labels.
  chart->setPlotArea(50, 20, 765, 255, 0xFFF5D3, -1, -1, 0xC0C0C0, -1);
  Chart::Layer& line = chart->addLineLayer();
  Chart::Layer& bars = chart->addBarLayer();
  line.addDataSet(data, 0x122699, QStringLiteral("Peak")).setDataSymbol(api->SquareSymbol(), 4);
  bars.addDataSet(data, 0x8A4C0C, QStringLiteral("Peak")).setDataSymbol(api->DiamondSymbol(), 4);
  chart->xAxis().setLabels(TurnoverFigures::monthLabels());
  // Values are labelled on the line layer only.
  line.setDataLabelFormat(QStringLiteral("{value|2}"));
  return {chart->makePicture(), {}, false};
}
