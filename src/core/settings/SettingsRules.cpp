/*
 * Turns what the settings dialogs hold into the stored form of configuration columns and checks
 * the numbers before anything is written. Each change function fills a Change: the currency and
 * VAT ones give either a problem message with no columns, or the ordered column list that
 * ConfigurationRow::update can write, plus the values the main window keeps. headerChange never
 * refuses.
 */
#include "core/settings/SettingsRules.h"

#include "core/NumberText.h"

namespace SettingsRules {

QString defaultLogoPath(const QString& programFolder) {
  return programFolder + QStringLiteral("/Images/Logo.bmp");
}

QString storedPath(const QString& path) {
  QString stored = path;
  // Only backslashes change: "C:\Images\Logo.bmp" becomes "C:/Images/Logo.bmp".
  stored.replace(u'\\', u'/');
  return stored;
}

QString storedPageBottom(const QString& text) {
  QString stored = text;
  // CR LF is replaced first so that it becomes one blank, not two: "a\r\nb\nc" gives "a b c".
  stored.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  stored.replace(u'\n', u' ');
  return stored;
}

std::optional<Rate> typedRate(const QString& text) {
  const QString stored = NumberText::typed(text);
  // Blanks around the number are refused: the stored text is what the rate lists show.
  if (stored != stored.trimmed()) return std::nullopt;
  const std::optional<double> value = NumberText::parse(stored);
  if (!value) return std::nullopt;
  return Rate{stored, *value};
}

HeaderChange headerChange(const HeaderTexts& t, const QString& programFolder) {
  HeaderChange change;
  // The main window gets the logo path with its separators as typed, while the column gets the
  // stored form.
  change.logo = t.logo.isEmpty() ? defaultLogoPath(programFolder) : t.logo;
  // This order is the order of the SET clause that update builds.
  change.columns = {
      {"logo", storedPath(change.logo)},
      {"ligne1_entete", t.lines[0]},
      {"ligne2_entete", t.lines[1]},
      {"ligne3_entete", t.lines[2]},
      {"ligne4_entete", t.lines[3]},
      {"ligne5_entete", t.lines[4]},
      {"encart_devis", t.encartDevis},
      {"encart_bdc", t.encartBdc},
      {"encart_facture", t.encartFacture},
      {"encart_avoir", t.encartAvoir},
      {"texte_baspage", storedPageBottom(t.pageBottom)},
  };
  return change;
}

QString exampleLine(const QString& devise, const QString& tauxConversion, const QString& autreDevise) {
  return QStringLiteral("1 ") + devise + QStringLiteral(" = ") + tauxConversion + u' ' + autreDevise;
}

CurrencyChange currencyChange(const CurrencyTexts& t) {
  CurrencyChange change;
  const std::optional<Rate> rate = typedRate(t.tauxConversion);
  if (!rate) {
    // On a refusal, columns stays empty and tauxConversion stays 0, so nothing can be written.
    change.problem =
        QStringLiteral("Merci de saisir une valeur numérique dans le champ 'taux de conversion'");
    return change;
  }
  change.tauxConversion = rate->value;
  change.columns = {
      {"devise", t.devise},
      {"devise_details", t.deviseDetails},
      {"autre_devise", t.autreDevise},
      {"taux_conversion", rate->stored},
  };
  return change;
}

VatChange vatChange(const std::array<QString, 4>& typed) {
  static const char* const kColumns[] = {"TauxTVA1", "TauxTVA2", "TauxTVA3", "TauxTVA4"};
  VatChange change;
  // Rates are filled one at a time: a refusal on the third box leaves the first two values in
  // rates but clears columns, so ok() is false and nothing is written.
  for (size_t i = 0; i < typed.size(); ++i) {
    const std::optional<Rate> rate = typedRate(typed[i]);
    if (!rate) {
      // %1 is i + 1, numbering the boxes from 1 as the dialog shows them.
      change.problem =
          QStringLiteral("Merci de saisir une valeur numérique dans le champ 'taux de TVA N°%1'").arg(i + 1);
      change.columns.clear();
      return change;
    }
    change.rates[i] = rate->value;
    change.columns.push_back({kColumns[i], rate->stored});
  }
  return change;
}

}  // namespace SettingsRules
