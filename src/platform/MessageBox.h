#pragma once

#include <QString>

#include "core/MessageStyle.h"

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
