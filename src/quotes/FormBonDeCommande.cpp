/*
 * Builds the purchase-order editor on the shared document editor, handing it its captions, the
 * main window's order insert text, three decimals for unit prices and the behaviour it wants when
 * the form is cleared. It then adds a category list, a deposit box and a button that turns the
 * order into an invoice. Totals are rounded as an order's, and the deposit plays no part in them.
 * The category id read from a stored row is the one the category list is refilled with, both on a
 * plain refresh and when every list is refilled.
 */
#include "quotes/FormBonDeCommande.h"

#include <QPushButton>

#include "quotes/PurchaseTotal.h"
#include "shell/Form1.h"

FormBonDeCommande::FormBonDeCommande()
    : DocumentEditor({.newTitle = QStringLiteral("NOUVEAU BON DE COMMANDE"),
                      .newCaption = QStringLiteral("Nouveau Bon de commande"),
                      .editTitle = QStringLiteral("MODIFIER UN BON DE COMMANDE"),
                      .editCaption = QStringLiteral("Modifier un Bon de commande"),
                      .transformedNotice = QStringLiteral(
                          "Ce Bon de commande a été transformé, il ne peut donc pas être édité."),
                      .saveCaption = QStringLiteral("&Enregistrer le BDC"),
                      .totalCaption = QStringLiteral("TOTAL TTC A PAYER "),
                      .encart = &Form1::encart_bdc,
                      .unitPriceDecimals = 3,
                      .clearPolicy = OnError::CarryOn,
                      .purchaseTotalCountsScreen = true,
                      .clearSetsNotice = false,
                      .clearDefaultsLogo = false}) {
  // The list and its button are created by the base, which also returns the button through
  // btn_categorie.
  categorie = addCategoryList(QStringLiteral("Catégorie du bon de commande"), &btn_categorie);
  acompte = addDepositBox(&btn_acompte);
  btn_transformer_facture =
      new QPushButton(QStringLiteral(">> &Créer une facture à partir de ce bon de commande"));
  place(btn_transformer_facture, 3600, 8880, 4995, 360);
  // The base editor keeps this pointer, so its own code can reach the transformation button.
  transformToInvoice_ = btn_transformer_facture;
  cancelOnEscape(btn_transformer_facture);
  connect(btn_acompte, &QPushButton::clicked, this, &FormBonDeCommande::btn_acompte_Click);
  connect(btn_transformer_facture, &QPushButton::clicked, this,
          &FormBonDeCommande::btn_transformer_facture_Click);
  // btn_categorie offers nothing yet: the button is there, without an action.
  finishControls();
}

// The deposit argument is accepted to match the shared signature but is never used: only the
// content and the carriage go into the total.
double FormBonDeCommande::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  return PurchaseTotal::orderRounding(contenu, port);
}

void FormBonDeCommande::RefreshCategorie() {
  refillCategories(OnError::Stop, id_categorie_piece);
}

// The client lists are refilled by the base first. Under Stop, a failure there returns before the
// categories are touched. Under CarryOn, the categories are still refilled, because
// refillCategories is evaluated before `clients` in the final expression, and the result is false
// if either step failed.
bool FormBonDeCommande::refillLists(OnError policy) {
  const bool clients = DocumentEditor::refillLists(policy);
  if (!clients && policy == OnError::Stop) return false;
  return refillCategories(policy, id_categorie_piece) && clients;
}

// Only the category id is kept here, so that later category refills select the stored document's
// category.
void FormBonDeCommande::readStoredRow(const Query& row) {
  id_categorie_piece = row.integer("id_categorie");
}

// The deposit window and the transformation are connected here when they arrive; until then the
// buttons do nothing.
void FormBonDeCommande::btn_acompte_Click() {}

void FormBonDeCommande::btn_transformer_facture_Click() {}
