#include "windows/clients/FormClients.h"

#include <utility>

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "windows/clients/ClientPictures.h"
#include "core/ClientStore.h"
#include "windows/clients/OptionGroup.h"
#include "windows/catalogue/FormSelectRef.h"
#include "core/DateText.h"
#include "core/TypedText.h"
#include "platform/ErrorPolicy.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "core/DocumentKind.h"
#include "platform/MainWindow.h"
#include "windows/clients/ClientTarget.h"

namespace {

// Where a list row or a combo item keeps its key, and its picture's key.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

const char* const kBlankRecord = "< Fiche Vierge >";

// The client file titles its refusals "Erreur Bloquante".
void blocking(const QString& text) {
  MsgBox(text, MsgStyle::Exclamation, QStringLiteral("Erreur Bloquante"));
}

// True when the statement was refused; the user has then been told the driver's words.
bool refused(const Query& q) {
  if (q.ok()) return false;
  reportDatabaseError(q.error(), QStringLiteral("Erreur Bloquante"));
  return true;
}

// Places a control inside a frame, in twips from the frame's corner.
template <class W>
W* inFrame(QGroupBox* frame, W* control, int left, int top, int width, int height) {
  control->setParent(frame);
  control->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
  return control;
}

QLabel* caption(QGroupBox* frame, const char* text, int left, int top, int width) {
  return inFrame(frame, new QLabel(QString::fromUtf8(text)), left, top, width, 240);
}

}  // namespace

FormClients::FormClients()
    : ChildWindow(QStringLiteral("Mes clients (Ajouter/Modifier/Supprimer)"), 9660, 7230) {
  createControls();
  setKeyboardOrder();

  connect(afficher, &QComboBox::activated, this, &FormClients::afficher_Click);
  // A row is chosen when it becomes the selected one, by the mouse or the keyboard; the list
  // taking the focus alone chooses nothing, so a record being typed is not lost.
  connect(ListClient, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (QTreeWidgetItem* row = selectedRow()) ListClient_ItemClick(row);
  });
  connect(btn_nouveau, &QPushButton::clicked, this, &FormClients::btn_nouveau_Click);
  connect(btn_appliquer, &QPushButton::clicked, this, &FormClients::btn_appliquer_Click);
  connect(btn_supprimer, &QPushButton::clicked, this, &FormClients::btn_supprimer_Click);
  connect(btn_quitter, &QPushButton::clicked, this, &FormClients::btn_quitter_Click);
}

