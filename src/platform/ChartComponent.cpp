/*
 * Implements the chart component on Qt Charts. QtXYChart, QtLayer, QtDataSet and QtAxis only
 * record the calls made on them. makePicture then builds a QChart from that state in an off-screen
 * scene and paints it into an image. The image's background, plot fill and edge, title, value
 * labels and raised frame are painted by hand around the scene's rendering. create hands out the
 * factory that install last set, or else this Qt version.
 */
#include "platform/ChartComponent.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/NumberText.h"

namespace Chart {
namespace {

// The symbol numbers that QtApi hands out and makePicture compares against; any other number draws
// no markers.
constexpr int kSquareSymbol = 1;
constexpr int kDiamondSymbol = 2;

QColor colour(int rgb) {
  // Forces full opacity onto a 0xRRGGBB number: 0x336699 becomes the opaque 0xFF336699. Callers
  // test for -1 before calling.
  return QColor::fromRgb(QRgb(0xFF000000u | unsigned(rgb)));
}

// The Qt Charts drawing: the calls are gathered, and the chart is built and rendered off
// screen when its picture is asked for.
class QtDataSet : public DataSet {
 public:
  QtDataSet(const QStringList& data, int colour, QString name) : colour_(colour), name_(std::move(name)) {
    for (const QString& d : data) values_.push_back(NumberText::valueOr0(d));
  }
  void setDataSymbol(int symbol, int size) override {
    symbol_ = symbol;
    symbolSize_ = size;
  }

  std::vector<double> values_;
  int colour_;
  QString name_;
  int symbol_ = 0;
  int symbolSize_ = 0;
};

class QtLayer : public Layer {
 public:
  explicit QtLayer(bool bars) : bars_(bars) {}
  DataSet& addDataSet(const QStringList& data, int colour, const QString& name) override {
    dataSets_.push_back(std::make_unique<QtDataSet>(data, colour, name));
    return *dataSets_.back();
  }
  void setDataLabelFormat(const QString& format) override {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\{value\\|(\\d+)\\}$")).match(format);
    // Only the exact form "{value|N}" turns the labels on, with N decimals: "{value|2}" gives 2,
    // while "{value}" or an empty text turns them off.
    labelDecimals_ = m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
  }

  bool bars_;
  std::vector<std::unique_ptr<QtDataSet>> dataSets_;
  std::optional<int> labelDecimals_;
};

class QtAxis : public Axis {
 public:
  void setTitle(const QString& title) override { title_ = title; }
  void setLabels(const QStringList& labels) override { labels_ = labels; }

  QString title_;
  QStringList labels_;
};

class QtXYChart : public XYChart {
 public:
  QtXYChart(int width, int height, int bg, int edge, int raised)
      : width_(width), height_(height), bg_(bg), edge_(edge), raised_(raised != 0) {}

  void addTitle(const QString& text, const QString& font, int size) override {
    title_ = text;
    // The component's Arial files are drawn with the metric-compatible Liberation Sans.
    titleFont_ = QFont(QStringLiteral("Liberation Sans"));
    // Bold when the font text contains "bd" in any case. The size is scaled by 4/3 with integer
    // division: 10 gives 13, and 12 gives 16.
    titleFont_.setBold(font.contains(QLatin1String("bd"), Qt::CaseInsensitive));
    titleFont_.setPixelSize(size * 4 / 3);
  }
  Axis& yAxis() override { return y_; }
  Axis& xAxis() override { return x_; }
  void setPlotArea(int x, int y, int width, int height, int bg, int altBg, int edge, int hGrid,
                   int vGrid) override {
    plotArea_ = QRectF(x, y, width, height);
    plotBg_ = bg;
    (void)altBg;
    plotEdge_ = edge;
    hGrid_ = hGrid;
    vGrid_ = vGrid;
  }
  Layer& addLineLayer() override { return addLayer(false); }
  Layer& addBarLayer() override { return addLayer(true); }
  QImage makePicture() override;

 private:
  Layer& addLayer(bool bars) {
    layers_.push_back(std::make_unique<QtLayer>(bars));
    return *layers_.back();
  }

