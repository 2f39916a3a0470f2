/*
 * Builds the purchase-order editor on top of the shared document editor. The constructor passes
 * the order's captions, messages and behaviour flags, then adds the category list, the deposit box
 * and a button that turns the order into an invoice. Form_Load connects the deposit window back to
 * this editor, so that window's total lands in the deposit box and closing it returns here. At
 * save time completeDraft adds the chosen category, and a stored order's total follows the order's
 * own rounding, which ignores the deposit it is given.
 */
#include "windows/documents/FormBonDeCommande.h"

#include <QPushButton>

#include <QComboBox>
#include <QLineEdit>

#include "windows/clients/FormClients.h"
#include "core/DocumentKind.h"
#include "core/DocumentRecord.h"
#include "windows/payments/FormAcompte.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "core/DocumentStore.h"
#include "core/PurchaseTotal.h"
#include "core/Configuration.h"

// Designated initializers have to follow the declaration order of the settings struct, or the
// build fails. Any field that is left out takes its default.
FormBonDeCommande::FormBonDeCommande()
    : DocumentEditor({.newTitle = QStringLiteral("NOUVEAU BON DE COMMANDE"),
                      .newCaption = QStringLiteral("Nouveau Bon de commande"),
                      .editTitle = QStringLiteral("MODIFIER UN BON DE COMMANDE"),
                      .editCaption = QStringLiteral("Modifier un Bon de commande"),
                      .transformedNotice = QStringLiteral(
                          "Ce Bon de commande a été transformé, il ne peut donc pas être édité."),
                      .saveCaption = QStringLiteral("&Enregistrer le BDC"),
                      .totalCaption = QStringLiteral("TOTAL TTC A PAYER "),
                      .encart = &Configuration::encart_bdc,
                      .unitPriceDecimals = 3,
                      .clearPolicy = OnError::CarryOn,
                      .purchaseTotalCountsScreen = true,
                      .clearSetsNotice = false,
                      .clearDefaultsLogo = false,
                      .kind = EditorKinds::byType(DocumentKind::kBonDeCommande),
                      .cancelQuestion = QStringLiteral("Voulez-vous vraiment annuler ce bon de commande ?"),
                      .noClientMessage = QStringLiteral("Merci de séléctionner un client pour ce bon de commande"),
                      .emptyMessage = QStringLiteral("Impossible d'enregistrer un bon de commande vide !"),
                      .negativeMessage = QStringLiteral("Votre total bon de commande est négatif !"),
                      .saveQuestion = QString(),
                      .depositTyped = false,
                      .creditNote = false}) {
  // The helper returns the list and sets btn_categorie through the pointer it is given. Both exist
  // once this call returns.
  categorie = addCategoryList(QStringLiteral("Catégorie du bon de commande"), &btn_categorie,
                              QStringLiteral("Merci de choisir une catégorie pour ce bon de commande."));
  // addDepositBox sets btn_acompte the same way, so the button exists before it is connected
  // below.
  acompte = addDepositBox(&btn_acompte);
  btn_transformer_facture =
      new QPushButton(QStringLiteral(">> &Créer une facture à partir de ce bon de commande"));
  place(btn_transformer_facture, 3600, 8880, 4995, 360);
  // Hands the button to the editor base as its invoice-transformation control.
  transformToInvoice_ = btn_transformer_facture;
  cancelOnEscape(btn_transformer_facture);
  // The deposit button opens the deposit window, and the transformation button asks before
  // transforming.
  connect(btn_acompte, &QPushButton::clicked, this, &FormBonDeCommande::btn_acompte_Click);
  connect(btn_transformer_facture, &QPushButton::clicked, this,
          &FormBonDeCommande::btn_transformer_facture_Click);
  // btn_categorie offers nothing yet: the button is there, without an action.
  finishControls();
}

// Only the contents and the carriage count. The deposit argument is ignored, so two orders with
// the same lines and carriage have the same total whatever their deposits.
double FormBonDeCommande::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  return PurchaseTotal::orderRounding(contenu, port);
}

void FormBonDeCommande::Form_Load() {
  // The base load runs first, and the deposit window's callbacks are set after it.
  DocumentEditor::Form_Load();
  // The deposit window's closing writes its total into this order's deposit box and comes back.
  form<FormAcompte>().setEditor(DocumentKind::kBonDeCommande,
                                {[this](const QString& total) { acompte->setText(total); },
                                 [this] { backFromSideWindow(); }});
}

void FormBonDeCommande::btn_acompte_Click() {
  // Primed by the main window when it opened this order.
  openSideWindow(form<FormAcompte>());
}

void FormBonDeCommande::btn_transformer_facture_Click() {
  // The base transformation gets the target kind, the confirmation question and a text about this
  // order.
  transformInto(DocumentKind::kFacture,
                QStringLiteral("Voulez-vous vraiment créer une facture à partir de ce bon de commande ?"),
                QStringLiteral("le bon de commande, vos éventuelles modifications seront perdues."));
}

void FormBonDeCommande::completeDraft(DocumentStore::Draft& draft) const {
  // The category is the current item's data. With no current item, currentData() is an invalid
  // QVariant and toInt() gives 0.
  draft.idCategorie = categorie->currentData().toInt();
  // The deposits are taken by the editor's save.
}