void FormClients::createControls() {
  lbl_titre =
      new QLabel(QStringLiteral("Fiche client - Séléctionnez un client pour afficher ses informations"));
  QFont bold = lbl_titre->font();
  bold.setBold(true);
  lbl_titre->setFont(bold);
  place(lbl_titre, 120, 90, 9420, 285);

  place(new QLabel(QStringLiteral("Afficher :")), 120, 525, 840, 240);
  afficher = new QComboBox;
  afficher->setIconSize(QSize(16, 16));
  place(afficher, 960, 480, 2415, 330);

  ListClient = new QTreeWidget;
  ListClient->setRootIsDecorated(false);
  ListClient->setSelectionMode(QAbstractItemView::SingleSelection);
  ListClient->setIconSize(QSize(16, 16));
  ListClient->setColumnCount(1);
  ListClient->header()->setStretchLastSection(false);
  ListClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  place(ListClient, 120, 900, 3255, 5580);

  // ---- Informations générales
  frameGeneral = new QGroupBox(QStringLiteral("Informations générales"));
  place(frameGeneral, 3495, 420, 6045, 2310);
  caption(frameGeneral, "Type de client :", 120, 330, 1500);
  Particulier = inFrame(frameGeneral, new QRadioButton(QStringLiteral("Particulier")), 1680, 300, 1400, 285);
  Societe = inFrame(frameGeneral, new QRadioButton(QStringLiteral("Société")), 3120, 300, 1400, 285);
  caption(frameGeneral, "Civilité :", 120, 690, 1500);
  Mr = inFrame(frameGeneral, new QRadioButton(QStringLiteral("Mr.")), 1680, 660, 900, 285);
  Mme = inFrame(frameGeneral, new QRadioButton(QStringLiteral("Mme.")), 2640, 660, 900, 285);
  Mlle = inFrame(frameGeneral, new QRadioButton(QStringLiteral("Mlle.")), 3600, 660, 900, 285);
  typeClient = new OptionGroup({Particulier, Societe}, this);
  civilite = new OptionGroup({Mr, Mme, Mlle}, this);
  caption(frameGeneral, "Date de création :", 120, 1050, 1500);
  lbl_date_creation = inFrame(frameGeneral, new QLabel, 1680, 1050, 2400, 240);
  caption(frameGeneral, "Nom / Prénom :", 120, 1440, 1500);
  txt_nom = inFrame(frameGeneral, new QLineEdit, 1680, 1395, 2100, 315);
  txt_prenom = inFrame(frameGeneral, new QLineEdit, 3840, 1395, 2085, 315);
  caption(frameGeneral, "Ou Nom Société :", 120, 1860, 1500);
  txt_societe = inFrame(frameGeneral, new QLineEdit, 1680, 1815, 4245, 315);

  // ---- Registration numbers of a company
  frameCompany = new QGroupBox(QStringLiteral("Pour les clients de type \"Société\" uniquement"));
  place(frameCompany, 3495, 2790, 6045, 780);
  caption(frameCompany, "RCS:", 120, 375, 540);
  txt_rcs = inFrame(frameCompany, new QLineEdit, 720, 330, 2160, 315);
  caption(frameCompany, "TVA Intra:", 3000, 375, 900);
  txt_tva = inFrame(frameCompany, new QLineEdit, 3900, 330, 2025, 315);

  // ---- Coordonnées postales
  framePostal = new QGroupBox(QStringLiteral("Coordonnées postales"));
  place(framePostal, 3495, 3630, 6045, 1590);
  caption(framePostal, "Adresse :", 120, 375, 1500);
  txt_adresse = inFrame(framePostal, new QLineEdit, 1680, 330, 4245, 315);
  caption(framePostal, "Code postal :", 120, 765, 1500);
  txt_code_postal = inFrame(framePostal, new QLineEdit, 1680, 720, 1200, 315);
  caption(framePostal, "Ville :", 3000, 765, 600);
  txt_ville = inFrame(framePostal, new QLineEdit, 3600, 720, 2325, 315);
  caption(framePostal, "Pays :", 120, 1155, 1500);
  // The box also takes a typed country, and shows a stored one that is not in the list.
  ListPays = inFrame(framePostal, new QComboBox, 1680, 1110, 2700, 330);
  ListPays->setEditable(true);
  ListPays->setInsertPolicy(QComboBox::NoInsert);
  ListPays->setIconSize(QSize(16, 16));

  // ---- Autres coordonnées
  frameOther = new QGroupBox(QStringLiteral("Autres coordonnées"));
  place(frameOther, 3495, 5280, 6045, 1200);
  caption(frameOther, "Tél.Fixe :", 120, 375, 900);
  txt_tel_fixe = inFrame(frameOther, new QLineEdit, 1080, 330, 1860, 315);
  caption(frameOther, "Tél. GSM :", 3060, 375, 900);
  txt_tel_gsm = inFrame(frameOther, new QLineEdit, 3960, 330, 1965, 315);
  caption(frameOther, "Fax :", 120, 765, 900);
  txt_fax = inFrame(frameOther, new QLineEdit, 1080, 720, 1860, 315);
  caption(frameOther, "Email :", 3060, 765, 900);
  txt_email = inFrame(frameOther, new QLineEdit, 3960, 720, 1965, 315);

  btn_supprimer = new QPushButton(QStringLiteral("&Supprimer"));
  place(btn_supprimer, 120, 6660, 2265, 420);
  btn_nouveau = new QPushButton(QStringLiteral("&A&jouter Client(e)"));
  place(btn_nouveau, 2505, 6660, 2265, 420);
  btn_appliquer = new QPushButton(QStringLiteral("&Appliquer les modifications"));
  place(btn_appliquer, 4890, 6660, 2265, 420);
  btn_quitter = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_quitter, 7275, 6660, 2265, 420);
}

