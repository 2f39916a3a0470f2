#pragma once

#include "windows/payments/PaymentWindow.h"

// "Gestion des acomptes": the deposits of the order or invoice being edited.
class FormAcompte : public PaymentWindow {
  Q_OBJECT

 public:
  FormAcompte();
};
