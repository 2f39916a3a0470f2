/*
 * Edits the four VAT rates. The readRow hook reads TauxTVA1 to TauxTVA4 and fill copies them into
 * the boxes. The pendingSave hook hands the four texts to vatChange and returns its result with a
 * function that stores the rates it produced into the main Configuration.
 */
#include "windows/settings/FormConfigTVA.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/MainWindow.h"

FormConfigTVA::FormConfigTVA()
    : SettingsDialog(QStringLiteral("Configuration des taux de TVA"), 4680, 2940, kSavedNotice) {
  place(boldLabel(QStringLiteral("Vos taux de TVA :")), 120, 120, 4440, 255);
  QLineEdit** const boxes[] = {&txt_tauxtva1, &txt_tauxtva2, &txt_tauxtva3, &txt_tauxtva4};
  // Rows are 420 apart, so rate 1's box sits at 480 and rate 4's at 1740. Each label sits 30 lower
  // to line up with its box's text.
  for (int i = 0; i < 4; ++i) {
    place(new QLabel(QStringLiteral("Taux de TVA n°%1 :").arg(i + 1)), 360, 510 + i * 420, 1800, 255);
    *boxes[i] = new QLineEdit;
    place(*boxes[i], 2160, 480 + i * 420, 2400, 315);
  }
  btn_appliquer = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_appliquer, 120, 2400, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 3120, 2400, 1440, 375);
  bindButtons(btn_appliquer, btn_fermer);
  // No edit of a rate counts: closing drops rates that were not saved without asking.
  closeOnEscape({txt_tauxtva1, txt_tauxtva2, txt_tauxtva3, txt_tauxtva4});
}

ConfigurationRow::Reading FormConfigTVA::readRow() const {
  return ConfigurationRow::read(MainWindow::get().cnx, {"TauxTVA1", "TauxTVA2", "TauxTVA3", "TauxTVA4"});
}

void FormConfigTVA::fill(const ConfigurationRow::Reading& r) {
  txt_tauxtva1->setText(r.value("TauxTVA1"));
  txt_tauxtva2->setText(r.value("TauxTVA2"));
  txt_tauxtva3->setText(r.value("TauxTVA3"));
  txt_tauxtva4->setText(r.value("TauxTVA4"));
}

SettingsDialog::PendingSave FormConfigTVA::pendingSave() const {
  const SettingsRules::VatChange change = SettingsRules::vatChange(
      {txt_tauxtva1->text(), txt_tauxtva2->text(), txt_tauxtva3->text(), txt_tauxtva4->text()});
  // The rates saved are those vatChange produced, not the raw texts. rates[0] to rates[3] map to
  // TauxTVA1 to TauxTVA4, so vatChange is expected to return four of them.
  return {change, [rates = change.rates](Configuration& main) {
            main.TauxTVA1 = rates[0];
            main.TauxTVA2 = rates[1];
            main.TauxTVA3 = rates[2];
            main.TauxTVA4 = rates[3];
          }};
}