void FormClients::setKeyboardOrder() {
  const QList<QWidget*> order = {afficher,      Particulier,  Societe,         Mr,
                                 Mme,           Mlle,         txt_nom,         txt_prenom,
                                 txt_societe,   txt_adresse,  txt_code_postal, txt_ville,
                                 ListPays,      txt_tel_fixe, txt_tel_gsm,     txt_fax,
                                 txt_email,     ListClient,   btn_supprimer,   btn_nouveau,
                                 btn_appliquer, btn_quitter,  txt_rcs,         txt_tva};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // Escape in any of them closes the window as "&Fermer" does.
  for (QWidget* control : order) control->installEventFilter(this);
  ListPays->lineEdit()->installEventFilter(this);
  afficher->setFocus();
}

bool FormClients::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    btn_quitter_Click();
    return true;
  }
  return ChildWindow::eventFilter(watched, event);
}

void FormClients::Form_Load() {
  // The list and the country box are read: a failure is told once.
  const DatabaseAction action;
  centreOnScreen();
  ListClient->setHeaderLabels({QStringLiteral("Numéro")});
  ListClient->setColumnWidth(0, Twips::toPixels(3255));
  for (const ClientFilter& f : clientFilters()) {
    const QString key = QLatin1String(f.key);
    afficher->addItem(ClientPictures::client(QLatin1String(f.picture)), QString::fromUtf8(f.text), key);
    afficher->setItemData(afficher->count() - 1, QLatin1String(f.picture), kPictureRole);
  }
  afficher->setCurrentIndex(afficher->findData(QStringLiteral("R")));
  refresh_ListClient();
  clear_info();
}

// ---- List

void FormClients::refresh_ListClient() {
  const auto addRow = [this](const ClientListEntry& entry) {
    auto* row = new QTreeWidgetItem(ListClient, {entry.text});
    row->setData(0, kKeyRole, entry.key);
    row->setData(0, kPictureRole, entry.picture);
    row->setIcon(0, ClientPictures::client(entry.picture));
  };
  const ClientListEntry blank{QStringLiteral("#0"), QString::fromUtf8(kBlankRecord), QString()};
  // With no filter chosen, every client is listed.
  const QString filter =
      afficher->currentIndex() < 0 ? QStringLiteral("R") : afficher->currentData().toString();
  QString error;
  const std::vector<ClientListEntry> entries = ClientStore::listed(filter, &error);
  if (!error.isEmpty()) {
    // A file that could not be read whole is not shown as if it were: the list keeps the clients
    // it showed, and the filter they were chosen by.
    reportUnreadable(QStringLiteral("La liste des clients n'a pas pu être lue"), error);
    if (!shownFilter_.isEmpty()) afficher->setCurrentIndex(afficher->findData(shownFilter_));
    if (ListClient->topLevelItemCount() == 0) addRow(blank);
    return;
  }
  ListClient->clear();
  addRow(blank);
  for (const ClientListEntry& entry : entries) addRow(entry);
  shownFilter_ = filter;
}

void FormClients::showClient(int idClient) {
  const QString key = QStringLiteral("#%1").arg(idClient);
  const auto listed = [this, &key]() -> QTreeWidgetItem* {
    for (int i = 0; i < ListClient->topLevelItemCount(); ++i) {
      if (ListClient->topLevelItem(i)->data(0, kKeyRole).toString() == key) return ListClient->topLevelItem(i);
    }
    return nullptr;
  };
  QTreeWidgetItem* row = listed();
  if (!row) {
    afficher->setCurrentIndex(afficher->findData(QStringLiteral("R")));
    refresh_ListClient();
    row = listed();
  }
  if (!row) return;
  // Selecting the row shows its record.
  ListClient->setCurrentItem(row);
  ListClient->scrollToItem(row);
}

void FormClients::afficher_Click() {
  // The record and the list are read again: a failure is told once.
  const DatabaseAction action;
  refresh_ListClient();
  clear_info();
}

QTreeWidgetItem* FormClients::selectedRow() const {
  return ListClient->selectedItems().value(0);
}

// ---- Record

void FormClients::clear_info() {
  readCountries();
  clearRecord();
}

void FormClients::readCountries() {
  QString error;
  const QStringList countries = ClientStore::countries(&error);
  countriesRead_ = error.isEmpty();
  if (!countriesRead_) {
    // The box keeps the countries it listed; the record is emptied all the same.
    reportUnreadable(QStringLiteral("La liste des pays n'a pas pu être lue"), error);
    return;
  }
  ListPays->clear();
  for (const QString& pays : countries) {
    ListPays->addItem(ClientPictures::country(pays), pays, pays);
    ListPays->setItemData(ListPays->count() - 1, pays, kPictureRole);
  }
}

