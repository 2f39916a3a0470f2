#pragma once

#include "core/Database.h"
#include "platform/ChildWindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// "Paramètres de connexion à la base": edits, tests and saves the five values of config.ini.
// Saved values take effect at the next start of the program.
class FormConnexion : public ChildWindow {
  Q_OBJECT

 public:
  FormConnexion();

  void Form_Load();
  // Fills the five boxes from config.ini; what the file cannot give stays empty.
  void Reset();

  void btn_sauvegarder_Click();
  void btn_test_Click();
  void btn_fermer_Click();

  QGroupBox* Frame1 = nullptr;
  QLineEdit* txt_hote = nullptr;
  QLineEdit* txt_port = nullptr;
  QLineEdit* txt_base = nullptr;
  QLineEdit* txt_user = nullptr;
  QLineEdit* txt_pass = nullptr;
  QPushButton* btn_test = nullptr;
  QPushButton* btn_sauvegarder = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }

 private:
  ConnectionSettings boxes() const;
};
