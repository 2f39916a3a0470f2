#pragma once

#include <QRect>

// Positions of the main window's controls, in twips, computed from the window's outer size by
// the register's proportions: the register centred, the limit row above it, the buttons and
// the colour legend below.
struct MainLayout {
  struct Input {
    int windowWidth = 0;   // W, frame and title bar included
    int windowHeight = 0;  // H
    int percentWidth = 90;
    int percentHeight = 70;
    int columns = 13;
  };

  QRect list;
  int columnWidth = 0;
  QRect lbl_limite, txt_limite, btn_rafraichir;
  QRect btn_modifier, btn_supprimer, btn_imprimer;
  QRect logo;
  QRect shapered, lbl_shapered, shapegreen, lbl_shapegreen;
  QRect shapegrey, lbl_shapegrey, shapeblue, lbl_shapeblue;

  static MainLayout compute(const Input& in);
};
