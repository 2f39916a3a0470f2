/*
 * Builds the invoice editor on top of the shared document editor, with a category list, a deposit
 * box and a row for the payments received. Loading a stored invoice reads its payments from the
 * payment table and shows their sum with two decimals, or a blank figure when the payments cannot
 * be read whole. Form_Load connects three side windows back to this editor: deposits, payments and
 * the category editor. Each callback writes its result here and brings the editor back. On save,
 * completeDraft passes the category, the payments figure, whether the payments were read whole,
 * and each listed payment with its as-read flag.
 */
#include "windows/documents/FormFacture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Database.h"
#include "core/DocumentStore.h"
#include "core/NumberText.h"
#include "core/PaymentRows.h"
#include "core/PurchaseTotal.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "windows/settings/FormConfigCategorie.h"
#include "core/Configuration.h"
#include "core/DocumentRecord.h"
#include "platform/MainWindow.h"

// Designated initializers have to follow the declaration order of the settings struct. Unlike the
// purchase order, the invoice sets a save question, typed deposits and a case-insensitive comment
// marker.
FormFacture::FormFacture()
    : DocumentEditor({.newTitle = QStringLiteral("NOUVELLE FACTURE"),
                      .newCaption = QStringLiteral("Nouvelle Facture"),
                      .editTitle = QStringLiteral("MODIFIER UNE FACTURE"),
                      .editCaption = QStringLiteral("Modifier une facture"),
                      .transformedNotice = QString(),
                      .saveCaption = QStringLiteral("&Enregistrer la facture"),
                      .totalCaption = QStringLiteral("RESTE A PAYER"),
                      .encart = &Configuration::encart_facture,
                      .unitPriceDecimals = 3,
                      .clearPolicy = OnError::CarryOn,
                      .purchaseTotalCountsScreen = true,
                      .purchaseTotalNeedsDeposit = false,
                      .clearSetsNotice = true,
                      .clearDefaultsLogo = false,
                      .kind = EditorKinds::byType(DocumentKind::kFacture),
                      .cancelQuestion = QStringLiteral("Voulez-vous vraiment annuler cette facture ?"),
                      .noClientMessage = QStringLiteral("Merci de séléctionner un client pour cette facture"),
                      .emptyMessage = QStringLiteral("Impossible d'enregistrer une facture vide !"),
                      .negativeMessage = QStringLiteral("Votre total facture est négatif !"),
                      .saveQuestion = QStringLiteral("Voulez-vous vraiment enregistrer la facture ?"),
                      .depositTyped = true,
                      .creditNote = false,
                      .commentMarkerCase = Qt::CaseInsensitive}) {
  // Each add helper returns its control and sets its button through the pointer it is given, so
  // all three buttons exist before the connects below.
  categorie = addCategoryList(QStringLiteral("Catégorie de la facture"), &btn_categorie,
                              QStringLiteral("Merci de choisir une catégorie pour cette facture."));
  acompte = addDepositBox(&btn_acompte);
  lbl_versement = addPaymentsRow(&btn_versement);
  connect(btn_categorie, &QPushButton::clicked, this, &FormFacture::btn_categorie_Click);
  connect(btn_acompte, &QPushButton::clicked, this, &FormFacture::btn_acompte_Click);
  connect(btn_versement, &QPushButton::clicked, this, &FormFacture::btn_versement_Click);
  finishControls();
}

// Contents and carriage only, with per-unit rounding. The deposit argument is ignored.
double FormFacture::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  return PurchaseTotal::perUnit(contenu, port);
}

// The base reset runs first. A new invoice then shows a payments figure of 0,00 rather than a
// blank label.
void FormFacture::nouveau_layer() {
  DocumentEditor::nouveau_layer();
  lbl_versement->setText(QStringLiteral("0,00"));
}

void FormFacture::readStoredRow(const DocumentRecord& row) {
  // The base reads the stored row first, so the invoice's own fields are set before the payments
  // figure is written.
  DocumentEditor::readStoredRow(row);
  // The payments received so far, before the carriage and deposit recompute the totals.
  QString error;
  // Failure is reported through the error string, not through an empty result. An invoice with no
  // payments gives an empty vector and no error.
  const std::vector<PaymentRow> payments =
      PaymentRows::read(MainWindow::get().cnx, kPaymentTable, row.id_facture, &error);
  QStringList amounts;
  for (const PaymentRow& p : payments) amounts << p.amount;
  if (!error.isEmpty()) {
    // Payments not read whole give no figure: neither a sum of some of them nor 0,00.
    lbl_versement->clear();
    reportUnreadable(QStringLiteral("La liste des versements de cette pièce n'a pas pu être lue"), error);
    return;
  }
  // A whole read with no payments totals the empty list, so the figure is written out with two
  // decimals.
  lbl_versement->setText(NumberText::fixed(PaymentRows::total(amounts), 2));
}

void FormFacture::Form_Load() {
  DocumentEditor::Form_Load();
  // The deposit window's closing writes its total into the deposit box, whose check recomputes
  // the totals; the payment window's writes the payments figure, and the totals follow.
  form<FormAcompte>().setEditor(DocumentKind::kFacture,
                                {[this](const QString& total) { acompte->setText(total); },
                                 [this] { backFromSideWindow(); }});
  // Writing the label does not recompute anything by itself, so Recalcul follows at once to bring
  // the totals in line with the new payments figure.
  form<FormVersement>().setEditor(DocumentKind::kFacture, {[this](const QString& total) {
                                                             lbl_versement->setText(total);
                                                             Recalcul();
                                                           },
                                                           [this] { backFromSideWindow(); }});
  // When the category editor returns, this editor and the reference picker are enabled again. The
  // category list is then reloaded, so a category added in that window can be chosen, and the
  // editor comes to the front.
  form<FormConfigCategorie>().returnToInvoiceEditor = [this] {
    setEnabled(true);
    form<FormSelectRef>().setEnabled(true);
    RefreshCategorie();
    raise();
    activateWindow();
  };
}

void FormFacture::btn_categorie_Click() {
  // The list is the one loaded when the category editor was first shown.
  FormConfigCategorie& categories = form<FormConfigCategorie>();
  openSideWindow(categories);
  // The window is enabled and told its caller after it is opened, so it knows to return to the
  // invoice editor.
  categories.setEnabled(true);
  categories.appelant = DocumentKind::kFacture;
}

void FormFacture::btn_acompte_Click() {
  // Primed by the main window when it opened this invoice.
  openSideWindow(form<FormAcompte>());
}

void FormFacture::btn_versement_Click() {
  // The payment window's closing callback, set in Form_Load, writes the new figure and recomputes.
  openSideWindow(form<FormVersement>());
}

void FormFacture::completeDraft(DocumentStore::Draft& draft) const {
  // With no current item the category id comes out as 0.
  draft.idCategorie = categorie->currentData().toInt();
  draft.versements = lbl_versement->text();
  // The flag travels with the payments so the save can tell a partial list from a complete one.
  draft.paymentsReadWhole = form<FormVersement>().readWhole();
  // The deposits are taken by the editor's save; a payment kept as read goes back as it was.
  for (const PaymentWindow::ListedRow& listed : form<FormVersement>().rows()) {
    // Payments are pushed in the payment window's listed order, each with its date, mode, amount
    // and whether it is unchanged from the read.
    draft.payments.push_back({listed.row.date, listed.row.mode, listed.row.amount, listed.asRead});
  }
}
