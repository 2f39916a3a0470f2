/*
 * Lists the lines of the invoice linked to a credit note and copies the ticked ones into the
 * credit-note editor. Form_Load sets the list's columns from the column table and then fills the
 * list. RefreshListContenu reads the invoice whose id is in id_facture_liee, so that id must be
 * set before the window loads or is refreshed. Clicking a row toggles its tick, and two buttons
 * tick every row or none. Inserting copies each ticked row into the credit note's line entry and
 * adds it. Closing hides the window, then re-enables the reference picker and the credit note and
 * brings the credit note forward.
 */
#include "windows/documents/FormSelectContenu.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/DocumentRecord.h"
#include "core/DocumentStore.h"
#include "core/DocumentText.h"
#include "core/NumberText.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/MainWindow.h"
#include "platform/Twips.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/documents/FormAvoir.h"

namespace {

// One list column: its header text, its width in twips and the alignment used for both its header
// and its cells.
struct Column {
  const char* title;
  int width;  // twips
  Qt::Alignment alignment;
};

// The entries must stay in the same order as ListColumn, since inserted lines are read back from
// the cells by those indices.
constexpr Column kColumns[] = {
    {"REFERENCE", 1100, Qt::AlignLeft},    {"DESIGNATION", 2600, Qt::AlignLeft},
    {"Qté", 450, Qt::AlignHCenter},        {"P.U HT", 900, Qt::AlignRight},
    {"MONTANT H.T", 1300, Qt::AlignRight}, {"R(%)", 600, Qt::AlignHCenter},
    {"TVA", 600, Qt::AlignHCenter}};

// Where the stored fields stand in the list.
enum ListColumn { kReference, kDesignation, kQuantity, kUnitPrice, kAmount, kDiscount, kRate };

}  // namespace

