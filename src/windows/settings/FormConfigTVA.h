#pragma once

#include "windows/settings/SettingsDialog.h"

class QLineEdit;
class QPushButton;

// "Configuration des taux de TVA": the four rates the editors and the catalogue offer, the
// first being the default rate.
class FormConfigTVA : public SettingsDialog {
  Q_OBJECT

 public:
  FormConfigTVA();

  QLineEdit* txt_tauxtva1 = nullptr;
  QLineEdit* txt_tauxtva2 = nullptr;
  QLineEdit* txt_tauxtva3 = nullptr;
  QLineEdit* txt_tauxtva4 = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  ConfigurationRow::Reading readRow() const override;
  void fill(const ConfigurationRow::Reading& reading) override;
  PendingSave pendingSave() const override;
};
