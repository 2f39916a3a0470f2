#pragma once

#include <QString>

// A window's common file dialog, shown as an open or a save dialog through the desktop layer:
// its filter, and the file chosen last, which both ways of showing it propose next.
class CommonDialog {
 public:
  explicit CommonDialog(QString filter) : filter(std::move(filter)) {}

  // The file chosen, which fileName then keeps; an empty text when the user cancels or chooses
  // no name (fileName then stays as it was).
  QString showOpen();
  QString showSave();

  QString filter;    // Qt's form: "Fichiers BKX (*.bkx);;Tous (*.*)"
  QString fileName;  // the file chosen last
};
