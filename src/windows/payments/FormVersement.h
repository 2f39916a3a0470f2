#pragma once

#include "windows/payments/PaymentWindow.h"

// "Gestion des versements": the payments received on the invoice being edited.
class FormVersement : public PaymentWindow {
  Q_OBJECT

 public:
  FormVersement();
};