void FormClients::clearRecord() {
  selectCountry(QStringLiteral("France"));
  typeClient->clear();
  civilite->clear();
  lbl_date_creation->clear();
  for (QLineEdit* box : {txt_nom, txt_prenom, txt_societe, txt_adresse, txt_code_postal, txt_ville,
                         txt_tel_fixe, txt_tel_gsm, txt_fax, txt_email, txt_rcs, txt_tva}) {
    box->clear();
  }
}

void FormClients::showEvent(QShowEvent* event) {
  ChildWindow::showEvent(event);
  // Countries that could not be read were left by the close to this opening.
  if (!std::exchange(countriesAtOpening_, false)) return;
  const DatabaseAction action;
  readCountries();
  selectCountry(QStringLiteral("France"));
}

void FormClients::selectCountry(const QString& pays) {
  const int index = ListPays->findData(pays, kKeyRole);
  ListPays->setCurrentIndex(index);
  // A country that the box does not list is shown as its text, so that a change of the
  // record writes it back unchanged.
  if (index < 0) ListPays->setEditText(pays);
}

void FormClients::ListClient_ItemClick(QTreeWidgetItem* item) {
  const int id = idFromKey(item->data(0, kKeyRole).toString());
  if (id <= 0) {
    clear_info();
    return;
  }
  Query q = ClientStore::find(id);
  const bool found = q.next();
  if (!q.ok()) {
    reportUnreadable(QStringLiteral("La fiche du client n'a pas pu être lue"), q.error());
    return;
  }
  if (!found) {
    blocking(QStringLiteral("Ce client n'existe plus dans la base de données."));
    return;
  }
  showRecord(ClientRow::from(q));
}

void FormClients::showRecord(const ClientRow& row) {
  lbl_date_creation->setText(DateText::display(row.date_creation));
  txt_nom->setText(row.nom);
  txt_prenom->setText(row.prenom);
  txt_societe->setText(row.societe);
  txt_adresse->setText(row.adresse);
  txt_code_postal->setText(row.code_postal);
  txt_ville->setText(row.ville);
  txt_tel_fixe->setText(row.tel_fixe);
  txt_tel_gsm->setText(row.tel_port);
  txt_fax->setText(row.fax);
  txt_email->setText(row.email);
  txt_rcs->setText(row.rcs);
  txt_tva->setText(row.tva);

  // The civility shown is the client's own, never one left over from the client shown before.
  civilite->clear();
  if (row.societe.isEmpty()) {
    typeClient->select(Particulier);
  } else {
    typeClient->select(Societe);
  }
  if (row.civilite == QLatin1String("Mr.")) civilite->select(Mr);
  if (row.civilite == QLatin1String("Mme.")) civilite->select(Mme);
  if (row.civilite == QLatin1String("Mlle.")) civilite->select(Mlle);

  selectCountry(row.pays);
}

ClientEntry FormClients::record() const {
  ClientEntry e;
  if (Particulier->isChecked()) e.kind = ClientKind::Particulier;
  if (Societe->isChecked()) e.kind = ClientKind::Societe;
  if (Mlle->isChecked()) e.civility = Civility::Mlle;
  if (Mme->isChecked()) e.civility = Civility::Mme;
  if (Mr->isChecked()) e.civility = Civility::Mr;
  e.nom = txt_nom->text();
  e.prenom = txt_prenom->text();
  e.societe = txt_societe->text();
  e.adresse = txt_adresse->text();
  e.code_postal = txt_code_postal->text();
  e.ville = txt_ville->text();
  e.pays = ListPays->currentText();
  e.tel_fixe = txt_tel_fixe->text();
  e.tel_port = txt_tel_gsm->text();
  e.fax = txt_fax->text();
  e.email = txt_email->text();
  e.rcs = txt_rcs->text();
  e.tva = txt_tva->text();
  return e;
}

