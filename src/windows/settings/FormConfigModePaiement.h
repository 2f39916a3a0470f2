#pragma once

#include "windows/settings/ListEditor.h"

// "Configuration des modes de paiement": the payment modes offered by the deposit and payment
// windows. Opened from the main window's menu (`appelant` empty), from the deposit window
// ("Acompte") or from the payment window ("Versement").
class FormConfigModePaiement : public ListEditor {
  Q_OBJECT

 public:
  FormConfigModePaiement();

 protected:
  void returnToOpener() override;
};
