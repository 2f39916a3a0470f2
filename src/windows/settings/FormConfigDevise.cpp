/*
 * Edits the currency settings: the main currency's label and description, the second currency's
 * label and the conversion rate. The readRow and fill hooks load these four columns into the
 * boxes. The pendingSave hook returns the checked change together with a function that writes the
 * accepted values into the main Configuration. While the user types, a line under the rate shows
 * an example built from the main label, the rate and the second label.
 */
#include "windows/settings/FormConfigDevise.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/MainWindow.h"

FormConfigDevise::FormConfigDevise()
    : SettingsDialog(QStringLiteral("Configuration des devises et taux de conversion"), 6240, 3660,
                     kSavedNotice) {
  // Each box has its caption 30 units below the box's top so the texts line up. For top 480 the
  // caption sits at 510 and the box spans 480 to 795.
  auto box = [this](const char* caption, int top) {
    place(new QLabel(QString::fromUtf8(caption)), 360, top + 30, 2160, 255);
    auto* edit = new QLineEdit;
    place(edit, 2520, top, 3480, 315);
    return edit;
  };
  place(boldLabel(QStringLiteral("Votre devise principale :")), 120, 120, 6000, 255);
  txt_devise = box("Devise :", 480);
  txt_devise_details = box("Details de la devise :", 900);
  place(boldLabel(QStringLiteral("Votre devise secondaire :")), 120, 1500, 6000, 255);
  txt_autre_devise = box("Devise :", 1860);
  txt_taux_conversion = box("Taux de conversion :", 2280);
  // The rate must read as a number; the three texts are stored as typed.
  storesTypedText(txt_devise, QStringLiteral("Devise principale"), "devise");
  storesTypedText(txt_devise_details, QStringLiteral("Details de la devise"), "devise_details");
  storesTypedText(txt_autre_devise, QStringLiteral("Devise secondaire"), "autre_devise");
  lbl_exemple = new QLabel;
  place(lbl_exemple, 2520, 2700, 3480, 255);

  btn_appliquer = new QPushButton(QStringLiteral("&Sauvegarder les modifications"));
  place(btn_appliquer, 120, 3120, 2880, 375);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 4560, 3120, 1440, 375);
  bindButtons(btn_appliquer, btn_fermer);

  // The description alone has no reaction and does not count as an edit.
  for (QLineEdit* counted : {txt_devise, txt_taux_conversion, txt_autre_devise}) {
    connect(counted, &QLineEdit::textChanged, this, [this] {
      showExample();
      markModified();
    });
  }
  // Escape closes the window from any of the four boxes, the description included.
  closeOnEscape({txt_devise, txt_devise_details, txt_autre_devise, txt_taux_conversion});
}

ConfigurationRow::Reading FormConfigDevise::readRow() const {
  return ConfigurationRow::read(MainWindow::get().cnx,
                                {"devise", "devise_details", "autre_devise", "taux_conversion"});
}

void FormConfigDevise::fill(const ConfigurationRow::Reading& r) {
  txt_devise->setText(r.value("devise"));
  txt_devise_details->setText(r.value("devise_details"));
  txt_autre_devise->setText(r.value("autre_devise"));
  txt_taux_conversion->setText(r.value("taux_conversion"));
  // The example is rebuilt here as well, so it matches the loaded values even when no box reported
  // a change.
  showExample();
}

void FormConfigDevise::showExample() {
  lbl_exemple->setText(
      SettingsRules::exampleLine(txt_devise->text(), txt_taux_conversion->text(), txt_autre_devise->text()));
}

// The four texts are read once and copied into the lambda, so later typing cannot alter a save
// that is already prepared. The rate written is the tauxConversion that currencyChange produced,
// not the raw box text.
SettingsDialog::PendingSave FormConfigDevise::pendingSave() const {
  const SettingsRules::CurrencyTexts texts{txt_devise->text(), txt_devise_details->text(),
                                           txt_autre_devise->text(), txt_taux_conversion->text()};
  const SettingsRules::CurrencyChange change = SettingsRules::currencyChange(texts);
  return {change, [texts, rate = change.tauxConversion](Configuration& main) {
            main.devise = texts.devise;
            main.devise_details = texts.deviseDetails;
            main.autre_devise = texts.autreDevise;
            main.taux_conversion = rate;
          }};
}
