#pragma once

#include <QStringList>
#include <memory>

#include "platform/ChartComponent.h"

// A charting component that records every call made on it, one readable line each, e.g.
// "XYChart(835, 315, #FFCC25, #000000, 1)" or "line.addDataSet([0,00, ...], #122699, Peak)".
// Colours read #RRGGBB, -1 stays -1. Its pictures are blank, of the chart's size.
class ChartRecorder {
 public:
  // Installs the recorder as the component until it is destroyed.
  ChartRecorder();
  ~ChartRecorder();

  // Every call since the recorder was installed (or cleared), in order.
  QStringList calls;
  void clear() { calls.clear(); }
  // The data list of the last addDataSet on a line ("line") or bar ("bar") layer.
  QStringList data(const QString& layer) const;
};
