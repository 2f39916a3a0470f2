/*
 * Builds the window shared by the deposit and payment variants from a PaymentWindowKind, then
 * keeps one document's rows in a list until its editor saves them. Form_Load sets the columns from
 * the kind and empties the window. RefreshList reads the primed document's stored rows and tags
 * each list item with its index in storedRows_, so that rows() can hand those rows back as read,
 * while rows the user adds carry no tag and are rebuilt from their cells. Adding or deleting sets
 * changedByUser_, and a failed read clears readWhole_. Closing hands the total to the editor
 * registered for the document's kind.
 */
#include "windows/payments/PaymentWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/DateText.h"
#include "platform/ErrorPolicy.h"
#include "core/NumberText.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "windows/settings/FormConfigModePaiement.h"
#include "core/NameList.h"
#include "core/DocumentKind.h"
#include "platform/MainWindow.h"

namespace {

// The third column; amounts() and the total read their figures from it.
constexpr int kAmountColumn = 2;

// Builds an unplaced label; each caller positions it with place().
QLabel* label(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(text);
  l->setAlignment(alignment);
  return l;
}

void makeBold(QWidget* w) {
  QFont f = w->font();
  f.setBold(true);
  w->setFont(f);
}

}  // namespace

// Lays out every control in twips from the kind's captions; the list gets its columns only in
// Form_Load.
PaymentWindow::PaymentWindow(const PaymentWindowKind& kind)
    : ChildWindow(QString::fromUtf8(kind.caption), 6510, 4950), kind_(kind) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  lbl_titre = label(QString(), Qt::AlignCenter);
  makeBold(lbl_titre);
  place(lbl_titre, 120, 120, 6270, 255);

  // One whole row at a time can be selected, which btn_supprimer_Click relies on; the last column
  // does not stretch, so the widths from Form_Load hold.
  List = new QTreeWidget;
  List->setRootIsDecorated(false);
  List->setUniformRowHeights(true);
  List->setAllColumnsShowFocus(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->header()->setStretchLastSection(false);
  place(List, 120, 420, 6270, 1860);

  btn_supprimer = new QPushButton(QStringLiteral("&Supprimer la ligne"));
  place(btn_supprimer, 120, 2370, 1920, 375);
  QLabel* totalCaption = label(QString::fromUtf8(kind.totalCaption), Qt::AlignRight | Qt::AlignVCenter);
  makeBold(totalCaption);
  place(totalCaption, 2160, 2430, 2460, 255);
  lbl_total = label(QString(), Qt::AlignRight | Qt::AlignVCenter);
  place(lbl_total, 4680, 2430, 1080, 255);
  lbl_devise = label(QString());
  place(lbl_devise, 5820, 2430, 570, 255);

  Frame1 = new QGroupBox;
  place(Frame1, 120, 2820, 6270, 1500);
  place(label(QStringLiteral("Date:")), 240, 3090, 540, 255);
  DTPicker = new QDateEdit;
  DTPicker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  DTPicker->setCalendarPopup(true);
  place(DTPicker, 780, 3060, 1500, 315);
  place(label(QStringLiteral("Mode de paiement:")), 2400, 3090, 1590, 255);
  mode_paiement = new QComboBox;
  place(mode_paiement, 4020, 3060, 1740, 315);
  btn_ajouter_modepaiement = new QPushButton(QStringLiteral("+ / -"));
  place(btn_ajouter_modepaiement, 5820, 3060, 480, 315);
  place(label(QString::fromUtf8(kind.amountCaption)), 240, 3690, 2280, 255);
  txt_montant_ttc = new QLineEdit;
  txt_montant_ttc->setAlignment(Qt::AlignRight);
  place(txt_montant_ttc, 2550, 3660, 1170, 315);
  lbl_devise2 = label(QString());
  place(lbl_devise2, 3780, 3690, 660, 255);
  btn_ajouter = new QPushButton(QStringLiteral("&Ajouter"));
  place(btn_ajouter, 4560, 3630, 1740, 375);

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 4920, 4440, 1470, 375);

  connect(btn_ajouter, &QPushButton::clicked, this, &PaymentWindow::btn_ajouter_Click);
  // Enter in the amount field adds the row just as the button does.
  connect(txt_montant_ttc, &QLineEdit::returnPressed, this, &PaymentWindow::btn_ajouter_Click);
  connect(btn_supprimer, &QPushButton::clicked, this, &PaymentWindow::btn_supprimer_Click);
  connect(btn_ajouter_modepaiement, &QPushButton::clicked, this,
          &PaymentWindow::btn_ajouter_modepaiement_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &PaymentWindow::btn_fermer_Click);
}