  int width_;
  int height_;
  int bg_;
  int edge_;
  bool raised_;
  QString title_;
  QFont titleFont_;
  QtAxis x_;
  QtAxis y_;
  QRectF plotArea_;
  int plotBg_ = -1;
  int plotEdge_ = -1;
  int hGrid_ = -1;
  int vGrid_ = -1;
  std::vector<std::unique_ptr<QtLayer>> layers_;
};

QImage QtXYChart::makePicture() {
  QGraphicsScene scene;
  // Once added, the scene owns the chart, and the chart owns its axes and series. All of them go
  // when the scene leaves scope, so nothing here is deleted by hand.
  auto* chart = new QChart;
  scene.addItem(chart);
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setGeometry(QRectF(0, 0, width_, height_));
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->setBackgroundRoundness(0);
  // The background, the plot area's background and the title are drawn here around the chart:
  // Qt Charts leaves them out of place once the plot area is fixed.
  chart->setBackgroundVisible(false);
  chart->setPlotAreaBackgroundVisible(false);
  chart->legend()->hide();

  QFont axisFont(QStringLiteral("Liberation Sans"));
  axisFont.setPixelSize(11);
  auto* x = new QBarCategoryAxis;
  x->append(x_.labels_);
  x->setTitleText(x_.title_);
  x->setGridLineVisible(vGrid_ != -1);
  if (vGrid_ != -1) x->setGridLineColor(colour(vGrid_));
  auto* y = new QValueAxis;
  y->setTitleText(y_.title_);
  y->setGridLineVisible(hGrid_ != -1);
  if (hGrid_ != -1) y->setGridLineColor(colour(hGrid_));
  for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y)}) {
    axis->setLabelsFont(axisFont);
    axis->setTitleFont(axisFont);
  }
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);

  double low = 0;
  double high = 0;
  for (const auto& layer : layers_) {
    for (const auto& set : layer->dataSets_) {
      for (const double v : set->values_) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
  }
  // The range always includes 0. Values from 3 to 7 give 0 to 7. All-zero values give 0 to 1, so
  // the axis never collapses.
  y->setRange(low, high > low ? high : low + 1);
  y->applyNiceNumbers();
  // Amounts with a decimal comma; whole numbers once the scale is wide enough.
  chart->setLocale(QLocale(QLocale::French, QLocale::France));
  chart->setLocalizeNumbers(true);
  // The format is chosen after applyNiceNumbers has widened the range: a span of 5 or more shows
  // whole numbers, a narrower one two decimals.
  y->setLabelFormat(y->max() - y->min() >= 5 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));

  auto attach = [&](QAbstractSeries* series) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  };
  // The first layer added is drawn on top: series are added from the last layer to the first.
  std::vector<std::pair<QLineSeries*, const QtLayer*>> labelled;
  for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
    // A bar layer's sets share one QBarSeries, so their bars stand side by side under each label.
    if ((*layer)->bars_) {
      auto* bars = new QBarSeries;
      for (const auto& set : (*layer)->dataSets_) {
        auto* barSet = new QBarSet(set->name_);
        for (const double v : set->values_) *barSet << v;
        barSet->setColor(colour(set->colour_));
        barSet->setBorderColor(colour(set->colour_));
        bars->append(barSet);
      }
      attach(bars);
    }
    for (const auto& set : (*layer)->dataSets_) {
      if (!(*layer)->bars_) {
        auto* line = new QLineSeries;
        // Point i sits at x = i, the position of the i-th category label, so lines line up with
        // bars over the same labels.
        for (size_t i = 0; i < set->values_.size(); ++i) line->append(double(i), set->values_[i]);
        line->setPen(QPen(colour(set->colour_), 2));
        attach(line);
        // Only line layers get value labels; the series is kept so that its points can be mapped
        // once the layout is done.
        if ((*layer)->labelDecimals_) labelled.emplace_back(line, layer->get());
      }
      // Markers are a separate scatter series over the same points, for bar and line sets alike,
      // at twice the given symbol size.
      if (set->symbol_ == kSquareSymbol || set->symbol_ == kDiamondSymbol) {
        auto* symbols = new QScatterSeries;
        for (size_t i = 0; i < set->values_.size(); ++i) symbols->append(double(i), set->values_[i]);
        symbols->setMarkerShape(set->symbol_ == kSquareSymbol ? QScatterSeries::MarkerShapeRectangle
                                                              : QScatterSeries::MarkerShapeRotatedRectangle);
        symbols->setMarkerSize(set->symbolSize_ * 2);
        symbols->setColor(colour(set->colour_));
        symbols->setBorderColor(colour(set->colour_));
        attach(symbols);
      }
    }
  }

  if (!plotArea_.isEmpty()) chart->setPlotArea(plotArea_);
  // The chart lays itself out on its posted layout requests.
  QCoreApplication::sendPostedEvents();

  // Painting order matters: first the background and plot fill, then the scene over them with its
  // own backgrounds hidden, then the title, labels and edge on top.
  QImage image(width_, height_, QImage::Format_RGB32);
  image.fill(colour(bg_));
  QPainter painter(&image);
  // Read after the posted layout, so this is the final plot rectangle, whether fixed or computed.
  const QRectF plot = chart->plotArea();
  if (plotBg_ != -1) painter.fillRect(plot, colour(plotBg_));
  if (plotEdge_ != -1) {
    painter.setPen(colour(plotEdge_));
    painter.drawRect(plot);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, width_, height_), QRectF(0, 0, width_, height_));

  painter.setPen(Qt::black);
  painter.setFont(titleFont_);
  // The title is centred in the band above the plot, which is at least 18 pixels tall.
  painter.drawText(QRectF(0, 0, width_, std::max(plot.top(), 18.0)), Qt::AlignHCenter | Qt::AlignVCenter,
                   title_);

  // The value labels, above their points.
  QFont labelFont(QStringLiteral("Liberation Sans"));
  labelFont.setPixelSize(10);
  painter.setFont(labelFont);
  for (const auto& [line, layer] : labelled) {
    painter.setPen(line->pen().color());
    for (const QPointF& point : line->points()) {
      // Chart coordinates match image pixels, since the chart sits at 0,0 with the image's size
      // and no margins. Each label is an 80 by 14 box centred on x, ending 4 pixels above the
      // point.
      const QPointF at = chart->mapToPosition(point, line);
      painter.drawText(QRectF(at.x() - 40, at.y() - 18, 80, 14), Qt::AlignCenter,
                       NumberText::fixed(point.y(), *layer->labelDecimals_));
    }
  }

  // The edge, raised: lit from the top left.
  painter.setRenderHint(QPainter::Antialiasing, false);
  if (edge_ != -1) {
    painter.setPen(colour(edge_));
    painter.drawRect(0, 0, width_ - 1, height_ - 1);
  }
  // Light lines run along the top and left inside the edge, and dark lines along the bottom and
  // right, at 150% lighter or darker than the background.
  if (raised_) {
    painter.setPen(colour(bg_).lighter(150));
    painter.drawLine(1, 1, width_ - 3, 1);
    painter.drawLine(1, 1, 1, height_ - 3);
    painter.setPen(colour(bg_).darker(150));
    painter.drawLine(1, height_ - 2, width_ - 2, height_ - 2);
    painter.drawLine(width_ - 2, 1, width_ - 2, height_ - 2);
  }
  painter.end();
  return image;
}

class QtApi : public Api {
 public:
  std::unique_ptr<Chart::XYChart> XYChart(int width, int height, int bg, int edge, int raised) override {
    return std::make_unique<QtXYChart>(width, height, bg, edge, raised);
  }
  int SquareSymbol() const override { return kSquareSymbol; }
  int DiamondSymbol() const override { return kDiamondSymbol; }
};

// A function-local static exists before the first call to create or install.
std::function<std::unique_ptr<Api>()>& installed() {
  static std::function<std::unique_ptr<Api>()> factory;
  return factory;
}

}  // namespace

std::unique_ptr<Api> create() {
  // An empty function makes this test false again, restoring the Qt version.
  if (installed()) return installed()();
  return std::make_unique<QtApi>();
}

void install(std::function<std::unique_ptr<Api>()> factory) {
  installed() = std::move(factory);
}

}  // namespace Chart
