#pragma once

#include <functional>

#include "windows/settings/ListEditor.h"

// "Configuration des catégories des Factures/Devis": the categories that orders and invoices
// are filed under. Opened from the main window's menu (`appelant` empty) or from the invoice
// editor ("Facture").
class FormConfigCategorie : public ListEditor {
  Q_OBJECT

 public:
  FormConfigCategorie();

  // The way back to the invoice editor, set by the invoice editor: enable it and the reference
  // picker, refill its category list (`RefreshCategorie`) and give it the focus.
  std::function<void()> returnToInvoiceEditor;

 protected:
  void returnToOpener() override;
};