void PaymentWindow::Form_Load() {
  centreOnScreen();
  QStringList titles{QStringLiteral("Date"), QStringLiteral("Mode de paiement"),
                     QStringLiteral("Montant TTC")};
  // The fourth column exists only when the kind's table has a provenance; the width loop then
  // reads four entries of columnWidths, otherwise three.
  if (kind_.table.provenance) titles << QStringLiteral("Provenance");
  List->setColumnCount(static_cast<int>(titles.size()));
  List->setHeaderLabels(titles);
  // The header of the amount column is right-aligned to match its cells.
  List->headerItem()->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
  for (int i = 0; i < List->columnCount(); ++i)
    List->setColumnWidth(i, Twips::toPixels(kind_.columnWidths[i]));
  ClearList();
}

// Resets the list, the total, the amount (to "0,00") and the date (to today), then refills the
// payment modes.
void PaymentWindow::ClearList() {
  List->clear();
  lbl_total->clear();
  // The currency is read again from the main window at each reset.
  lbl_devise->setText(MainWindow::get().devise);
  lbl_devise2->setText(MainWindow::get().devise);
  txt_montant_ttc->setText(QStringLiteral("0,00"));
  lbl_titre->clear();
  DTPicker->setDate(Desktop::current().today());
  RefreshPaiement();
}

void PaymentWindow::RefreshPaiement() {
  // A list of modes not read whole is not shown as if it were: the user is told, and the combo
  // keeps the modes it held.
  QString error;
  const QStringList modes = NameList::paymentModes().names(MainWindow::get().cnx, &error);
  if (error.isEmpty()) {
    mode_paiement->clear();
    mode_paiement->addItems(modes);
  } else {
    reportUnreadable(QStringLiteral("La liste des modes de paiement n'a pas pu être lue"), error);
  }
  // In both branches no mode is left chosen, so an add made without picking one is refused by the
  // empty-mode check.
  mode_paiement->setCurrentIndex(-1);
}

void PaymentWindow::RefreshList() {
  // The modes and the rows: a failure is told once.
  const DatabaseAction action;
  ClearList();
  // State is reset before anything else, so a new document leaves readWhole_ true, changedByUser_
  // false and no stored rows.
  readWhole_ = true;
  changedByUser_ = false;
  storedRows_.clear();
  // An empty id means a new document: there is nothing to read.
  if (id_piece.isEmpty()) {
    lbl_titre->setText(QString::fromUtf8(kind_.newTitle));
    return;
  }
  lbl_titre->setText(QString::fromUtf8(kind_.storedTitle));
  QString error;
  std::vector<PaymentRow> rows = PaymentRows::read(MainWindow::get().cnx, kind_.table, id_piece.toInt(), &error);
  // A list that missed stored rows would have them deleted by the editor's save: the user is
  // told, nothing read is shown as if it were the whole, and the save refuses to write it back.
  readWhole_ = error.isEmpty();
  if (!readWhole_) {
    reportUnreadable(QString::fromUtf8(kind_.unreadable), error);
    return;
  }
  // storedRows_ is filled only after a whole read; the loop below indexes into it.
  storedRows_ = std::move(rows);
  for (size_t i = 0; i < storedRows_.size(); ++i) {
    const PaymentRow& row = storedRows_[i];
    QTreeWidgetItem* item =
        appendRow(DateText::display(row.date), row.mode, PaymentRows::amountCell(row.amount), row.provenance);
    // The index ties the item to its stored row. Deleting an item leaves storedRows_ untouched, so
    // the other items' indices stay right.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
  }
  // On a failed read this is skipped, and the total stays blank from ClearList.
  showTotal();
}

QTreeWidgetItem* PaymentWindow::appendRow(const QString& date, const QString& mode, const QString& amount,
                                          const QString& provenance) {
  auto* item = new QTreeWidgetItem(List);
  item->setText(0, date);
  item->setText(1, mode);
  item->setText(kAmountColumn, amount);
  item->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
  if (kind_.table.provenance) item->setText(3, provenance);
  return item;
}

