#pragma once

#include "windows/settings/SettingsDialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Configuration en-tête et bas de page": the logo, the five lines of the company header, the
// upper-box text of each kind of document and the text at the bottom of every printed page.
class FormConfigEntete : public SettingsDialog {
  Q_OBJECT

 public:
  FormConfigEntete();

  // Chooses the logo with the desktop's file dialog.
  void btn_parcourir_Click();

  QLabel* img_logo = nullptr;
  QLineEdit* txt_fichier_logo = nullptr;
  QPushButton* btn_parcourir = nullptr;
  QLabel* lbl_entete1 = nullptr;
  QLabel* lbl_entete2 = nullptr;
  QLabel* lbl_entete3 = nullptr;
  QLabel* lbl_entete4 = nullptr;
  QLabel* lbl_entete5 = nullptr;
  QLineEdit* txt_entete1 = nullptr;
  QLineEdit* txt_entete2 = nullptr;
  QLineEdit* txt_entete3 = nullptr;
  QLineEdit* txt_entete4 = nullptr;
  QLineEdit* txt_entete5 = nullptr;
  QLineEdit* txt_encart_devis = nullptr;
  QLineEdit* txt_encart_bdc = nullptr;
  QLineEdit* txt_encart_facture = nullptr;
  QLineEdit* txt_encart_avoir = nullptr;
  QPlainTextEdit* txt_baspage = nullptr;
  QPushButton* btn_appliquer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  ConfigurationRow::Reading readRow() const override;
  void fill(const ConfigurationRow::Reading& reading) override;
  PendingSave pendingSave() const override;

 private:
  // Shows the picture at that path; one that cannot be loaded leaves the former picture.
  void showLogo(const QString& path);
};
