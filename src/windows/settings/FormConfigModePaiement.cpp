/*
 * Binds the shared list editor to the payment mode list. It returns to whichever window opened it
 * by looking up the callback registered under that caller's name.
 */
#include "windows/settings/FormConfigModePaiement.h"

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
    "La liste des modes de paiement n'a pas pu être lue",
};

}  // namespace

FormConfigModePaiement::FormConfigModePaiement() : ListEditor(kPaymentModes) {}

void FormConfigModePaiement::setReturn(const QString& caller, std::function<void()> back) {
  // A second call for the same caller replaces the earlier callback.
  returns_[caller] = std::move(back);
}

void FormConfigModePaiement::returnToOpener() {
  const auto it = returns_.find(appelant);
  // An empty caller, or one with no registered callback, falls back to the main window.
  if (!appelant.isEmpty() && it != returns_.end()) {
    it->second();
  } else {
    returnToMainWindow();
  }
}
