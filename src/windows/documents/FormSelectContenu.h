#pragma once

#include <QString>

#include "platform/ChildWindow.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Sélectionnez le contenu à insérer dans l'avoir": the lines of the invoice linked to a credit
// note, each with a check box; the marked lines go into the credit note through its own line
// entry, as lines typed excluding VAT.
class FormSelectContenu : public ChildWindow {
  Q_OBJECT

 public:
  FormSelectContenu();

  // The linked invoice's id, as text; set by the credit-note editor before each opening.
  QString id_facture_liee;

  void Form_Load();
  // Lists the lines of the invoice `id_facture_liee`, none marked.
  void RefreshListContenu();

  void btn_tout_selectionner_Click();
  void btn_tout_deselectionner_Click();
  void btn_inserer_Click();
  void btn_fermer_Click();

  QLabel* lbl_titre = nullptr;
  QTreeWidget* ListContenu = nullptr;
  QPushButton* btn_tout_selectionner = nullptr;
  QPushButton* btn_tout_deselectionner = nullptr;
  QPushButton* btn_inserer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }

 private:
  // A click on a row, its box included, inverts its mark.
  void ListContenu_Click(QTreeWidgetItem* item);
  void markAll(bool marked);
};
