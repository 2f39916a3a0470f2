#pragma once

#include "core/mailmerge/MergeSelection.h"
#include "platform/ChildWindow.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class DocumentGenerator;

// "Publipostage": which clients or invoices to merge, the label and letter templates and the
// destination folder; "&Lancer le publipostage" writes one filled document per record and
// template.
class FormPublipostage : public ChildWindow {
  Q_OBJECT

 public:
  FormPublipostage();

  void Form_Load();
  // Refills the town and country lists and restores every default: all clients, no invoices,
  // the period from 1 January to today, no template and no folder.
  void Reset();

  // The figures of an invoice, left in the public figures below.
  void calcul_total(const QString& contenu, double port, double acompte);
  void calcul_versement(const QString& id_facture);

  void achat_categorie_non_Click();
  void achat_categorie_oui_Click();
  void facture_off_Click();
  void facture_on_Click();
  void btn_parcourir_etiquette_Click();
  void btn_parcourir_lettre_Click();
  void btn_browse_Click();
  void btn_lancer_Click();
  void btn_fermer_Click();

  // ---- The figures of the last invoice computed
  double total_versements = 0;
  double total_ht = 0;
  double total_ttc = 0;
  double total_tva = 0;
  double total_remise = 0;
  double reste_a_payer = 0;

  // ---- Controls
  QGroupBox* frameClients = nullptr;
  QCheckBox* chk_particuliers = nullptr;
  QCheckBox* chk_societes = nullptr;
  QComboBox* ListVille = nullptr;
  QComboBox* ListPays = nullptr;
  QGroupBox* frameAchats = nullptr;
  QRadioButton* achat_categorie_non = nullptr;
  QRadioButton* achat_categorie_oui = nullptr;
  QListWidget* ListCategories = nullptr;
  QGroupBox* frameFactures = nullptr;
  QRadioButton* facture_off = nullptr;
  QRadioButton* facture_on = nullptr;
  QCheckBox* chk_factures_nonpayees = nullptr;
  QDateEdit* date_debut = nullptr;
  QDateEdit* date_fin = nullptr;
  QLineEdit* txt_fichier_etiquette = nullptr;
  QPushButton* btn_parcourir_etiquette = nullptr;
  QLineEdit* txt_fichier_lettre = nullptr;
  QPushButton* btn_parcourir_lettre = nullptr;
  QLineEdit* txt_repertoire = nullptr;
  QPushButton* btn_browse = nullptr;
  QPushButton* btn_lancer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override;

 private:
  // The first failing check's message; empty when the input allows a run.
  QString inputProblem() const;
  MergeCriteria criteria() const;
  // The documents of one record, its invoice figures copied into the public figures.
  bool genere_documents(DocumentGenerator& generator, const MergeTarget& target, QString* error);
  void setRunning(bool running);

  QButtonGroup* achats_ = nullptr;
  QButtonGroup* factures_ = nullptr;
  bool running_ = false;
};
