#pragma once

#include "windows/settings/TextSettingsDialog.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Configuration de la calculatrice": the path of the program that the toolbar's calculator
// button starts.
class FormCalculatrice : public TextSettingsDialog {
  Q_OBJECT

 public:
  FormCalculatrice();

  // Reloads the path as stored.
  void Reset() { RefreshConfig(); }
  // Chooses the program with the desktop's file dialog; nothing is saved yet.
  void btn_parcourir_Click();

  QGroupBox* Frame1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* txt_fichier = nullptr;
  QPushButton* btn_parcourir = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* btn_sauvegarder = nullptr;
  QPushButton* btn_fermer = nullptr;
};
