/*
 * Computes every control's rectangle in twips from the window's outer size and the register's
 * percentages, with no state kept between calls. The list is placed first, centred and then raised
 * by 600; every later rectangle is derived from the list's edges or from an earlier rectangle, so
 * the steps must keep their order. For W = 12000, H = 9000 and the defaults, the list is 10800 x
 * 6300 at (600, 750) and the buttons row starts at 7170.
 */
#include "windows/shell/MainLayout.h"

#include <cmath>

namespace {

// Nearest whole twip, a half going to the even neighbour.
int rounded(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

MainLayout MainLayout::compute(const Input& in) {
  const double W = in.windowWidth;
  const double H = in.windowHeight;
  const int half = rounded(W / 2);
  MainLayout m;

  const int listWidth = rounded(in.percentWidth * W / 100);
  const int listLeft = rounded((W - listWidth) / 2);
  // One share of the list width per column, less 50: 10800 / 13 gives 830, so each column is 780.
  m.columnWidth = static_cast<int>(std::floor(listWidth / double(in.columns))) - 50;
  const int listHeight = rounded(in.percentHeight * H / 100);
  // Centred vertically and then raised by 600: (9000 - 6300) / 2 = 1350, so the list top is 750.
  const int listTop = rounded((H - listHeight) / 2.0) - 600;
  m.list = QRect(listLeft, listTop, listWidth, listHeight);

  const int buttons = listTop + listHeight + 120;
  // Edit ends 120 left of the centre and delete starts 120 right of it, leaving a 240 gap between
  // the two.
  m.btn_modifier = QRect(half - 1935 - 120, buttons, 1935, 375);
  m.btn_supprimer = QRect(half + 120, buttons, 1935, 375);

  const int limit = listTop - 300;
  m.lbl_limite = QRect(half - 4935, limit, 4935, 255);
  m.txt_limite = QRect(half, limit - 60, 495, 315);
  // Refresh sits 120 right of the limit box's right edge, on the limit box's top.
  m.btn_rafraichir = QRect(m.txt_limite.width() + m.txt_limite.left() + 120, m.txt_limite.top(), 975, 315);

  // Right-aligned with the list's right edge.
  m.btn_imprimer = QRect(listLeft + listWidth - 1440, buttons, 1440, 375);
  m.logo = QRect(listLeft, listTop + listHeight + 100, 1485, 900);

  const int legendLeft = m.btn_modifier.left();
  // The legend starts 100 below the edit button, on its left edge; the green row is 50 below the
  // red row's 255 height.
  const int redTop = m.btn_modifier.height() + m.btn_modifier.top() + 100;
  const int greenTop = 255 + redTop + 50;
  m.shapered = QRect(legendLeft, redTop, 495, 255);
  m.shapegreen = QRect(legendLeft, greenTop, 495, 255);
  m.lbl_shapered = QRect(495 + legendLeft + 50, redTop, 2655, 255);
  m.lbl_shapegreen = QRect(495 + legendLeft + 50, greenTop, 2655, 255);
  // The second legend column starts 100 past the red label's right edge.
  const int greyLeft = m.lbl_shapered.width() + m.lbl_shapered.left() + 100;
  m.shapegrey = QRect(greyLeft, redTop, 495, 255);
  m.shapeblue = QRect(greyLeft, greenTop, 495, 255);
  m.lbl_shapegrey = QRect(495 + greyLeft + 50, redTop, 3015, 255);
  m.lbl_shapeblue = QRect(495 + greyLeft + 50, greenTop, 3015, 255);
  return m;
}
