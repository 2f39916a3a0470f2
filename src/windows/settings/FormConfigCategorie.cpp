/*
 * Binds the shared list editor to the category list and its French captions, and sends the window
 * back either to the main window, when no caller is recorded, or through the callback that the
 * invoice editor sets.
 */
#include "windows/settings/FormConfigCategorie.h"

#include "core/NameList.h"

namespace {

const ListEditorKind kCategories{
    "Configuration des catégories des Factures/Devis",
    NameList::categories(),
    "Vos catégories actuelles :",
    "Ajouter une nouvelle catégorie :",
    "Modifier la catégorie sélectionnée :",
    "&Supprimer la catégorie sélectionnée",
    "Confirmez-vous la suppression de cette catégorie ?",
    "La liste des catégories n'a pas pu être lue",
};

}  // namespace

FormConfigCategorie::FormConfigCategorie() : ListEditor(kCategories) {}

void FormConfigCategorie::returnToOpener() {
  // A non-empty caller with no callback assigned takes neither branch.
  if (appelant.isEmpty()) {
    returnToMainWindow();
  } else if (returnToInvoiceEditor) {
    // Any caller but the main window is the invoice editor.
    returnToInvoiceEditor();
  }
}
