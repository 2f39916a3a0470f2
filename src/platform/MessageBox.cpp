#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// The window that the program put in front last: raised, or activated by the window system.
// The window system activates a window some time after the program asks for it, so a message
// shown meanwhile (an editor that opens with a message, its opener disabled behind it) would
// otherwise belong to the opener, which the window system brings back in front once the message
// is closed.
class FrontWindow final : public QObject {
 public:
  static FrontWindow& get() {
    static FrontWindow* tracker = [] {
      auto* t = new FrontWindow;
      qApp->installEventFilter(t);
      return t;
    }();
    return *tracker;
  }

  // The window the message belongs to: the active one while it can take the user's input (a
  // disabled window is waiting for another it opened), else the enabled window put in front last.
  QWidget* now() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->isEnabled()) return active;
    if (last_ && last_->isVisible() && last_->isEnabled()) return last_;
    return active;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::WindowActivate) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow() && !qobject_cast<QMessageBox*>(widget) &&
          !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)) {
        last_ = widget;
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> last_;
};

// Follows the windows from the program's start, before any message is shown.
void followFrontWindow() { FrontWindow::get(); }
Q_COREAPP_STARTUP_FUNCTION(followFrontWindow)

class ScreenMessageBoxes final : public MessageBoxes {
 public:
  MsgResult show(const MessageRequest& r) override {
    const QPointer<QWidget> front = FrontWindow::get().now();
    QMessageBox box(front);
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.style & 0x70) {
      case MsgStyle::Critical: box.setIcon(QMessageBox::Critical); break;
      case MsgStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case MsgStyle::Information: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QPushButton* yes = nullptr;
    if ((r.style & 0x0F) == MsgStyle::YesNo) {
      yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
      box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
      box.setDefaultButton(yes);
    } else {
      box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    }
    box.exec();
    // The window that was in front stays in front, whatever the window system activates next.
    if (front && front->isVisible() && front->isEnabled()) {
      front->raise();
      front->activateWindow();
    }
    if (!yes) return MsgResult::Ok;
    return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
  }
};

MessageBoxes* current = nullptr;

}  // namespace

MsgResult MsgBox(const QString& text, int style, const QString& title) {
  static ScreenMessageBoxes screen;
  MessageBoxes* target = current ? current : &screen;
  return target->show({text, title.isEmpty() ? QStringLiteral("Brevix") : title, style});
}

void setMessageBoxes(MessageBoxes* boxes) { current = boxes; }
