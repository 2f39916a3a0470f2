#pragma once

#include <QString>
#include <optional>

#include "platform/ChildWindow.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Gestion des sorties d'espèces": the cash taken out of the till on a chosen day, listed by
// justification; outflows are added to that day, changed and deleted, each written at once.
class FormSortiesEspeces : public ChildWindow {
  Q_OBJECT

 public:
  FormSortiesEspeces();

  void Form_Load();
  // Opens on today's outflows with an empty entry.
  void Reset();

  void btn_ajouter_Click();
  void btn_modifier_Click();
  void btn_supprimer_Click();
  void btn_fermer_Click();
  void dtp_date_sortie_Change();
  void ListSorties_Click();

  QLabel* Label1 = nullptr;
  QDateEdit* dtp_date_sortie = nullptr;
  QTreeWidget* ListSorties = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* txt_justificatif_sortie = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txt_montant_sortie = nullptr;
  QLabel* lbl_devise = nullptr;
  QPushButton* btn_ajouter = nullptr;
  QPushButton* btn_modifier = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ClearSaisie();
  void RefreshSorties();
  void AjusteColonnes();

  // The entry check (a justification and an amount, a justification that fits a backup): the
  // amount's stored form, or nothing once the refusal has been shown.
  std::optional<QString> checkedAmount() const;
  // The id of the selected row, from its key; the empty text when no row is selected.
  QString selectedId() const;
  // The row chosen when the mouse was last pressed on the list: a click on it chose nothing new.
  QTreeWidgetItem* chosenAtPress_ = nullptr;
};
