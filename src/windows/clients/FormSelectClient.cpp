#include "windows/clients/FormSelectClient.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "windows/clients/ClientPictures.h"
#include "core/ClientStore.h"
#include "windows/catalogue/FormSelectRef.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "core/DocumentKind.h"
#include "windows/clients/ClientTarget.h"

namespace {

// Where an entry keeps its key, and its picture's key.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kPictureRole = Qt::UserRole + 1;

// Selects the client of this key in an editor's client list. A client stored since the editor
// filled its list is not in it: the list is read again, and when the client is still missing
// the client chosen before stays chosen.
void chooseClient(ClientTarget& editor, const QString& key) {
  QComboBox* list = editor.clientList();
  int index = list->findData(key);
  if (index < 0) {
    const QString before = editor.clientKey();
    editor.RefreshClient();
    list = editor.clientList();
    index = list->findData(key);
    if (index < 0) index = list->findData(before);
  }
  if (index < 0) return;
  if (index == list->currentIndex()) {
    editor.clientChosenAgain();
  } else {
    list->setCurrentIndex(index);
  }
}

}  // namespace

FormSelectClient::FormSelectClient() : ChildWindow(QStringLiteral("Sélectionneur de client"), 7620, 4395) {
  place(new QLabel(QStringLiteral("Rechercher un client commençant par:")), 120, 120, 3600, 240);
  txt_search = new QLineEdit;
  place(txt_search, 120, 360, 3600, 315);
  particuliers = new QRadioButton(QStringLiteral("Particuliers"));
  place(particuliers, 120, 750, 1740, 255);
  societes = new QRadioButton(QStringLiteral("Sociétés"));
  place(societes, 1980, 750, 1740, 255);
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(particuliers);
  kinds->addButton(societes);
  ListClient = new QTreeWidget;
  ListClient->setHeaderHidden(true);
  ListClient->setRootIsDecorated(false);
  ListClient->setColumnCount(1);
  ListClient->setSelectionMode(QAbstractItemView::SingleSelection);
  ListClient->setIconSize(QSize(16, 16));
  place(ListClient, 120, 1080, 3600, 2640);

  frameDetails = new QGroupBox(QStringLiteral("Détails du client sélectionné"));
  place(frameDetails, 3840, 120, 3660, 3600);
  auto detail = [this](const char* caption, int top, int height = 240) {
    auto* c = new QLabel(QString::fromUtf8(caption), frameDetails);
    c->setGeometry(Twips::toPixels(QRect(120, top, 1200, 240)));
    auto* v = new QLabel(frameDetails);
    v->setGeometry(Twips::toPixels(QRect(1320, top, 2220, height)));
    v->setWordWrap(true);
    v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return v;
  };
  lbl_societe = detail("Société:", 360);
  lbl_nom_prenom = detail("Nom / Prénom:", 720);
  lbl_adresse = detail("Adresse:", 1080, 960);
  lbl_cp = detail("Code postal:", 2160);
  lbl_ville = detail("Ville:", 2520);

  btn_annuler = new QPushButton(QStringLiteral("&Annuler"));
  place(btn_annuler, 120, 3900, 1500, 375);
  btn_selectionner = new QPushButton(QStringLiteral("&Sélectionner"));
  place(btn_selectionner, 6000, 3900, 1500, 375);

  connect(txt_search, &QLineEdit::textChanged, this, &FormSelectClient::RefreshListClient);
  connect(particuliers, &QRadioButton::clicked, this, &FormSelectClient::option_Click);
  connect(societes, &QRadioButton::clicked, this, &FormSelectClient::option_Click);
  // An entry is chosen when it becomes the selected one, by the mouse or the keyboard.
  connect(ListClient, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (QTreeWidgetItem* entry = ListClient->selectedItems().value(0)) ListClient_ItemClick(entry);
  });
  connect(ListClient, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* entry) {
    ListClient_ItemClick(entry);
    btn_selectionner_Click();
  });
  connect(btn_selectionner, &QPushButton::clicked, this, &FormSelectClient::btn_selectionner_Click);
  connect(btn_annuler, &QPushButton::clicked, this, &FormSelectClient::btn_annuler_Click);
}

void FormSelectClient::Form_Load() {
  centreOnScreen();
}

// ---- Search

void FormSelectClient::Reset() {
  {
    const QSignalBlocker quiet(txt_search);
    txt_search->clear();
  }
  particuliers->setChecked(true);
  clearDetails();
  RefreshListClient();
}

void FormSelectClient::RefreshListClient() {
  ListClient->clear();
  QString error;
  const std::vector<ClientListEntry> entries =
      ClientStore::startingWith(txt_search->text(), particuliers->isChecked(), &error);
  // The clients shown before answered another search: none is shown, and the failure is said.
  if (!error.isEmpty()) reportUnreadable(QStringLiteral("La liste des clients n'a pas pu être lue"), error);
  for (const ClientListEntry& entry : entries) {
    auto* item = new QTreeWidgetItem(ListClient, {entry.text});
    item->setData(0, kKeyRole, entry.key);
    item->setData(0, kPictureRole, entry.picture);
    item->setIcon(0, ClientPictures::client(entry.picture));
  }
}

void FormSelectClient::option_Click() {
  RefreshListClient();
  clearDetails();
}

void FormSelectClient::clearDetails() {
  for (QLabel* l : {lbl_societe, lbl_nom_prenom, lbl_adresse, lbl_cp, lbl_ville}) l->clear();
}

void FormSelectClient::ListClient_ItemClick(QTreeWidgetItem* item) {
  Query q = ClientStore::find(idFromKey(item->data(0, kKeyRole).toString()));
  while (q.next()) {
    const ClientRow row = ClientRow::from(q);
    lbl_societe->setText(row.societe);
    lbl_nom_prenom->setText(row.nom + u' ' + row.prenom);
    lbl_adresse->setText(row.adresse);
    lbl_cp->setText(row.code_postal);
    lbl_ville->setText(row.ville);
  }
  if (!q.ok()) reportUnreadable(QStringLiteral("La fiche du client n'a pas pu être lue"), q.error());
}

// ---- Handing the client to the editor

QWidget* FormSelectClient::servedEditor() const {
  // A word whose editor the program does not provide yet serves no editor.
  const EditorKind* kind = EditorKinds::byClientPickerWord(type_piece);
  return kind ? Forms::byRole(kind->typeFacture) : nullptr;
}

void FormSelectClient::btn_selectionner_Click() {
  QTreeWidgetItem* entry = ListClient->selectedItems().value(0);
  if (!entry) return;
  // The editor follows the choice by itself: its purchase total, or the credit note's list of the
  // client's invoices, also when the same client is chosen again.
  if (auto* editor = dynamic_cast<ClientTarget*>(servedEditor())) {
    chooseClient(*editor, entry->data(0, kKeyRole).toString());
  }
  btn_annuler_Click();
}

void FormSelectClient::btn_annuler_Click() {
  hide();
  QWidget* editor = servedEditor();
  if (editor) editor->setEnabled(true);
  FormSelectRef& references = form<FormSelectRef>();
  references.setEnabled(true);
  // The reference picker first, the editor last: the editor ends up the active window.
  if (references.isVisible()) references.activateWindow();
  if (editor) {
    editor->raise();
    editor->activateWindow();
  }
}