// The window's title and size, 8400 by 5040.
FormSelectContenu::FormSelectContenu()
    : ChildWindow(QStringLiteral("Sélectionnez le contenu à insérer dans l'avoir"), 8400, 5040) {
  lbl_titre = new QLabel(QStringLiteral("Sélectionnez le contenu de la facture à insérer dans l'avoir:"));
  place(lbl_titre, 120, 120, 8160, 255);
  ListContenu = new QTreeWidget;
  ListContenu->setRootIsDecorated(false);
  ListContenu->setUniformRowHeights(true);
  ListContenu->setAllColumnsShowFocus(true);
  // Selection only highlights a row. The ticks in the first column decide which lines are
  // inserted.
  ListContenu->setSelectionMode(QAbstractItemView::SingleSelection);
  ListContenu->setSelectionBehavior(QAbstractItemView::SelectRows);
  place(ListContenu, 120, 420, 8160, 3780);
  btn_tout_selectionner = new QPushButton(QStringLiteral("&Tout sélectionner"));
  place(btn_tout_selectionner, 120, 4320, 1800, 375);
  btn_tout_deselectionner = new QPushButton(QStringLiteral("Tout &Désélectionner"));
  place(btn_tout_deselectionner, 2040, 4320, 1800, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Annuler"));
  place(btn_fermer, 3960, 4320, 1200, 375);
  btn_inserer = new QPushButton(QStringLiteral("&Insérer les lignes sélectionnées >>"));
  place(btn_inserer, 5280, 4320, 3000, 375);

  connect(btn_tout_selectionner, &QPushButton::clicked, this, &FormSelectContenu::btn_tout_selectionner_Click);
  connect(btn_tout_deselectionner, &QPushButton::clicked, this, &FormSelectContenu::btn_tout_deselectionner_Click);
  connect(btn_inserer, &QPushButton::clicked, this, &FormSelectContenu::btn_inserer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormSelectContenu::btn_fermer_Click);
  connect(ListContenu, &QTreeWidget::itemClicked, this, &FormSelectContenu::ListContenu_Click);
}

void FormSelectContenu::Form_Load() {
  centreOnScreen();
  // One column per table entry, seven in all.
  ListContenu->setColumnCount(static_cast<int>(std::size(kColumns)));
  QStringList titles;
  for (const Column& c : kColumns) titles << QString::fromUtf8(c.title);
  ListContenu->setHeaderLabels(titles);
  for (int i = 0; i < ListContenu->columnCount(); ++i) {
    ListContenu->headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    // Widths are held in twips and converted to pixels here.
    ListContenu->setColumnWidth(i, Twips::toPixels(kColumns[i].width));
  }
  RefreshListContenu();
}

void FormSelectContenu::RefreshListContenu() {
  ListContenu->clear();
  // With no linked invoice the list stays empty and nothing is read.
  if (id_facture_liee.isEmpty()) return;
  QString error;
  // The id text goes through toInt(), which gives 0 for text that is not a number.
  const std::optional<DocumentRecord> invoice =
      DocumentStore::read(MainWindow::get().cnx, id_facture_liee.toInt(), &error);
  // Lines that could not be read are said, and none is offered.
  if (!error.isEmpty()) reportUnreadable(QStringLiteral("Les lignes de la facture liée n'ont pas pu être lues"), error);
  // Without a record there are no lines to list.
  if (!invoice) return;
  for (const DocumentText::Line& line : DocumentText::readContenu(invoice->contenu)) {
    auto* row = new QTreeWidgetItem(ListContenu);
    // The amount is worked out from the parsed quantity and unit price and rounded to two
    // decimals, so 2 × 1.234 gives 2.47. The other cells keep the stored texts as they are.
    const double amount = NumberText::rounded(line.quantity * line.unitPrice, 2);
    const QString cells[] = {line.reference,     line.designation,          line.quantityText, line.unitPriceText,
                             NumberText::shortest(amount), line.discountText, line.rateText};
    for (int i = 0; i < ListContenu->columnCount(); ++i) {
      row->setText(i, cells[i]);
      row->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
    }
    // The box is drawn but not toggled by the list itself: the click handler makes the one
    // change of a click, on the box or anywhere on the row.
    row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
    // Every row starts unticked, whatever was ticked before the refresh.
    row->setCheckState(0, Qt::Unchecked);
  }
}

void FormSelectContenu::ListContenu_Click(QTreeWidgetItem* item) {
  // A click that reaches no row changes nothing.
  if (!item) return;
  item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void FormSelectContenu::markAll(bool marked) {
  // Acts on every top-level row, which holds every line, since no row has children.
  for (int i = 0; i < ListContenu->topLevelItemCount(); ++i)
    ListContenu->topLevelItem(i)->setCheckState(0, marked ? Qt::Checked : Qt::Unchecked);
}

void FormSelectContenu::btn_tout_selectionner_Click() { markAll(true); }

void FormSelectContenu::btn_tout_deselectionner_Click() { markAll(false); }

void FormSelectContenu::btn_inserer_Click() {
  // Every ticked line goes into the one credit-note editor.
  FormAvoir& note = form<FormAvoir>();
  for (int i = 0; i < ListContenu->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListContenu->topLevelItem(i);
    // Unticked rows are skipped. With nothing ticked the loop adds no line and the window still
    // closes.
    if (row->checkState(0) != Qt::Checked) continue;
    // The entry fields are filled from the row's cells. The amount column is not copied.
    note.reference->setText(row->text(kReference));
    note.designation->setText(row->text(kDesignation));
    note.qte->setText(row->text(kQuantity));
    note.puht->setText(row->text(kUnitPrice));
    note.r->setText(row->text(kDiscount));
    // On a list that cannot be edited, a rate that is not among the items leaves the current
    // choice unchanged. That is why the rate is also passed to the add call below.
    note.tva->setCurrentText(row->text(kRate));
    // The unit price is entered as the HT price, which is the column it comes from.
    note.ht->setChecked(true);
    // The line keeps the invoice's rate, listed or not. A refused line says so itself and is
    // left out; the next marked line follows.
    note.addLineWithRate(row->text(kRate));
  }
  // Inserting ends with the same closing as the cancel button.
  btn_fermer_Click();
}

void FormSelectContenu::btn_fermer_Click() {
  // The window is hidden rather than destroyed, so its list and ticks remain until the next
  // refresh.
  hide();
  form<FormSelectRef>().setEnabled(true);
  FormAvoir& note = form<FormAvoir>();
  note.setEnabled(true);
  note.raise();
  note.activateWindow();
}
