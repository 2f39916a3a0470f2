/*
 * Lists the cash outflows of one day and lets the user add, change or delete them. The date box
 * drives RefreshSorties, which reads the day through CashOutflows and fills the list with 'id#'
 * keys; choosing a row reads that outflow again and fills the entry. Add and change first go
 * through checkedAmount, and each successful write is followed by a refresh, so the list is reread
 * after every change. The event filter and the itemClicked handler together make a click on the
 * already chosen row refill the entry, without a second read on a click that changes the row.
 */
#include "windows/payments/FormSortiesEspeces.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/CashOutflows.h"
#include "core/PaymentRows.h"
#include "core/TypedText.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"

namespace {

// Each row's key: its id followed by "#".
constexpr int kKeyRole = Qt::UserRole;

// Warning box with a title chosen by the caller.
void attention(const char* message, const char* title) {
  MsgBox(QString::fromUtf8(message), MsgStyle::Exclamation, QString::fromUtf8(title));
}

// True only when the user answers Yes.
bool confirmed(const char* question) {
  return MsgBox(QString::fromUtf8(question), MsgStyle::InformationYesNo, QStringLiteral("Confirmation")) ==
         MsgResult::Yes;
}

}  // namespace

FormSortiesEspeces::FormSortiesEspeces()
    : ChildWindow(QStringLiteral("Gestion des sorties d'espèces"), 7800, 5700) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  Label1 = new QLabel(QStringLiteral("Afficher les sorties d'espéces du:"));
  place(Label1, 120, 150, 2880, 255);
  dtp_date_sortie = new QDateEdit;
  dtp_date_sortie->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dtp_date_sortie->setCalendarPopup(true);
  place(dtp_date_sortie, 3060, 120, 1500, 315);
  btn_supprimer = new QPushButton(QStringLiteral("&Supprimer"));
  place(btn_supprimer, 6000, 90, 1680, 375);

  ListSorties = new QTreeWidget;
  ListSorties->setRootIsDecorated(false);
  ListSorties->setUniformRowHeights(true);
  ListSorties->setAllColumnsShowFocus(true);
  // At most one row is selected; selectedId reads the first selected item.
  ListSorties->setSelectionMode(QAbstractItemView::SingleSelection);
  ListSorties->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The last column is not stretched; AjusteColonnes sets both widths itself.
  ListSorties->header()->setStretchLastSection(false);
  place(ListSorties, 120, 570, 7560, 2760);

  Frame1 = new QGroupBox(QStringLiteral("AJOUTER / MODIFIER UNE SORTIE"));
  place(Frame1, 120, 3450, 7560, 1620);
  Label2 = new QLabel(QStringLiteral("Justificatif de la sortie:"));
  place(Label2, 240, 3780, 2100, 255);
  txt_justificatif_sortie = new QLineEdit;
  place(txt_justificatif_sortie, 2400, 3750, 5160, 315);
  Label3 = new QLabel(QStringLiteral("Montant TTC de la sortie:"));
  place(Label3, 240, 4200, 2100, 255);
  txt_montant_sortie = new QLineEdit;
  txt_montant_sortie->setAlignment(Qt::AlignRight);
  place(txt_montant_sortie, 2400, 4170, 1200, 315);
  lbl_devise = new QLabel;
  place(lbl_devise, 3660, 4200, 900, 255);
  btn_ajouter = new QPushButton(QStringLiteral("&Ajouter"));
  place(btn_ajouter, 2400, 4590, 1500, 375);
  btn_modifier = new QPushButton(QStringLiteral("&Modifier la sortie sélectionnée"));
  place(btn_modifier, 4020, 4590, 3540, 375);

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 6000, 5190, 1680, 375);

  // The keyboard follows the window from the day to its list, then the entry and its buttons.
  setTabOrder(dtp_date_sortie, ListSorties);
  setTabOrder(ListSorties, btn_supprimer);
  setTabOrder(btn_supprimer, txt_justificatif_sortie);
  setTabOrder(txt_justificatif_sortie, txt_montant_sortie);
  setTabOrder(txt_montant_sortie, btn_ajouter);
  setTabOrder(btn_ajouter, btn_modifier);
  setTabOrder(btn_modifier, btn_fermer);

  connect(btn_ajouter, &QPushButton::clicked, this, &FormSortiesEspeces::btn_ajouter_Click);
  connect(btn_modifier, &QPushButton::clicked, this, &FormSortiesEspeces::btn_modifier_Click);
  connect(btn_supprimer, &QPushButton::clicked, this, &FormSortiesEspeces::btn_supprimer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormSortiesEspeces::btn_fermer_Click);
  // Any date change, by keyboard or calendar, rereads the list and clears the entry.
  connect(dtp_date_sortie, &QDateEdit::dateChanged, this, &FormSortiesEspeces::dtp_date_sortie_Change);
  // A row chosen with the mouse or the keyboard fills the entry; a click on the row already
  // chosen fills it again with the stored texts.
  connect(ListSorties, &QTreeWidget::itemSelectionChanged, this, &FormSortiesEspeces::ListSorties_Click);
  // A click that chose another row has filled the entry with its choice: it is read once.
  ListSorties->viewport()->installEventFilter(this);
  // When the press found this row already chosen, the selection did not change and
  // itemSelectionChanged did not fire, so the entry is refilled here.
  connect(ListSorties, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
    if (row == chosenAtPress_) ListSorties_Click();
  });
}

