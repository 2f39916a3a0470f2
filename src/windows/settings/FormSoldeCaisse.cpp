/*
 * Lets the user set the till's starting balance and the month and year it stands for. Reset fills
 * the currency label and the month and year lists, then shows what StartingBalance::shown derives
 * from the main window's three stored values and today's date. Applying runs
 * StartingBalance::check on the typed values and writes the accepted ones through the main
 * window's connection. Only after that write succeeds does it update the main window's three
 * fields. Form_Load only centres the window; Reset is a separate call.
 */
#include "windows/settings/FormSoldeCaisse.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/StartingBalance.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"

FormSoldeCaisse::FormSoldeCaisse()
    : ChildWindow(QStringLiteral("Configurer le solde de départ de votre caisse"), 7200, 3150) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  Label1 = new QLabel(QStringLiteral(
      "Le solde de départ de votre caisse est à indiquer si vous comptez utiliser les statistiques et "
      "notamment le tableau de bord qui vous permet de suivre l'état de votre caisse au fur et à mesure "
      "des jours et mois"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(Label1, 120, 120, 6960, 735);

  Shape1 = new QFrame;
  Shape1->setFrameShape(QFrame::Box);
  place(Shape1, 120, 960, 6960, 1560);

  auto label = [this](const char* text, int top) {
    auto* l = new QLabel(QString::fromUtf8(text));
    place(l, 240, top, 3600, 255);
    return l;
  };
  Label2 = label("Indiquez le solde de départ de votre caisse:", 1110);
  txt_solde_depart_caisse = new QLineEdit;
  txt_solde_depart_caisse->setAlignment(Qt::AlignRight);
  place(txt_solde_depart_caisse, 3900, 1080, 1500, 315);
  lbl_devise = new QLabel;
  place(lbl_devise, 5460, 1110, 1500, 255);
  Label3 = label("Ce solde représente le mois:", 1590);
  cb_mois = new QComboBox;
  place(cb_mois, 3900, 1560, 1800, 315);
  Label4 = label("de l'année:", 2070);
  cb_annee = new QComboBox;
  place(cb_annee, 3900, 2040, 1200, 315);

  btn_appliquer = new QPushButton(QStringLiteral("&Appliquer la configuration"));
  place(btn_appliquer, 120, 2640, 3000, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 5580, 2640, 1500, 375);

  setTabOrder(txt_solde_depart_caisse, cb_mois);
  setTabOrder(cb_mois, cb_annee);
  setTabOrder(cb_annee, btn_appliquer);
  setTabOrder(btn_appliquer, btn_fermer);

  connect(btn_appliquer, &QPushButton::clicked, this, &FormSoldeCaisse::btn_appliquer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormSoldeCaisse::btn_fermer_Click);
}

void FormSoldeCaisse::Form_Load() {
  centreOnScreen();
}

void FormSoldeCaisse::Reset() {
  const MainWindow& main = MainWindow::get();
  const QDate today = Desktop::current().today();
  lbl_devise->setText(main.devise);
  // Both lists are cleared first so a second Reset does not append the entries again.
  cb_mois->clear();
  cb_mois->addItems(StartingBalance::monthEntries());
  cb_annee->clear();
  // The years offered depend on today and on the stored year, so this list is rebuilt at each
  // Reset.
  cb_annee->addItems(StartingBalance::yearEntries(today, main.solde_caisse_annee));

  const StartingBalance::Entry shown = StartingBalance::shown(
      {main.solde_caisse_depart, main.solde_caisse_mois, main.solde_caisse_annee}, today);
  txt_solde_depart_caisse->setText(shown.balance);
  // findText needs an exact, case-sensitive match; when the derived month or year is not in its
  // list, the index is -1 and the list shows no choice.
  cb_mois->setCurrentIndex(cb_mois->findText(shown.month, Qt::MatchExactly | Qt::MatchCaseSensitive));
  cb_annee->setCurrentIndex(cb_annee->findText(shown.year, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void FormSoldeCaisse::btn_appliquer_Click() {
  const StartingBalance::Checked checked = StartingBalance::check(
      {txt_solde_depart_caisse->text(), cb_mois->currentText(), cb_annee->currentText()});
  // A refusal from the check is shown with its own text and nothing is written.
  if (!checked.accepted()) {
    MsgBox(checked.refusal, MsgStyle::Exclamation, QStringLiteral("Attention"));
    return;
  }
  // The values written are the checked ones, not the raw box texts.
  const WriteResult written = StartingBalance::save(MainWindow::get().cnx, checked.values);
  // Refused means the database rejected the write, and Missing that there was no configuration row
  // to update; in both cases the main window keeps its values.
  if (written.status == WriteResult::Status::Refused) {
    reportDatabaseError(written.error);
    return;
  }
  if (written.status == WriteResult::Status::Missing) {
    MsgBox(QStringLiteral("La configuration est introuvable dans la base de données."), MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  // Only a stored value reaches the main window's copy, which the cash figures read.
  txt_solde_depart_caisse->setText(checked.values.solde_caisse_depart);
  MainWindow& main = MainWindow::get();
  main.solde_caisse_annee = checked.values.solde_caisse_annee;
  main.solde_caisse_depart = checked.values.solde_caisse_depart;
  main.solde_caisse_mois = checked.values.solde_caisse_mois;
  MsgBox(QStringLiteral("Configuration mise à jour."), MsgStyle::Information,
         QStringLiteral("Résultat de l'opération"));
}

void FormSoldeCaisse::btn_fermer_Click() {
  // The boxes keep what they show after hiding until Reset runs again.
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.activateWindow();
}
