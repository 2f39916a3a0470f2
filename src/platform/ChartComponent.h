#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The charting component: an XY chart of a line layer and a bar layer over a plot area, with
// titles and axis labels, made into a picture. The program draws its charts only through these
// calls; colours are 0xRRGGBB numbers, -1 meaning none. Tests install a recording double.
namespace Chart {

class DataSet {
 public:
  virtual ~DataSet() = default;
  virtual void setDataSymbol(int symbol, int size) = 0;
};

class Layer {
 public:
  virtual ~Layer() = default;
  // `data`: one value per label of the horizontal axis, as number texts with a decimal comma.
  virtual DataSet& addDataSet(const QStringList& data, int colour, const QString& name) = 0;
  // "{value|2}": each point labelled with its value and two decimals.
  virtual void setDataLabelFormat(const QString& format) = 0;
};

class Axis {
 public:
  virtual ~Axis() = default;
  virtual void setTitle(const QString& title) = 0;
  virtual void setLabels(const QStringList& labels) = 0;
};

class XYChart {
 public:
  virtual ~XYChart() = default;
  virtual void addTitle(const QString& text, const QString& font, int size) = 0;
  virtual Axis& yAxis() = 0;
  virtual Axis& xAxis() = 0;
  virtual void setPlotArea(int x, int y, int width, int height, int bgColour, int altBgColour, int edgeColour,
                           int hGridColour, int vGridColour) = 0;
  virtual Layer& addLineLayer() = 0;
  virtual Layer& addBarLayer() = 0;
  // The chart drawn into a picture of the chart's size.
  virtual QImage makePicture() = 0;
};

// The component's main object.
class Api {
 public:
  virtual ~Api() = default;
  virtual std::unique_ptr<Chart::XYChart> XYChart(int width, int height, int bgColour, int edgeColour,
                                                  int raisedEffect) = 0;
  virtual int SquareSymbol() const = 0;
  virtual int DiamondSymbol() const = 0;
};

// A new main object of the component in use: the one drawn with Qt Charts, or a test's.
std::unique_ptr<Api> create();

// Replaces the component (tests); an empty function restores the real one.
void install(std::function<std::unique_ptr<Api>()> factory);

}  // namespace Chart
