#pragma once

#include "core/export/PaymentExport.h"
#include "platform/ChildWindow.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// "Extraction des versements": writes the deposits, payments and credit notes of a period to a
// ";"-separated file for a spreadsheet.
class FormExtraction : public ChildWindow {
  Q_OBJECT

 public:
  FormExtraction();

  void Form_Load();
  // The defaults: from the first day of the current month to today, everything ticked, no file.
  void Reset();
  // The amount of a document's lines, as the export writes it for a credit note.
  double calcul_total(const QString& contenu) const;

  void btn_parcourir_Click();
  void btn_extraction_Click();
  void btn_fermer_Click();

  QDateEdit* DTPicker1 = nullptr;
  QDateEdit* DTPicker2 = nullptr;
  QGroupBox* grp_rubrique = nullptr;
  QCheckBox* chk_extraire_avoirs = nullptr;
  QCheckBox* chk_extraire_factures = nullptr;
  QCheckBox* chk_extraire_bdc = nullptr;
  QCheckBox* chk_inclure_versements = nullptr;
  QCheckBox* chk_inclure_acomptes = nullptr;
  QLineEdit* txt_fichier = nullptr;
  QPushButton* btn_parcourir = nullptr;
  QPushButton* btn_extraction = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }

 private:
  PaymentExport::Choices choices() const;
};
