/*
 * Makes fixed-size windows whose size, control geometry and centring are given in twips and
 * converted to pixels. A close request from the window system is passed to the subclass's
 * closeRequested.
 */
#include "platform/ChildWindow.h"

#include <QCloseEvent>

#include "platform/Desktop.h"
#include "platform/Twips.h"

ChildWindow::ChildWindow(const QString& caption, int clientWidthTwips, int clientHeightTwips)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(caption);
  setFixedSize(Twips::toPixels(clientWidthTwips), Twips::toPixels(clientHeightTwips));
}

void ChildWindow::place(QWidget* control, int left, int top, int width, int height) {
  control->setParent(this);
  control->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
}

void ChildWindow::centreOnScreen() {
  const QSize screen = Desktop::current().screenPixels() * Twips::kPerPixel;
  const QSize outer = frameGeometry().size() * Twips::kPerPixel;
  const QPoint at = Twips::dialogPosition(screen, outer);
  move(Twips::toPixels(at.x()), Twips::toPixels(at.y()));
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open; closeRequested decides whether it closes.
  event->ignore();
  closeRequested();
}
