#pragma once

#include "windows/settings/TextSettingsDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Ma Formule de politesse": the formula printed at the bottom of the last page of a document.
// The printout reads it from the row; the main window keeps no copy of it up to date.
class FormConfigPolitesse : public TextSettingsDialog {
  Q_OBJECT

 public:
  FormConfigPolitesse();

  QLabel* Label1 = nullptr;
  QLineEdit* txt_politesse = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;
};
