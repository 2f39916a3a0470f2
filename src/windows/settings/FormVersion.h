#pragma once

#include "platform/ChildWindow.h"

class QLabel;
class QPushButton;

// "Version du logiciel installé": which version of the program is installed.
class FormVersion : public ChildWindow {
  Q_OBJECT

 public:
  FormVersion();

  void Form_Load();
  void btn_fermer_Click();

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }
};
