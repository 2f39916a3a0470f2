#pragma once

#include "windows/settings/TextSettingsDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Configuration des libellés": the caption of the client block and of the carriage amount,
// shown by the document editors and printed on documents.
class FormConfigLibelle : public TextSettingsDialog {
  Q_OBJECT

 public:
  FormConfigLibelle();

  QLabel* Label1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txt_libelle_client = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txt_libelle_port = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;
};