bool FormSortiesEspeces::eventFilter(QObject* watched, QEvent* event) {
  // Records which row was chosen when a mouse button is pressed on the list, before the click can
  // change the selection.
  if (watched == ListSorties->viewport() && event->type() == QEvent::MouseButtonPress) {
    // value(0) gives nullptr when no row is chosen, which no clicked row can equal.
    chosenAtPress_ = ListSorties->selectedItems().value(0);
  }
  // Events are passed on, never consumed.
  return ChildWindow::eventFilter(watched, event);
}

void FormSortiesEspeces::Form_Load() {
  centreOnScreen();
  // Two columns: the justification and the amount.
  ListSorties->setColumnCount(2);
  ListSorties->setHeaderLabels({QStringLiteral("Justificatif de sortie"), QStringLiteral("Montant TTC")});
}

void FormSortiesEspeces::Reset() {
  {
    // The day's list is read once, below.
    const QSignalBlocker quiet(dtp_date_sortie);
    dtp_date_sortie->setDate(Desktop::current().today());
  }
  lbl_devise->setText(MainWindow::get().devise);
  // The entry is cleared before the list is read, so a failed read still leaves an empty entry.
  ClearSaisie();
  AjusteColonnes();
  RefreshSorties();
}

void FormSortiesEspeces::AjusteColonnes() {
  // Splits the viewport width 70/30 with integer division, e.g. a width of 501 gives 350 and 150,
  // leaving one pixel unassigned.
  const int w = ListSorties->maximumViewportSize().width();
  ListSorties->setColumnWidth(0, w * 70 / 100);
  ListSorties->setColumnWidth(1, w * 30 / 100);
}

void FormSortiesEspeces::ClearSaisie() {
  txt_justificatif_sortie->clear();
  // The amount box starts at zero in the comma-decimal form.
  txt_montant_sortie->setText(QStringLiteral("0,00"));
}

void FormSortiesEspeces::RefreshSorties() {
  const CashOutflows::Day day = CashOutflows::ofDay(MainWindow::get().cnx, dtp_date_sortie->date());
  {
    // Emptying and filling the list is not a user's choice of row.
    const QSignalBlocker quiet(ListSorties);
    ListSorties->clear();
    // A day whose outflows could not all be read shows none of them (the list shown before was
    // another day's, or is changed since).
    for (const CashOutflow& o : day.outflows) {
      auto* item = new QTreeWidgetItem(ListSorties);
      // The key is the id then '#', e.g. id 7 gives '7#'; selectedId removes the '#'.
      item->setData(0, kKeyRole, QString::number(o.id) + u'#');
      item->setText(0, o.justification);
      // The amount cell is formatted by PaymentRows::amountCell.
      item->setText(1, PaymentRows::amountCell(o.amount));
    }
  }
  // Reported once the list's signals are unblocked, with the day in day/month/year form.
  if (!day.error.isEmpty()) {
    reportUnreadable(QStringLiteral("La liste des sorties d'espèces du %1 n'a pas pu être lue")
                         .arg(dtp_date_sortie->date().toString(QStringLiteral("dd/MM/yyyy"))),
                     day.error);
  }
}

QString FormSortiesEspeces::selectedId() const {
  const QList<QTreeWidgetItem*> selected = ListSorties->selectedItems();
  // Empty when no row is chosen; every caller treats that as nothing selected.
  if (selected.isEmpty()) return {};
  // remove drops every '#', giving back the bare id.
  return selected.front()->data(0, kKeyRole).toString().remove(u'#');
}

