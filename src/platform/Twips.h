#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window positions and sizes are designed in twips, 15 to the pixel.
namespace Twips {

constexpr int kPerPixel = 15;

int toPixels(int twips);
int fromPixels(int pixels);
QRect toPixels(const QRect& twips);

// Where a dialog places itself on its first opening, in twips: centred across the screen and
// 375 twips above its middle (computed in single precision).
QPoint dialogPosition(QSize screenTwips, QSize windowTwips);

}  // namespace Twips
