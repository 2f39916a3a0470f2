/*
 * Builds the quote editor on top of the shared document editor. The constructor passes the quote's
 * captions, messages and flags, then adds two transformation buttons, one to a purchase order and
 * one to an invoice, and registers them with the base. Each click hands transformInto its target
 * kind and confirmation question. A stored quote's total uses the per-unit rounding also used by
 * the invoice editor, and the deposit is not counted. The quote has no category list, deposit box
 * or payments controls of its own.
 */
#include "windows/documents/FormDevis.h"

#include <QPushButton>

#include "windows/clients/FormClients.h"
#include "core/DocumentKind.h"
#include "core/PurchaseTotal.h"
#include "core/Configuration.h"

// Designated initializers have to follow the declaration order of the settings struct.
FormDevis::FormDevis()
    : DocumentEditor(
          {.newTitle = QStringLiteral("NOUVEAU DEVIS"),
           .newCaption = QStringLiteral("Nouveau devis"),
           .editTitle = QStringLiteral("MODIFIER UN DEVIS"),
           .editCaption = QStringLiteral("Modifier un devis"),
           .transformedNotice = QStringLiteral("Ce devis a été transformé, il ne peut donc pas être édité."),
           .saveCaption = QStringLiteral("&Enregistrer le devis"),
           .totalCaption = QStringLiteral("TOTAL TTC DEVIS"),
           .encart = &Configuration::encart_devis,
           .unitPriceDecimals = 3,
           .clearPolicy = OnError::Stop,
           .purchaseTotalCountsScreen = false,
           .clearSetsNotice = true,
           .clearDefaultsLogo = true,
           .kind = EditorKinds::byType(DocumentKind::kDevis),
           .cancelQuestion = QStringLiteral("Voulez-vous vraiment annuler ce devis ?"),
           .noClientMessage = QStringLiteral("Merci de séléctionner un client pour ce devis"),
           .emptyMessage = QStringLiteral("Impossible d'enregistrer un devis vide !"),
           .negativeMessage = QStringLiteral("Votre total devis est négatif !"),
           .saveQuestion = QString(),
           .depositTyped = false,
           .creditNote = false}) {
  // The two buttons are stacked. The order button sits at 8760 with height 330, and the invoice
  // button at 9120, which leaves a gap of 30 between them.
  btn_transformer_bondecommande =
      new QPushButton(QStringLiteral("&Créer un bon de commande à partir de ce devis"));
  place(btn_transformer_bondecommande, 3600, 8760, 4995, 330);
  btn_transformer_facture = new QPushButton(QStringLiteral("C&réer une facture à partir de ce devis"));
  place(btn_transformer_facture, 3600, 9120, 4995, 330);
  // Registers each button with the base under its own transformation slot, order and invoice.
  transformToOrder_ = btn_transformer_bondecommande;
  transformToInvoice_ = btn_transformer_facture;
  // Only the invoice button is given to cancelOnEscape.
  cancelOnEscape(btn_transformer_facture);
  connect(btn_transformer_bondecommande, &QPushButton::clicked, this,
          &FormDevis::btn_transformer_bondecommande_Click);
  connect(btn_transformer_facture, &QPushButton::clicked, this, &FormDevis::btn_transformer_facture_Click);
  finishControls();
}

// Same rule as the invoice editor: contents and carriage only, and the deposit argument is
// ignored.
double FormDevis::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  return PurchaseTotal::perUnit(contenu, port);
}

void FormDevis::btn_transformer_bondecommande_Click() {
  // Both transformations pass the same text about the quote. Only the target kind and the question
  // differ.
  transformInto(DocumentKind::kBonDeCommande,
                QStringLiteral("Voulez-vous vraiment transformer ce devis en Bon de commande ?"),
                QStringLiteral("le devis, vos éventuelles modifications seront perdues."));
}

void FormDevis::btn_transformer_facture_Click() {
  transformInto(DocumentKind::kFacture, QStringLiteral("Voulez-vous vraiment transformer ce devis en facture ?"),
                QStringLiteral("le devis, vos éventuelles modifications seront perdues."));
}