std::optional<QString> FormSortiesEspeces::checkedAmount() const {
  // storedAmount checks the justification and the amount text together and gives the amount in the
  // form to store; its refusal means a justification or an amount above 0 is missing.
  const std::optional<QString> amount =
      CashOutflows::storedAmount(txt_justificatif_sortie->text(), txt_montant_sortie->text());
  if (!amount) {
    attention("Merci de saisir un justificatif et un montant supérieur à 0", "Attention !");
    return std::nullopt;
  }
  // The justification must fit a backup of the base.
  if (refusesTypedTexts({{TypedText::fieldName(Label2->text()), txt_justificatif_sortie->text(),
                          QStringLiteral("sorties_espece"), QStringLiteral("justificatif_sortie")}})) {
    return std::nullopt;
  }
  // Returns the stored form, which add and change pass to the base instead of the typed text.
  return amount;
}

void FormSortiesEspeces::dtp_date_sortie_Change() {
  // Reads the new day's list, then empties the entry, which no longer belongs to a listed row.
  RefreshSorties();
  ClearSaisie();
}

void FormSortiesEspeces::ListSorties_Click() {
  const QString id = selectedId();
  // No selection, e.g. after the list is emptied, empties the entry.
  if (id.isEmpty()) {
    ClearSaisie();
    return;
  }
  // A row that cannot be read (gone meanwhile, or refused) leaves the entry as it is; a refused
  // read is said.
  QString error;
  // The row is read again from the base rather than from the list's texts, so the entry gets the
  // stored justification and amount.
  const std::optional<CashOutflow> outflow = CashOutflows::find(MainWindow::get().cnx, id.toInt(), &error);
  if (!error.isEmpty()) reportUnreadable(QStringLiteral("La sortie d'espèces choisie n'a pas pu être lue"), error);
  if (!outflow) return;
  txt_justificatif_sortie->setText(outflow->justification);
  txt_montant_sortie->setText(outflow->amount);
}

void FormSortiesEspeces::btn_ajouter_Click() {
  const std::optional<QString> amount = checkedAmount();
  if (!amount) return;
  // The outflow is stored under the day shown in the date box.
  const WriteResult written = CashOutflows::add(MainWindow::get().cnx, dtp_date_sortie->date(), *amount,
                                                txt_justificatif_sortie->text());
  // On failure the entry is kept, so the user can try again.
  if (!written.done()) {
    reportDatabaseError(written.error);
    return;
  }
  ClearSaisie();
  RefreshSorties();
}

void FormSortiesEspeces::btn_modifier_Click() {
  // The entry is checked before the selection, so an invalid entry is reported even when no row is
  // chosen.
  const std::optional<QString> amount = checkedAmount();
  if (!amount) return;
  const QString id = selectedId();
  if (id.isEmpty()) {
    attention("Merci de sélectionner une sortie à modifier", "Attention");
    return;
  }
  // Asked only after every check has passed.
  if (!confirmed("Voulez-vous vraiment modifier cette sortie ?")) return;
  const WriteResult written =
      CashOutflows::change(MainWindow::get().cnx, id.toInt(), *amount, txt_justificatif_sortie->text());
  // Refused is a database error and Missing means the id no longer exists; any other status is
  // taken as success.
  if (written.status == WriteResult::Status::Refused) {
    reportDatabaseError(written.error);
    return;
  }
  if (written.status == WriteResult::Status::Missing) {
    // Deleted from another workstation: the list shows it is gone, the entry stays for a new one.
    attention("Cette sortie n'existe plus dans la base de données.", "Erreur bloquante");
    RefreshSorties();
    return;
  }
  // A successful change rereads the list, then empties the entry.
  RefreshSorties();
  ClearSaisie();
}

void FormSortiesEspeces::btn_supprimer_Click() {
  const QString id = selectedId();
  if (id.isEmpty()) {
    attention("Merci de sélectionner une sortie à supprimer", "Attention");
    return;
  }
  if (!confirmed("Voulez-vous vraiment supprimer cette sortie ?")) return;
  // Deletes by the id taken from the selected row's key.
  const WriteResult written = CashOutflows::remove(MainWindow::get().cnx, id.toInt());
  if (!written.done()) {
    reportDatabaseError(written.error);
    return;
  }
  RefreshSorties();
  ClearSaisie();
}

void FormSortiesEspeces::btn_fermer_Click() {
  // Hides the window and hands input and focus back to the main window.
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.activateWindow();
}
