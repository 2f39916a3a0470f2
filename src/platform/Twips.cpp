/*
 * Converts between twips and pixels at 15 to the pixel and places dialogs in twips.
 */
#include "platform/Twips.h"

#include <cmath>

namespace Twips {

// Rounds to the nearest pixel: 22 twips give 1 pixel, 23 give 2.
int toPixels(int twips) { return static_cast<int>(std::lround(twips / double(kPerPixel))); }

int fromPixels(int pixels) { return pixels * kPerPixel; }

QRect toPixels(const QRect& t) {
  return QRect(toPixels(t.x()), toPixels(t.y()), toPixels(t.width()), toPixels(t.height()));
}

QPoint dialogPosition(QSize screen, QSize window) {
  const float left = float(screen.width()) / 2.0f - float(window.width()) / 2.0f;
  // For a 19200 × 14400 screen and a 6000 × 3000 window: left 6600, top 13650 / 2 − 1500 = 5325.
  const float top = (float(screen.height()) - 750.0f) / 2.0f - float(window.height()) / 2.0f;
  return QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

}  // namespace Twips
