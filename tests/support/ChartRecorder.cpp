/*
 * Stands in for the charting component with objects that turn each call into a line of text in the
 * recorder's calls list instead of drawing. The installed factory makes a RecordingApi, whose
 * XYChart() makes a RecordingChart. That chart hands out two named axes and creates layers, and
 * each layer creates data sets. Each object prefixes its lines with its own name, so
 * "xAxis.setTitle(...)" and "line.setDataLabelFormat(...)" stay apart. All of them write into the
 * same list by reference, so the recorder must outlive every chart made through it.
 */
#include "ChartRecorder.h"

namespace {

QString colour(int c) {
  // Gives a six-digit upper-case hex colour: 0x122699 becomes "#122699" and 255 becomes "#0000FF",
  // while -1 is kept as "-1".
  return c == -1 ? QStringLiteral("-1") : QStringLiteral("#%1").arg(c, 6, 16, QLatin1Char('0')).toUpper();
}

class RecordingDataSet : public Chart::DataSet {
 public:
  RecordingDataSet(QStringList& calls, QString owner) : calls_(calls), owner_(std::move(owner)) {}
  void setDataSymbol(int symbol, int size) override {
    calls_ << QStringLiteral("%1.dataSet.setDataSymbol(%2, %3)").arg(owner_).arg(symbol).arg(size);
  }

 private:
  QStringList& calls_;
  QString owner_;
};

class RecordingLayer : public Chart::Layer {
 public:
  RecordingLayer(QStringList& calls, QString name) : calls_(calls), name_(std::move(name)) {}
  Chart::DataSet& addDataSet(const QStringList& data, int c, const QString& name) override {
    calls_ << QStringLiteral("%1.addDataSet([%2], %3, %4)")
                  .arg(name_, data.join(QStringLiteral(" | ")), colour(c), name);
    // Data sets and layers are held by unique_ptr, so the references handed back stay valid as the
    // vector grows, for as long as their owner lives.
    sets_.push_back(std::make_unique<RecordingDataSet>(calls_, name_));
    return *sets_.back();
  }
  void setDataLabelFormat(const QString& format) override {
    calls_ << QStringLiteral("%1.setDataLabelFormat(%2)").arg(name_, format);
  }

 private:
  QStringList& calls_;
  QString name_;
  std::vector<std::unique_ptr<RecordingDataSet>> sets_;
};

class RecordingAxis : public Chart::Axis {
 public:
  RecordingAxis(QStringList& calls, QString name) : calls_(calls), name_(std::move(name)) {}
  void setTitle(const QString& title) override {
    calls_ << QStringLiteral("%1.setTitle(%2)").arg(name_, title);
  }
  void setLabels(const QStringList& labels) override {
    calls_ << QStringLiteral("%1.setLabels([%2])").arg(name_, labels.join(QStringLiteral(" | ")));
  }

 private:
  QStringList& calls_;
  QString name_;
};

class RecordingChart : public Chart::XYChart {
 public:
  RecordingChart(QStringList& calls, int width, int height)
      : calls_(calls),
        width_(width),
        height_(height),
        x_(calls, QStringLiteral("xAxis")),
        y_(calls, QStringLiteral("yAxis")) {}
  void addTitle(const QString& text, const QString& font, int size) override {
    calls_ << QStringLiteral("addTitle(%1, %2, %3)").arg(text, font).arg(size);
  }
  Chart::Axis& yAxis() override { return y_; }
  Chart::Axis& xAxis() override { return x_; }
  void setPlotArea(int x, int y, int w, int h, int bg, int altBg, int edge, int hGrid, int vGrid) override {
    // The single-value arg() calls fill %1 to %4 in turn, and the last call fills the five colours
    // into %5 to %9.
    calls_ << QStringLiteral("setPlotArea(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                  .arg(x)
                  .arg(y)
                  .arg(w)
                  .arg(h)
                  .arg(colour(bg), colour(altBg), colour(edge), colour(hGrid), colour(vGrid));
  }
  Chart::Layer& addLineLayer() override { return addLayer(QStringLiteral("line")); }
  Chart::Layer& addBarLayer() override { return addLayer(QStringLiteral("bar")); }
  QImage makePicture() override {
    calls_ << QStringLiteral("makePicture()");
    QImage image(width_, height_, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
  }

 private:
  Chart::Layer& addLayer(const QString& name) {
    // "line" is recorded as "addLineLayer()" and "bar" as "addBarLayer()".
    calls_ << QStringLiteral("add%1%2Layer()").arg(name.left(1).toUpper(), name.mid(1));
    layers_.push_back(std::make_unique<RecordingLayer>(calls_, name));
    return *layers_.back();
  }

  QStringList& calls_;
  int width_;
  int height_;
  RecordingAxis x_;
  RecordingAxis y_;
  std::vector<std::unique_ptr<RecordingLayer>> layers_;
};

class RecordingApi : public Chart::Api {
 public:
  explicit RecordingApi(QStringList& calls) : calls_(calls) {}
  std::unique_ptr<Chart::XYChart> XYChart(int width, int height, int bg, int edge, int raised) override {
    calls_ << QStringLiteral("XYChart(%1, %2, %3, %4, %5)")
                  .arg(width)
                  .arg(height)
                  .arg(colour(bg), colour(edge))
                  .arg(raised);
    return std::make_unique<RecordingChart>(calls_, width, height);
  }
  // Fixed codes, so a setDataSymbol line shows 101 or 102 for the symbol a caller took from here.
  int SquareSymbol() const override { return 101; }
  int DiamondSymbol() const override { return 102; }

 private:
  QStringList& calls_;
};

}  // namespace

ChartRecorder::ChartRecorder() {
  // Each factory call makes a new RecordingApi on this recorder's list; the destructor installs an
  // empty factory in its place.
  Chart::install([this] { return std::make_unique<RecordingApi>(calls); });
}

ChartRecorder::~ChartRecorder() {
  Chart::install({});
}

QStringList ChartRecorder::data(const QString& layer) const {
  const QString prefix = layer + QStringLiteral(".addDataSet([");
  // Searches from the latest call backwards, so the layer's last data set wins.
  // "line.addDataSet([0,00 | 5,50], #122699, Peak)" yields "0,00" and "5,50". An empty data list
  // yields one empty string, and no matching call yields an empty list.
  for (auto it = calls.crbegin(); it != calls.crend(); ++it) {
    if (it->startsWith(prefix))
      return it->mid(prefix.size()).section(u']', 0, 0).split(QStringLiteral(" | "));
  }
  return {};
}
