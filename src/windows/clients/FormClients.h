#pragma once

#include <QtGlobal>

#include "core/ClientRecord.h"
#include "platform/ChildWindow.h"

class OptionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Mes clients (Ajouter/Modifier/Supprimer)": the client file. Lists the clients by kind,
// shows one client's record, adds, changes and deletes clients.
class FormClients : public ChildWindow {
  Q_OBJECT

 public:
  FormClients();

  // ---- Priming of the closing (0 or 1): the document editor that opened the window and waits
  // for it, and whether a client was added since the editor opened it.
  qint16 appel_devis = 0;
  qint16 appel_facture = 0;
  qint16 appel_bdc = 0;
  qint16 appel_avoir = 0;
  qint16 client_ajoute = 0;
  // The flag that a kind's `clientFileCall` names; nullptr for a name the window does not know.
  qint16* callerFlag(const QString& call);

  // ---- Public methods
  // Rebuilds the list by the chosen filter, the blank record "< Fiche Vierge >" first. A list
  // that cannot be read is said, and the list keeps the clients it showed, under their filter.
  void refresh_ListClient();
  // Reloads the country box (one that cannot be read is said, and the box keeps its countries),
  // selects "France" and empties the record.
  void clear_info();
  // Selects the client of this id in the list and shows its record (every client listed when
  // the chosen filter leaves it out); nothing when no client has that id.
  void showClient(int idClient);

  // ---- Events
  void Form_Load();
  void afficher_Click();
  void ListClient_ItemClick(QTreeWidgetItem* item);
  void btn_nouveau_Click();
  void btn_appliquer_Click();
  void btn_supprimer_Click();
  void btn_quitter_Click();

  // ---- Controls
  QLabel* lbl_titre = nullptr;
  QComboBox* afficher = nullptr;
  QTreeWidget* ListClient = nullptr;
  QGroupBox* frameGeneral = nullptr;
  QGroupBox* frameCompany = nullptr;
  QGroupBox* framePostal = nullptr;
  QGroupBox* frameOther = nullptr;
  QRadioButton* Particulier = nullptr;
  QRadioButton* Societe = nullptr;
  QRadioButton* Mr = nullptr;
  QRadioButton* Mme = nullptr;
  QRadioButton* Mlle = nullptr;
  QLabel* lbl_date_creation = nullptr;
  QLineEdit* txt_nom = nullptr;
  QLineEdit* txt_prenom = nullptr;
  QLineEdit* txt_societe = nullptr;
  QLineEdit* txt_adresse = nullptr;
  QLineEdit* txt_code_postal = nullptr;
  QLineEdit* txt_ville = nullptr;
  QComboBox* ListPays = nullptr;
  QLineEdit* txt_tel_fixe = nullptr;
  QLineEdit* txt_tel_gsm = nullptr;
  QLineEdit* txt_fax = nullptr;
  QLineEdit* txt_email = nullptr;
  QLineEdit* txt_rcs = nullptr;
  QLineEdit* txt_tva = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QPushButton* btn_nouveau = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_quitter = nullptr;

  // The kind of client and the civility, each showing at most one option selected.
  OptionGroup* typeClient = nullptr;
  OptionGroup* civilite = nullptr;

 protected:
  void closeRequested() override { btn_quitter_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void createControls();
  void setKeyboardOrder();
  ClientEntry record() const;
  void showRecord(const ClientRow& row);
  void selectCountry(const QString& pays);
  // Reloads the country box from the database; one that cannot be read is said and kept.
  void readCountries();
  // Empties the record, "France" chosen, without reading anything.
  void clearRecord();
  // Shows a refused record's message and empties the boxes it names; true when refused.
  bool refuses(const ClientEntry& entry, ClientAction action);
  QTreeWidgetItem* selectedRow() const;
  bool handBackToEditor();
  // The id of the client added last while the window was open.
  int lastAddedId_ = 0;
  // The filter whose clients the list shows; empty until a list has been read.
  QString shownFilter_;
  // The country box holds the countries as last read whole; when it does not, the close leaves
  // their reading to the next opening.
  bool countriesRead_ = false;
  bool countriesAtOpening_ = false;
};
