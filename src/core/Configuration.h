#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;
class Query;

// The `configuration` row as the program keeps it for the whole run: the company's header and
// notices, the currencies, the four VAT rates and the labels the documents show.
struct Configuration {
  double TauxTVA1 = 0;
  double TauxTVA2 = 0;
  double TauxTVA3 = 0;
  double TauxTVA4 = 0;
  QString devise;
  QString devise_details;
  double taux_conversion = 0;
  QString autre_devise;
  QString texte_baspage;
  QString ligne1_entete;
  QString ligne2_entete;
  QString ligne3_entete;
  QString ligne4_entete;
  QString ligne5_entete;
  QString encart_devis;
  QString encart_bdc;
  QString encart_facture;
  QString encart_avoir;
  QString politesse;
  QString solde_caisse_depart;
  QString solde_caisse_mois;
  QString solde_caisse_annee;
  QString logo;
  QString calculatrice;
  QString libelle_client;
  QString libelle_port;
};

namespace ConfigurationStore {

// Copies the columns of a `configuration` row into `config`, all but those named in `skipped`.
// A NULL column or a rate that is not a number leaves its value unchanged.
void read(const Query& row, Configuration& config, const QStringList& skipped = {});

// Reads the configuration rows into `config`, then gives an empty calculator the build's default
// and an empty logo the program folder's "Images/Logo.bmp". A table that cannot be read leaves
// the values as they were (the defaults still apply); *error then gets the driver's words.
void load(const Database& db, Configuration& config, QString* error = nullptr);

// The four VAT rates (`TauxTVA1` to `TauxTVA4`) as stored, none when there is no configuration
// row; nothing, with the driver's words in *error, when the row cannot be read.
std::optional<QStringList> rateTexts(const Database& db, QString* error);

}  // namespace ConfigurationStore
