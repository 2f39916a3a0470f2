/*
 * The credit-note editor, built on DocumentEditor: it sets up the shared window as a credit note
 * (two unit-price decimals, a clear that skips failing steps, no carriage or deposit) and adds a
 * list that links the credit note to one of the chosen client's invoices. A change of client
 * refills that list. A stored credit note's link is read from its row's transforme column, kept
 * through every refresh, and written back unchanged while its entry stays chosen. The save's draft
 * gets zero carriage and deposit and the chosen link. The recovery button opens the content picker
 * on the linked invoice.
 */
#include "windows/documents/FormAvoir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "core/Configuration.h"
#include "core/DocumentRecord.h"
#include "core/DocumentStore.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"
#include "windows/documents/FormSelectContenu.h"

namespace {

// The link list's data keys: "#RIEN" while nothing is chosen, "#VIDE" for an explicit "no linked
// invoice"; an invoice's entry holds "#" and its id.
const QString kNothingChosen = QStringLiteral("#RIEN");
const QString kNoInvoice = QStringLiteral("#VIDE");

}  // namespace

FormAvoir::FormAvoir()
    : DocumentEditor({.newTitle = QStringLiteral("NOUVEL AVOIR"),
                      .newCaption = QStringLiteral("Nouvel avoir"),
                      .editTitle = QStringLiteral("MODIFIER UN AVOIR"),
                      .editCaption = QStringLiteral("Modifier un avoir"),
                      .transformedNotice = QString(),
                      .saveCaption = QStringLiteral("&Enregistrer l'avoir"),
                      .totalCaption = QStringLiteral("TOTAL TTC AVOIR"),
                      .encart = &Configuration::encart_avoir,
                      .unitPriceDecimals = 2,
                      .clearPolicy = OnError::CarryOn,
                      .purchaseTotalCountsScreen = false,
                      .clearSetsNotice = true,
                      .clearDefaultsLogo = true,
                      .kind = EditorKinds::byType(DocumentKind::kAvoir),
                      .cancelQuestion = QStringLiteral("Voulez-vous vraiment annuler cet avoir ?"),
                      .noClientMessage = QStringLiteral("Merci de séléctionner un client pour cet avoir"),
                      .emptyMessage = QStringLiteral("Impossible d'enregistrer un avoir vide !"),
                      .negativeMessage = QStringLiteral("Votre total avoir est négatif !"),
                      .saveQuestion = QString(),
                      .depositTyped = false,
                      .creditNote = true,
                      .commentMarkerCase = Qt::CaseInsensitive}) {
  Label7 = new QLabel(QStringLiteral("Cet avoir est lié à la facture ci-dessous"));
  place(Label7, 3240, 5990, 3000, 240);
  FactureLiee = new QComboBox;
  place(FactureLiee, 3240, 6240, 2640, 315);
  btn_recup_contenu_facture = new QPushButton(QStringLiteral("&Récup. Contenu"));
  place(btn_recup_contenu_facture, 5940, 6240, 1500, 315);
  connect(btn_recup_contenu_facture, &QPushButton::clicked, this, &FormAvoir::btn_recup_contenu_facture_Click);
  // Called after the link controls exist, so the tab order and keyboard handling cover them too.
  finishControls();
}

// Every stored credit note counts as 0, so it adds nothing wherever the base class sums
// calcul_total.
double FormAvoir::calcul_total(const QString& /*contenu*/, double /*port*/, double /*acompte*/) {
  return 0;
}

// A new client always rebuilds the invoice list; this replaces the base class's purchase-total
// refresh.
void FormAvoir::clientChanged() {
  RefreshFactureLiee();
}

// The list is rebuilt only when the client differs from the one it was built for, so an invoice
// the user chose survives a re-display of the same client.
void FormAvoir::clientShownAgain() {
  if (clientKey() != listedClient_) RefreshFactureLiee();
}

