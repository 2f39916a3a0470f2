#include "windows/settings/FormConfigModePaiement.h"

#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "platform/Forms.h"
#include "core/NameList.h"

namespace {

const ListEditorKind kPaymentModes{
    "Configuration des modes de paiement",
    NameList::paymentModes(),
    "Vos modes de paiement actuels:",
    "Ajouter un nouveau mode de paiement :",
    "Modifier le mode de paiement séléctionné:",
    "&Supprimer le mode de paiement séléctionné",
    "Confirmez-vous la suppression de ce mode de paiement ?",
};

// The deposit or payment window gets the current modes, and the user back.
void returnTo(PaymentWindow& window) {
  window.RefreshPaiement();
  window.setEnabled(true);
  window.raise();
  window.activateWindow();
}

}  // namespace

FormConfigModePaiement::FormConfigModePaiement() : ListEditor(kPaymentModes) {}

void FormConfigModePaiement::returnToOpener() {
  if (appelant == QLatin1String("Acompte")) {
    returnTo(form<FormAcompte>());
  } else if (appelant == QLatin1String("Versement")) {
    returnTo(form<FormVersement>());
  } else {
    returnToMainWindow();
  }
}
