#pragma once

#include <QString>

// Message-box styles: the icon and the buttons of a box.
namespace MsgStyle {
constexpr int OkOnly = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;        // stop icon, OK
constexpr int CriticalYesNo = 20;   // stop icon, Yes and No
constexpr int Exclamation = 48;     // exclamation icon, OK
constexpr int ExclamationYesNo = 52;
constexpr int Information = 64;     // information icon, OK
constexpr int InformationYesNo = 68;
}  // namespace MsgStyle

enum class MsgResult { Ok, Yes, No };

struct MessageRequest {
  QString text;
  QString title;  // "Brevix" when the caller gives none
  int style = MsgStyle::OkOnly;
};

// Where message boxes go: on screen normally, to a scripted double in tests.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MsgResult show(const MessageRequest& request) = 0;
};

// Shows a modal message box and returns the button pressed.
MsgResult MsgBox(const QString& text, int style = MsgStyle::OkOnly, const QString& title = {});

// Replaces where boxes go (tests); nullptr restores the on-screen boxes.
void setMessageBoxes(MessageBoxes* boxes);
