/*
 * Builds the fixed list of backup tables once and answers lookups on it. makeTables lists the ten
 * tables in file order, each built by table() from its name, first sort column and typed columns,
 * then sets the configuration and facture flags and gives reference a second sort column. all()
 * builds that list on first use, so the pointers byHeader and byName return stay valid for the
 * rest of the run. requiredValues and separatorFollows read only their own Table's fields.
 */
#include "core/backup/BackupTables.h"

namespace BackupTables {
namespace {

Table table(const char* name, const char* orderColumn, std::initializer_list<Column> columns) {
  Table t;
  t.name = QString::fromUtf8(name);
  // The header is built from the name alone, so "acompte" gives "TABLE#ACOMPTE"; byHeader matches
  // lines against exactly this.
  t.header = QStringLiteral("TABLE#") + t.name.toUpper();
  // The order starts with the one column given; a caller may append more, as reference does.
  t.order = QStringList{QString::fromUtf8(orderColumn)};
  t.columns = columns;
  return t;
}

Column key(const char* name) {
  return {QString::fromUtf8(name), Kind::Key};
}
Column integer(const char* name) {
  return {QString::fromUtf8(name), Kind::Integer};
}
Column date(const char* name) {
  return {QString::fromUtf8(name), Kind::Date};
}
Column text(const char* name) {
  return {QString::fromUtf8(name), Kind::Text};
}

std::vector<Table> makeTables() {
  std::vector<Table> tables;
  tables.push_back(table("acompte", "id_acompte",
                         {key("id_acompte"), integer("id_facture"), date("date_acompte"),
                          text("mode_paiement"), text("montant"), text("provenance")}));
  tables.push_back(table("categorie", "id_categorie", {key("id_categorie"), text("categorie")}));
  tables.push_back(
      table("client", "id_client",
            {key("id_client"), date("date_creation"), text("civilite"), text("nom"), text("prenom"),
             text("societe"), text("adresse"), text("code_postal"), text("ville"), text("pays"),
             text("tel_fixe"), text("tel_port"), text("fax"), text("email"), text("rcs"), text("tva")}));
  // Every column after id_configuration is text, so with completesShortLines its lines need only
  // give that first value.
  Table configuration = table("configuration", "id_configuration",
                              {integer("id_configuration"),
                               text("logo"),
                               text("ligne1_entete"),
                               text("ligne2_entete"),
                               text("ligne3_entete"),
                               text("ligne4_entete"),
                               text("ligne5_entete"),
                               text("encart_devis"),
                               text("encart_bdc"),
                               text("encart_facture"),
                               text("encart_avoir"),
                               text("texte_baspage"),
                               text("devise"),
                               text("devise_details"),
                               text("autre_devise"),
                               text("taux_conversion"),
                               text("TauxTVA1"),
                               text("TauxTVA2"),
                               text("TauxTVA3"),
                               text("TauxTVA4"),
                               text("politesse"),
                               text("calculatrice"),
                               text("solde_caisse_depart"),
                               text("solde_caisse_mois"),
                               text("solde_caisse_annee"),
                               text("libelle_client"),
                               text("libelle_port")});
  configuration.finalSeparator = true;
  configuration.completesShortLines = true;
  tables.push_back(configuration);
  Table facture =
      table("facture", "id_facture",
            {key("id_facture"), integer("numero_facture"), text("type_facture"), integer("id_client"),
             text("client"), date("date_creation"), date("date_echeance"), text("mode_paiement"),
             text("contenu"), text("port"), text("acompte"), text("commentaires"), integer("id_categorie"),
             text("transforme"), text("est_imprime")});
  // The last column here that an empty text cannot fill is id_categorie, the thirteenth, so a line
  // may leave out transforme and est_imprime.
  facture.completesShortLines = true;
  tables.push_back(facture);
  // A one-column table: each line is the whole value and is never split on "#;#".
  tables.push_back(table("mode_paiement", "mode_paiement", {text("mode_paiement")}));
  tables.push_back(table("pays", "pays", {text("pays")}));
  Table reference = table("reference", "id_ref",
                          {text("id_ref"), text("rubrique"), text("designation"), text("puht"), text("tva")});
  // The rubrique rows share the empty code: their names keep two backups of one catalogue alike.
  reference.order << QStringLiteral("rubrique");
  tables.push_back(reference);
  tables.push_back(table("versement", "id_versement",
                         {key("id_versement"), integer("id_facture"), date("date_versement"),
                          text("mode_paiement"), text("montant")}));
  tables.push_back(
      table("sorties_espece", "id_sortie",
            {key("id_sortie"), date("date_sortie"), text("montant_sortie"), text("justificatif_sortie")}));
  return tables;
}

}  // namespace

int Table::requiredValues() const {
  // Without completion every column must be given, trailing texts included.
  if (!completesShortLines) return static_cast<int>(columns.size());
  int required = 0;
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    // Keeps the position just past the last non-text column. For facture that is index 12, giving
    // 13 values; for configuration it is index 0, giving 1.
    if (columns[i].kind != Kind::Text) required = i + 1;
  }
  return required;
}

bool Table::separatorFollows(const QString& column) const {
  // Compares by name only, so a name that is not the last column's, even one the table lacks, also
  // answers true; with no columns it is always true.
  return finalSeparator || columns.empty() || columns.back().name != column;
}

const std::vector<Table>& all() {
  // A function-local static, so the list is built once, on the first call, and the same vector is
  // handed out after.
  static const std::vector<Table> tables = makeTables();
  return tables;
}

const Table* byHeader(const QString& line) {
  for (const Table& t : all()) {
    // Exact, case-sensitive whole-line compare: "table#acompte" or a line with trailing spaces
    // finds no table.
    if (line == t.header) return &t;
  }
  return nullptr;
}

const Table* byName(const QString& name) {
  for (const Table& t : all()) {
    // Names are compared exactly as given in makeTables, all lower case, so "Facture" gives
    // nullptr.
    if (name == t.name) return &t;
  }
  return nullptr;
}

}  // namespace BackupTables