void FormAvoir::RefreshFactureLiee() {
  // Remembers the client this list was built for, which clientShownAgain compares against.
  listedClient_ = clientKey();
  // An empty list (the first fill) counts as nothing chosen.
  const QString remembered = FactureLiee->count() == 0 ? kNothingChosen : FactureLiee->currentData().toString();
  // Signals are blocked during the rebuild, so clearing and refilling the list triggers no change
  // handlers.
  const QSignalBlocker quiet(FactureLiee);
  FactureLiee->clear();
  FactureLiee->addItem(QStringLiteral("- Sélectionnez -"), kNothingChosen);
  FactureLiee->addItem(QStringLiteral("Aucune Facture liée"), kNoInvoice);
  FactureLiee->setCurrentIndex(0);

  // "#42" gives 42; "#RIEN" becomes "RIEN", which toInt reads as 0, so no invoices are read while
  // no client is chosen.
  const int idClient = QString(clientKey()).remove(u'#').toInt();
  if (idClient != 0) {
    QString error;
    std::vector<DocumentRecord> invoices = DocumentStore::invoicesOf(MainWindow::get().cnx, idClient, &error);
    // Invoices not read are not offered: the list keeps its two fixed entries (and the stored link).
    if (!error.isEmpty()) reportUnreadable(QStringLiteral("La liste des factures du client n'a pas pu être lue"), error);
    // A stable sort keeps the read order among invoices with equal numbers.
    std::stable_sort(invoices.begin(), invoices.end(), [](const DocumentRecord& a, const DocumentRecord& b) {
      return a.numero_facture < b.numero_facture;
    });
    for (const DocumentRecord& invoice : invoices) {
      FactureLiee->addItem(DocumentKind::numeroAffiche(invoice.type_facture, invoice.numero_facture),
                           QStringLiteral("#%1").arg(invoice.id_facture));
    }
  }
  // Only an invoice stays chosen; "Aucune Facture liée" is to be chosen again.
  if (remembered != kNothingChosen && remembered != kNoInvoice) {
    const int again = FactureLiee->findData(remembered);
    // Indexes 0 and 1 are the fixed entries, so only an invoice entry is chosen again.
    if (again >= 2) FactureLiee->setCurrentIndex(again);
  }
  // A stored credit note shows its own stored link at every refresh, whatever the list held
  // before. A link that the client's invoices do not hold (the invoice deleted, or now another
  // client's) gets an entry of its own, so that it is shown and kept.
  if (mode_modification == 1 && storedLink_) {
    const QString key = storedLinkKey();
    int index = FactureLiee->findData(key);
    if (index < 0) {
      FactureLiee->addItem(unlistedLinkText(idClient), key);
      index = FactureLiee->count() - 1;
    }
    FactureLiee->setCurrentIndex(index);
  }
}

QString FormAvoir::storedLinkKey() const {
  return storedLink_->isEmpty() ? kNoInvoice : QStringLiteral("#") + *storedLink_;
}

QString FormAvoir::unlistedLinkText(int idClient) const {
  bool isNumber = false;
  // A link that is not a number is not read and is shown as not found.
  const int idInvoice = storedLink_->toInt(&isNumber);
  QString error;
  const std::optional<DocumentRecord> invoice =
      isNumber ? DocumentStore::read(MainWindow::get().cnx, idInvoice, &error) : std::nullopt;
  // A row of another kind than an invoice is treated as not found too.
  if (!invoice || invoice->type_facture != DocumentKind::kFacture) {
    return QStringLiteral("Facture liée introuvable");
  }
  const QString shown = DocumentKind::numeroAffiche(invoice->type_facture, invoice->numero_facture);
  // An invoice whose client is 7, shown while client 9 is chosen, gets " (autre client)" after its
  // number.
  return invoice->id_client == idClient ? shown : shown + QStringLiteral(" (autre client)");
}

void FormAvoir::modification_layer() {
  // Cleared before the base load, so the previous document's link cannot remain if this load reads
  // no row.
  storedLink_.reset();
  DocumentEditor::modification_layer();
}

void FormAvoir::readStoredRow(const DocumentRecord& row) {
  DocumentEditor::readStoredRow(row);
  // The transforme column holds the linked invoice's id as text; empty means no linked invoice.
  storedLink_ = row.transforme;
}

void FormAvoir::completeDraft(DocumentStore::Draft& draft) const {
  // A credit note always stores "0" for its carriage and deposit.
  draft.port = QStringLiteral("0");
  draft.acompte = QStringLiteral("0");
  // The stored link is written back as it was read while its entry is the one chosen.
  const QString key = FactureLiee->currentData().toString();
  if (mode_modification == 1 && storedLink_ && key == storedLinkKey()) {
    draft.transforme = *storedLink_;
  } else {
    // Otherwise the chosen key without its "#": "#57" is stored as "57".
    draft.transforme = QString(key).remove(u'#');
  }
}

void FormAvoir::btn_recup_contenu_facture_Click() {
  // The fixed entries become "RIEN" and "VIDE" and are refused, as is the empty key of an empty
  // list.
  const QString key = QString(FactureLiee->currentData().toString()).remove(u'#');
  if (key.isEmpty() || key == QLatin1String("RIEN") || key == QLatin1String("VIDE")) {
    MsgBox(QStringLiteral("Aucun contenu à récupérer pour le choix sélectionné."), MsgStyle::Exclamation,
           QStringLiteral("Attention"));
    return;
  }
  FormSelectContenu& picker = form<FormSelectContenu>();
  // The picker receives the invoice id before its content list is refilled.
  picker.id_facture_liee = key;
  picker.RefreshListContenu();
  // The picker comes to the front, and this editor stays disabled until it returns.
  openSideWindow(picker);
}