bool FormClients::refuses(const ClientEntry& entry, ClientAction action) {
  const std::optional<RefusedEntry> failure = firstFailedCheck(entry, action);
  if (failure) {
    blocking(failure->message);
    if (failure->emptiesSociete) txt_societe->clear();
    if (failure->emptiesNames) {
      txt_prenom->clear();
      txt_nom->clear();
    }
    return true;
  }
  // Every text must fit a backup of the base, alone and in the snapshot that its documents keep;
  // the record stays as typed.
  return showsRefusal(typedTextRefusal(entry), QStringLiteral("Erreur Bloquante"));
}

// ---- Buttons

void FormClients::btn_nouveau_Click() {
  const DatabaseAction action;
  const QDate today = Desktop::current().today();
  const ClientEntry entry = record();
  if (refuses(entry, ClientAction::Add)) return;
  const ClientRow row = rowOf(entry);

  Query same = ClientStore::sameClients(row);
  if (refused(same)) return;
  if (same.next()) {
    blocking(QStringLiteral(
        "Un client est déjà enregistré dans la base avec la même civilité, prénom, nom/société, "
        "adresse, code postal, et ville"));
    return;
  }
  if (refused(ClientStore::insert(row, today))) return;
  // Read at once, on this connection: the editor that opened the window selects this client.
  lastAddedId_ = Database::shared().lastInsertId();

  refresh_ListClient();
  clear_info();
  client_ajoute = 1;
}

void FormClients::btn_appliquer_Click() {
  const DatabaseAction action;
  QTreeWidgetItem* selected = selectedRow();
  if (!selected) return;
  const int id = idFromKey(selected->data(0, kKeyRole).toString());
  const ClientEntry entry = record();
  if (refuses(entry, ClientAction::Apply)) return;
  if (refused(ClientStore::update(id, rowOf(entry)))) return;
  refresh_ListClient();
  clear_info();
}

void FormClients::btn_supprimer_Click() {
  const DatabaseAction action;
  QTreeWidgetItem* selected = selectedRow();
  if (!selected) return;
  const int id = idFromKey(selected->data(0, kKeyRole).toString());
  if (MsgBox(QStringLiteral("Voulez-vous vraiment supprimer ce client ?"), MsgStyle::YesNo,
             QStringLiteral("Supprimer un client")) != MsgResult::Yes) {
    return;
  }
  if (refused(ClientStore::remove(id))) return;
  refresh_ListClient();
  clear_info();
}

void FormClients::btn_quitter_Click() {
  const DatabaseAction action;
  refresh_ListClient();
  // Countries that could not be read are read at the next opening rather than now: the user was
  // told already, and the table may be back by then.
  if (countriesRead_) {
    clear_info();
  } else {
    clearRecord();
    countriesAtOpening_ = true;
  }
  if (handBackToEditor()) return;
  // Opened from the main window: the main window takes over again. No window is given the focus.
  MainWindow::get().setEnabled(true);
  hide();
}

qint16* FormClients::callerFlag(const QString& call) {
  if (call == QLatin1String("appel_devis")) return &appel_devis;
  if (call == QLatin1String("appel_facture")) return &appel_facture;
  if (call == QLatin1String("appel_bdc")) return &appel_bdc;
  if (call == QLatin1String("appel_avoir")) return &appel_avoir;
  return nullptr;
}

// When a document editor opened the window (its flag is 1; the editors are tried in the order of
// the editor kinds: quote, invoice, order), closing gives that editor back: enabled, its client
// list reloaded and, when a client was added meanwhile, that client selected. A flag whose
// editor the program does not provide yet is left alone.
bool FormClients::handBackToEditor() {
  QWidget* editor = nullptr;
  for (const EditorKind& kind : EditorKinds::all()) {
    qint16* flag = callerFlag(kind.clientFileCall);
    if (!flag || *flag != 1) continue;
    editor = Forms::byRole(kind.typeFacture);
    if (!editor) continue;
    *flag = 0;
    break;
  }
  auto* target = dynamic_cast<ClientTarget*>(editor);
  if (!target) return false;
  editor->setEnabled(true);
  form<FormSelectRef>().setEnabled(true);
  hide();
  target->RefreshClient();
  if (client_ajoute == 1 && lastAddedId_ > 0) {
    // A client deleted meanwhile is not listed: the editor keeps the entry it shows.
    QComboBox* list = target->clientList();
    const int added = list->findData(QStringLiteral("#%1").arg(lastAddedId_));
    if (added >= 0) list->setCurrentIndex(added);
  }
  editor->activateWindow();
  return true;
}
