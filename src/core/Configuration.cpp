/*
 * Fills a Configuration from table `configuration`. read maps every text column and rate column
 * onto its member through member pointers held in two static tables. load applies read to each
 * fetched row, so a later row's values override an earlier row's, then puts defaults into an empty
 * calculator and logo. rateTexts returns the four VAT rate columns of the first row as stored
 * text, unparsed.
 */
#include "core/Configuration.h"

#include "core/Database.h"
#include "core/Environment.h"
#include "core/NumberText.h"

namespace ConfigurationStore {

// A column named in skipped leaves its member as it was.
void read(const Query& row, Configuration& config, const QStringList& skipped) {
  struct TextColumn {
    const char* name;
    QString Configuration::*value;
  };
  struct RateColumn {
    const char* name;
    double Configuration::*value;
  };
  static const TextColumn texts[] = {
      {"logo", &Configuration::logo},
      {"devise", &Configuration::devise},
      {"devise_details", &Configuration::devise_details},
      {"autre_devise", &Configuration::autre_devise},
      {"texte_baspage", &Configuration::texte_baspage},
      {"ligne1_entete", &Configuration::ligne1_entete},
      {"ligne2_entete", &Configuration::ligne2_entete},
      {"ligne3_entete", &Configuration::ligne3_entete},
      {"ligne4_entete", &Configuration::ligne4_entete},
      {"ligne5_entete", &Configuration::ligne5_entete},
      {"encart_devis", &Configuration::encart_devis},
      {"encart_bdc", &Configuration::encart_bdc},
      {"encart_facture", &Configuration::encart_facture},
      {"encart_avoir", &Configuration::encart_avoir},
      {"politesse", &Configuration::politesse},
      {"calculatrice", &Configuration::calculatrice},
      {"solde_caisse_depart", &Configuration::solde_caisse_depart},
      {"solde_caisse_mois", &Configuration::solde_caisse_mois},
      {"solde_caisse_annee", &Configuration::solde_caisse_annee},
      {"libelle_client", &Configuration::libelle_client},
      {"libelle_port", &Configuration::libelle_port},
  };
  static const RateColumn rates[] = {{"taux_conversion", &Configuration::taux_conversion},
                                     {"TauxTVA1", &Configuration::TauxTVA1},
                                     {"TauxTVA2", &Configuration::TauxTVA2},
                                     {"TauxTVA3", &Configuration::TauxTVA3},
                                     {"TauxTVA4", &Configuration::TauxTVA4}};
  for (const TextColumn& c : texts) {
    const QVariant v = row.value(c.name);
    // A NULL column keeps the member's current value, while an empty non-NULL text overwrites it.
    if (!skipped.contains(QLatin1String(c.name)) && !v.isNull()) config.*c.value = row.text(c.name);
  }
  for (const RateColumn& c : rates) {
    if (skipped.contains(QLatin1String(c.name))) continue;
    // A rate text that NumberText::parse does not accept, empty text included, keeps the member's
    // current value.
    if (const auto rate = NumberText::parse(row.text(c.name))) config.*c.value = *rate;
  }
}

void load(const Database& db, Configuration& config, QString* error) {
  Query row = db.run(QStringLiteral("SELECT * FROM configuration"));
  while (row.next()) read(row, config);
  // error may be null here; even after a refused read, the values already read are kept and the
  // defaults below still apply.
  if (!row.ok() && error) *error = row.error();
  // Applied after reading, so a default fills both a column no row set and one stored empty.
  if (config.calculatrice.isEmpty()) config.calculatrice = QStringLiteral(BREVIX_DEFAULT_CALCULATOR);
  if (config.logo.isEmpty()) config.logo = Environment::current().programFolder() + QStringLiteral("/Images/Logo.bmp");
}

std::optional<QStringList> rateTexts(const Database& db, QString* error) {
  Query q = db.run(QStringLiteral("SELECT * FROM configuration"));
  QStringList rates;
  // Only the first row is read; a table without rows gives an empty list, not nothing.
  if (q.next()) {
    for (const char* column : {"TauxTVA1", "TauxTVA2", "TauxTVA3", "TauxTVA4"}) rates << q.text(column);
  }
  // A row that could not be fetched is no configuration without rates.
  if (!q.ok()) {
    *error = q.error();
    return std::nullopt;
  }
  return rates;
}

}  // namespace ConfigurationStore
