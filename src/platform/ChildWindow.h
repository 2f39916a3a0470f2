#pragma once

#include <QWidget>

class QCloseEvent;

// A window other than the main window: a fixed single border, a title bar without close,
// minimise or maximise box, controls placed at their designed twips.
class ChildWindow : public QWidget {
  Q_OBJECT

 public:
  ChildWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips);

  // Places a control at its designed position and size, in twips.
  void place(QWidget* control, int left, int top, int width, int height);

 protected:
  // The dialogs' load step: centred across the screen, 375 twips above its middle.
  void centreOnScreen();

  // A close request from the window system acts like the window's own close or cancel button.
  virtual void closeRequested() = 0;
  void closeEvent(QCloseEvent* event) override;
};
