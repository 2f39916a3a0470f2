#pragma once

#include <functional>
#include <map>

#include "windows/settings/ListEditor.h"

// "Configuration des modes de paiement": the payment modes offered by the deposit and payment
// windows. Opened from the main window's menu (`appelant` empty), from the deposit window
// ("Acompte") or from the payment window ("Versement").
class FormConfigModePaiement : public ListEditor {
  Q_OBJECT

 public:
  FormConfigModePaiement();

  // How the window returns to the window that opens it as `caller` ("Acompte", "Versement"),
  // given by that window: refill its payment modes, enable it and give it the focus.
  void setReturn(const QString& caller, std::function<void()> back);

 protected:
  void returnToOpener() override;

 private:
  std::map<QString, std::function<void()>> returns_;
};
