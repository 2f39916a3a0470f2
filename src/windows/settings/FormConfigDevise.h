#pragma once

#include "windows/settings/SettingsDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Configuration des devises et taux de conversion": the main currency's label and
// description, the second currency's label and the rate from the first to the second.
class FormConfigDevise : public SettingsDialog {
  Q_OBJECT

 public:
  FormConfigDevise();

  QLineEdit* txt_devise = nullptr;
  QLineEdit* txt_devise_details = nullptr;
  QLineEdit* txt_autre_devise = nullptr;
  QLineEdit* txt_taux_conversion = nullptr;
  QLabel* lbl_exemple = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  ConfigurationRow::Reading readRow() const override;
  void fill(const ConfigurationRow::Reading& reading) override;
  PendingSave pendingSave() const override;

 private:
  void showExample();
};
