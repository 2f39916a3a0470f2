#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

class ScreenMessageBoxes final : public MessageBoxes {
 public:
  MsgResult show(const MessageRequest& r) override {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.title);
    box.setText(r.text);
    switch (r.style & 0x70) {
      case MsgStyle::Critical: box.setIcon(QMessageBox::Critical); break;
      case MsgStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case MsgStyle::Information: box.setIcon(QMessageBox::Information); break;
      default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((r.style & 0x0F) == MsgStyle::YesNo) {
      QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
      box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
      box.setDefaultButton(yes);
      box.exec();
      return box.clickedButton() == yes ? MsgResult::Yes : MsgResult::No;
    }
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
    return MsgResult::Ok;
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
