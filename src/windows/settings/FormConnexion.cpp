/*
 * Edits the five connection values kept in the configuration file. Reset fills the boxes from the
 * file, the test button opens a short-lived database object with the typed values, and the save
 * button writes them back only when all five are filled in. No code here touches the main window's
 * connection: a saved value takes effect only at the next start, as the success message says.
 * Closing hands control back to the main window, showing it for the first time if it was never
 * shown.
 */
#include "windows/settings/FormConnexion.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ConfigFile.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/MainWindow.h"

// Positions and sizes given to place are in the same units as the window's 5400 by 3960 size;
// every label is 240 high and every box 315.
FormConnexion::FormConnexion()
    : ChildWindow(QStringLiteral("Paramètres de connexion à la base"), 5400, 3960) {
  Frame1 = new QGroupBox(QStringLiteral("Paramètres"));
  place(Frame1, 120, 60, 5160, 2820);

  auto label = [this](const char* text, int left, int top, int width) {
    place(new QLabel(QString::fromUtf8(text)), left, top, width, 240);
  };
  auto box = [this](int left, int top, int width) {
    auto* edit = new QLineEdit;
    place(edit, left, top, width, 315);
    return edit;
  };
  label("Adresse IP ou Hôte de la base :", 300, 360, 4800);
  txt_hote = box(300, 600, 4800);
  label("Port d'écoute :", 300, 1080, 2280);
  txt_port = box(300, 1320, 2280);
  label("Nom de la base :", 2760, 1080, 2340);
  txt_base = box(2760, 1320, 2340);
  label("Utilisateur :", 300, 1800, 2280);
  txt_user = box(300, 2040, 2280);
  label("Mot de passe:", 2760, 1800, 2340);
  txt_pass = box(2760, 2040, 2340);
  txt_pass->setEchoMode(QLineEdit::Password);

  btn_test = new QPushButton(QStringLiteral("&Tester les paramètres de connexion"));
  place(btn_test, 120, 3000, 5160, 375);
  btn_sauvegarder = new QPushButton(QStringLiteral("&Sauvegarder"));
  place(btn_sauvegarder, 120, 3480, 2520, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 2760, 3480, 2520, 375);

  // Tab order runs from the close button through host, user, password, port and base, then test
  // and save. This is not the on-screen order, where port and base sit above user and password.
  setTabOrder(btn_fermer, txt_hote);
  setTabOrder(txt_hote, txt_user);
  setTabOrder(txt_user, txt_pass);
  setTabOrder(txt_pass, txt_port);
  setTabOrder(txt_port, txt_base);
  setTabOrder(txt_base, btn_test);
  setTabOrder(btn_test, btn_sauvegarder);
  // Focus starts on the close button, the head of the tab chain.
  btn_fermer->setFocus();

  connect(btn_sauvegarder, &QPushButton::clicked, this, &FormConnexion::btn_sauvegarder_Click);
  connect(btn_test, &QPushButton::clicked, this, &FormConnexion::btn_test_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormConnexion::btn_fermer_Click);
}

void FormConnexion::Form_Load() {
  centreOnScreen();
  Reset();
}

void FormConnexion::Reset() {
  // Only the settings member of the read result is used, so nothing about the read itself reaches
  // the user here.
  const ConnectionSettings s = ConfigFile::read(ConfigFile::path()).settings;
  txt_hote->setText(s.server);
  txt_port->setText(s.port);
  txt_base->setText(s.database);
  txt_user->setText(s.user);
  txt_pass->setText(s.password);
}

ConnectionSettings FormConnexion::boxes() const {
  return {txt_hote->text(), txt_port->text(), txt_base->text(), txt_user->text(), txt_pass->text()};
}

void FormConnexion::btn_sauvegarder_Click() {
  const ConnectionSettings s = boxes();
  // The password counts like the other four: an empty one blocks the save, though the test button
  // will still try it.
  if (s.server.isEmpty() || s.port.isEmpty() || s.database.isEmpty() || s.user.isEmpty() ||
      s.password.isEmpty()) {
    MsgBox(QStringLiteral("Merci de remplir tous les champs"), MsgStyle::Exclamation,
           QStringLiteral("Opération impossible"));
    return;
  }
  QString error;
  // The typed values are written as they are; on failure the write's own error text is shown
  // unchanged.
  if (!ConfigFile::write(ConfigFile::path(), s, &error)) {
    MsgBox(error, MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    return;
  }
  MsgBox(QStringLiteral("Sauvegarde des paramètres réussie.\nVous devez relancer Brevix pour prendre en \n"
                        "les changements effecutés."),
         MsgStyle::Information, QStringLiteral("Résultat de l'opération"));
}

void FormConnexion::btn_test_Click() {
  QString error;
  bool opened = false;
  {
    // The test object exists only inside this block, so it is destroyed before either message box
    // appears.
    Database test(QStringLiteral("connection_test"));
    opened = test.open(boxes(), &error);
  }
  if (opened) {
    MsgBox(QStringLiteral("Connexion réussie à la base"), MsgStyle::Information,
           QStringLiteral("Résultat du test"));
  } else {
    MsgBox(QStringLiteral("Echec de connexion à la base\n\n") + error, MsgStyle::Critical,
           QStringLiteral("Résultat de l'opération"));
  }
}

void FormConnexion::btn_fermer_Click() {
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  // After a failed start the main window was never shown: it opens as at a normal start.
  if (main.isVisible()) {
    main.show();
  } else {
    main.showOnScreen();
  }
  main.activateWindow();
}