QStringList PaymentWindow::amounts() const {
  QStringList cells;
  for (int i = 0; i < List->topLevelItemCount(); ++i) cells << List->topLevelItem(i)->text(kAmountColumn);
  return cells;
}

std::vector<PaymentWindow::ListedRow> PaymentWindow::rows() const {
  std::vector<ListedRow> listed;
  for (int i = 0; i < List->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = List->topLevelItem(i);
    const QVariant stored = item->data(0, Qt::UserRole);
    if (stored.isValid()) {
      // The index is in range: storedRows_ changes only in RefreshList, after ClearList has
      // emptied the list.
      listed.push_back({storedRows_.at(stored.toInt()), true});
    } else {
      // A row added here has no provenance: the deposit was taken on this document.
      listed.push_back({{DateText::fromDisplay(item->text(0)), item->text(1), item->text(kAmountColumn), QString()},
                        false});
    }
  }
  return listed;
}

void PaymentWindow::showTotal() {
  // The total adds the cell texts, so added rows and stored rows count alike.
  lbl_total->setText(NumberText::shortest(PaymentRows::total(amounts())));
}

void PaymentWindow::btn_ajouter_Click() {
  // The checks run in order (amount, then mode, then date); the first that fails shows its message
  // and nothing is added.
  const std::optional<QString> amount = PaymentRows::typedAmount(txt_montant_ttc->text());
  const QString mode = mode_paiement->currentText();
  const QString date = DateText::display(DTPicker->date());
  auto refuse = [](const char* message) {
    MsgBox(QString::fromUtf8(message), MsgStyle::Exclamation, QStringLiteral("Attention"));
  };
  if (!amount) return refuse("Merci de saisir un montant plus grand que zéro.");
  if (mode.isEmpty()) return refuse(kind_.noModeMessage);
  if (date.isEmpty()) return refuse(kind_.noDateMessage);

  // An added row carries no UserRole data, which is how rows() knows it was not read from the
  // table.
  appendRow(date, mode, *amount, QString());
  changedByUser_ = true;
  showTotal();
  // Only the amount is reset; the date and the mode stay for the next entry.
  txt_montant_ttc->setText(QStringLiteral("0,00"));
}

void PaymentWindow::btn_supprimer_Click() {
  QTreeWidgetItem* selected = List->currentItem();
  // A current item that is no longer selected is not deleted; the click then does nothing.
  if (List->topLevelItemCount() == 0 || !selected || !selected->isSelected()) return;
  delete selected;
  changedByUser_ = true;
  showTotal();
}

void PaymentWindow::btn_ajouter_modepaiement_Click() {
  FormConfigModePaiement& modes = form<FormConfigModePaiement>();
  modes.appelant = QString::fromUtf8(kind_.appelant);
  // The mode editor gives this window the current modes, and the user, back when it closes.
  modes.setReturn(modes.appelant, [this] {
    RefreshPaiement();
    setEnabled(true);
    raise();
    activateWindow();
  });
  setEnabled(false);
  modes.show();
  modes.raise();
  modes.activateWindow();
}

void PaymentWindow::setEditor(const QString& kind, EditorReturn editorReturn) {
  // A second registration for the same kind replaces the first.
  editors_[kind] = std::move(editorReturn);
}

void PaymentWindow::btn_fermer_Click() {
  // The total is always formatted with two decimals.
  const QString total = NumberText::fixed(PaymentRows::total(amounts()), 2);
  // The payments are an invoice's; the deposits go back to the editor of an invoice, or else of
  // an order.
  const EditorKind* primed = EditorKinds::byDepositKind(type_piece);
  // Example: a deposit window (invoicesOnly false) primed with a kind whose EditorKind has
  // payments returns to the invoice editor; an unknown kind (primed null) returns to the order
  // editor.
  const QString editor = kind_.invoicesOnly || (primed && primed->hasPayments) ? DocumentKind::kFacture
                                                                             : DocumentKind::kBonDeCommande;
  const auto it = editors_.find(editor);
  // The total is written before the window hides and backToEditor runs after it. With no editor
  // registered, the window just hides.
  if (it != editors_.end() && it->second.writeTotal) it->second.writeTotal(total);
  hide();
  if (it != editors_.end() && it->second.backToEditor) it->second.backToEditor();
}
