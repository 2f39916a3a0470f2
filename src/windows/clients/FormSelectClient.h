#pragma once

#include <QString>

#include "platform/ChildWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Sélectionneur de client": finds a client by the first letters of a private person's surname
// or of a company's name, shows the client's address and puts the chosen client into the client
// list of the document editor that opened it.
class FormSelectClient : public ChildWindow {
  Q_OBJECT

 public:
  FormSelectClient();

  // ---- Public variable: the editor served ("Devis", "BonDeCommande", "Facture", "Avoir").
  QString type_piece;

  // ---- Public methods
  // A new search: empty text, "Particuliers", every private person listed, empty details.
  void Reset();
  // Rebuilds the list from the search text and the chosen option.
  void RefreshListClient();

  // ---- Events
  void Form_Load();
  void ListClient_ItemClick(QTreeWidgetItem* item);
  void option_Click();
  void btn_selectionner_Click();
  void btn_annuler_Click();

  // ---- Controls
  QLineEdit* txt_search = nullptr;
  QRadioButton* particuliers = nullptr;
  QRadioButton* societes = nullptr;
  QTreeWidget* ListClient = nullptr;
  QGroupBox* frameDetails = nullptr;
  QLabel* lbl_societe = nullptr;
  QLabel* lbl_nom_prenom = nullptr;
  QLabel* lbl_adresse = nullptr;
  QLabel* lbl_cp = nullptr;
  QLabel* lbl_ville = nullptr;
  QPushButton* btn_annuler = nullptr;
  QPushButton* btn_selectionner = nullptr;

 protected:
  void closeRequested() override { btn_annuler_Click(); }

 private:
  void clearDetails();
  // The editor that `type_piece` names, by the editor kinds; nullptr while that editor does not
  // exist.
  QWidget* servedEditor() const;
};
