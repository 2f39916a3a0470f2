#pragma once

#include "platform/ChildWindow.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Rechercher une piéce commerciale": finds documents of every kind by displayed number, kind,
// client, category and a range of creation dates, and shows them in the main window's register
// in place of its rows, newest first.
class FormRecherche : public ChildWindow {
  Q_OBJECT

 public:
  FormRecherche();

  void Form_Load();
  // Every criterion back to its start: no number, kind, client or category; the dates from the
  // first of the current month to today; the client and category lists read again.
  void refresh_contenu();

  void btn_LancerRecherche_Click();
  void btn_annuler_Click();

  QGroupBox* Frame1 = nullptr;
  QLineEdit* Recherche_numero = nullptr;
  QComboBox* Recherche_type = nullptr;
  QComboBox* Recherche_client = nullptr;
  QComboBox* categorie = nullptr;
  QDateEdit* Recherche_Date1 = nullptr;
  QDateEdit* Recherche_date2 = nullptr;
  QPushButton* btn_annuler = nullptr;
  QPushButton* btn_LancerRecherche = nullptr;

 protected:
  void closeRequested() override { btn_annuler_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;
};
