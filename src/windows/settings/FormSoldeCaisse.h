#pragma once

#include "platform/ChildWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Configurer le solde de départ de votre caisse": the cash in the till at the end of a month
// of a year, from which the monthly cash figures start. Shows the main window's copy of the
// values in force; applying writes the configuration row, then that copy.
class FormSoldeCaisse : public ChildWindow {
  Q_OBJECT

 public:
  FormSoldeCaisse();

  void Form_Load();
  // Fills the month and year lists and shows the values in force.
  void Reset();

  void btn_appliquer_Click();
  void btn_fermer_Click();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txt_solde_depart_caisse = nullptr;
  QLabel* lbl_devise = nullptr;
  QLabel* Label3 = nullptr;
  QComboBox* cb_mois = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* cb_annee = nullptr;
  QFrame* Shape1 = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }
};
