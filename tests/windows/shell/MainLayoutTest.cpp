/*
 * Checks MainLayout::compute and the Twips conversions with exact values for a 1024 x 768 screen.
 * The screen is given as 15360 x 11520 twips at 15 twips a pixel, with list width and height
 * shares of 90 and 70 percent and 13 columns. The dialog test checks that a dialog is centred on
 * the screen and then raised 375 twips.
 */
#include <gtest/gtest.h>

#include "platform/Twips.h"
#include "windows/shell/MainLayout.h"

TEST(MainLayout, PlacesTheControlsOfA1024By768Window) {
  // The list is 90% of 15360 = 13824 twips wide and 70% of 11520 = 8064 high; its left edge, 768,
  // is half of the remaining 1536.
  const MainLayout m = MainLayout::compute({15360, 11520, 90, 70, 13});
  EXPECT_EQ(m.list, QRect(768, 1128, 13824, 8064));
  EXPECT_EQ(m.columnWidth, 1013);
  EXPECT_EQ(m.btn_modifier.top(), 9312);
  EXPECT_EQ(m.btn_modifier.left(), 5625);
  // The right edge is checked as left plus width: 5625 + 1935 = 7560.
  EXPECT_EQ(m.btn_modifier.left() + m.btn_modifier.width(), 7560);
  EXPECT_EQ(m.btn_supprimer.left(), 7800);
  EXPECT_EQ(m.btn_supprimer.top(), 9312);
  EXPECT_EQ(m.btn_imprimer.left(), 13152);
  EXPECT_EQ(m.lbl_limite.top(), 828);
  EXPECT_EQ(m.lbl_limite.left(), 2745);
  EXPECT_EQ(m.txt_limite.topLeft(), QPoint(7680, 768));
  EXPECT_EQ(m.btn_rafraichir.left(), 8295);
  EXPECT_EQ(m.logo.topLeft(), QPoint(768, 9292));
  EXPECT_EQ(m.shapered.topLeft(), QPoint(5625, 9787));
  EXPECT_EQ(m.shapegreen.topLeft(), QPoint(5625, 10092));
  EXPECT_EQ(m.lbl_shapered.left(), 6170);
  EXPECT_EQ(m.shapegrey.topLeft(), QPoint(8925, 9787));
  EXPECT_EQ(m.lbl_shapeblue.topLeft(), QPoint(9470, 10092));
}

TEST(MainLayout, RoundsHalvesToEven) {
  // 90 % of 15345 is 13810,5: the even neighbour 13810; the left margin 767,5 goes to 768.
  const MainLayout m = MainLayout::compute({15345, 11520, 90, 70, 13});
  EXPECT_EQ(m.list.width(), 13810);
  EXPECT_EQ(m.list.left(), 768);
}

TEST(Twips, DialogsCentreThemselves375TwipsAboveTheMiddle) {
  // A 1024 x 768 screen and a dialog of 6000 x 4500 twips.
  EXPECT_EQ(Twips::dialogPosition(QSize(15360, 11520), QSize(6000, 4500)), QPoint(4680, 3135));
  // At 15 twips a pixel, 1013 / 15 = 67.53 rounds to 68, and 1024 pixels give 15360 twips.
  EXPECT_EQ(Twips::toPixels(1013), 68);
  EXPECT_EQ(Twips::fromPixels(1024), 15360);
}
