/*
 * Turns rows of table `client` into the entries of the client lists, and turns what the client
 * file's record holds into the row it writes, after judging it. listEntry and editorEntry both key
 * an entry as "#" + id, which idFromKey reads back. The filter table and the field table are built
 * once, as function statics, and handed out by reference. firstFailedCheck judges how the kind and
 * the names fit together; typedTextRefusal judges each text alone, then the snapshot composed from
 * rowOf's row.
 */
#include "core/ClientRecord.h"

#include "core/Database.h"
#include "core/DocumentText.h"
#include "core/TypedText.h"

ClientRow ClientRow::from(const Query& q) {
  ClientRow row;
  row.id_client = q.integer("id_client");
  row.date_creation = q.date("date_creation");
  row.civilite = q.text("civilite");
  row.nom = q.text("nom");
  row.prenom = q.text("prenom");
  row.societe = q.text("societe");
  row.adresse = q.text("adresse");
  row.code_postal = q.text("code_postal");
  row.ville = q.text("ville");
  row.pays = q.text("pays");
  row.tel_fixe = q.text("tel_fixe");
  row.tel_port = q.text("tel_port");
  row.fax = q.text("fax");
  row.email = q.text("email");
  row.rcs = q.text("rcs");
  row.tva = q.text("tva");
  return row;
}

// Example: id 12 with an empty nom and societe "S1" gives {"#12", "S1", "S"}; nom "N", prenom "P",
// civilite "Mr." gives {"#12", "N P", "H"}.
ClientListEntry listEntry(const ClientRow& row) {
  const QString key = u'#' + QString::number(row.id_client);
  if (row.nom.isEmpty()) return {key, row.societe, QStringLiteral("S")};
  // The comparison is exact, so "Mr", "mr." or an empty civility all give "F".
  const bool man = row.civilite == QLatin1String("Mr.");
  return {key, row.nom + u' ' + row.prenom, man ? QStringLiteral("H") : QStringLiteral("F")};
}

std::optional<ClientListEntry> editorEntry(const ClientRow& row) {
  if (row.nom.isEmpty() && row.societe.isEmpty()) return std::nullopt;
  // Example: nom "N", civilite "Mr.", prenom "P" gives "(P)-Mr.,N,P"; nom empty and societe "S1"
  // gives "(S)-S1".
  const QString text = row.nom.isEmpty()
                           ? QStringLiteral("(S)-") + row.societe
                           : QStringLiteral("(P)-") + row.civilite + u',' + row.nom + u',' + row.prenom;
  return ClientListEntry{u'#' + QString::number(row.id_client), text, QString()};
}

int idFromKey(const QString& key) {
  QString digits = key;
  // Every "#" is removed, not only the leading one, so "#1#2" reads as 12.
  digits.remove(u'#');
  bool ok = false;
  const int id = digits.toInt(&ok);
  // An empty or non-numeric rest, such as "#abc", fails toInt and gives 0.
  return ok ? id : 0;
}

// ---- Filters

const std::vector<ClientFilter>& clientFilters() {
  // Each condition goes into the WHERE clause as written, and each "?" takes the entry of values
  // at the same position; "1" lets every row through and binds nothing.
  static const std::vector<ClientFilter> filters = {
      {"R", "Tout afficher", "", "1", {}},
      {"S", "Uniquement sociétés", "S", "nom=? and prenom=? and societe!=?", {"", "", ""}},
      {"N", "Uniquement particuliers", "N", "nom!=? and prenom!=? and societe=?", {"", "", ""}},
      {"F", "Uniquement Mme,Melle", "F", "civilite=? OR civilite=?", {"Mme.", "Mlle."}},
      {"H", "Uniquement Mr", "H", "civilite=?", {"Mr."}},
  };
  return filters;
}

const ClientFilter& clientFilter(const QString& key) {
  for (const ClientFilter& f : clientFilters()) {
    if (key == QLatin1String(f.key)) return f;
  }
  // An unknown or empty key falls back to the first entry, "R".
  return clientFilters().front();
}

// ---- Record

QString civiliteOf(const ClientEntry& e) {
  if (e.kind != ClientKind::Particulier) return QString();
  // Civility::Mlle and Civility::None both reach the default branch.
  switch (e.civility) {
    case Civility::Mr:
      return QStringLiteral("Mr.");
    case Civility::Mme:
      return QStringLiteral("Mme.");
    default:
      return QStringLiteral("Mlle.");
  }
}

// id_client stays 0 and date_creation stays default-constructed; the kind survives only through
// civilite.
ClientRow rowOf(const ClientEntry& e) {
  ClientRow row;
  row.civilite = civiliteOf(e);
  row.nom = e.nom;
  row.prenom = e.prenom;
  row.societe = e.societe;
  row.adresse = e.adresse;
  row.code_postal = e.code_postal;
  row.ville = e.ville;
  row.pays = e.pays;
  row.tel_fixe = e.tel_fixe;
  row.tel_port = e.tel_port;
  row.fax = e.fax;
  row.email = e.email;
  row.rcs = e.rcs;
  row.tva = e.tva;
  return row;
}

// The order matters: contradictions are checked before missing names, so a private person with a
// company name and no surname gets the first message, which empties societe. Only the first two
// refusals set a flag. A record of kind None passes every check under Apply, because person and
// company are both false.
std::optional<RefusedEntry> firstFailedCheck(const ClientEntry& e, ClientAction action) {
  const bool person = e.kind == ClientKind::Particulier;
  const bool company = e.kind == ClientKind::Societe;
  if (person && !e.societe.isEmpty()) {
    return RefusedEntry{QStringLiteral("Si c'est un particulier, il ne peut avoir un nom de société."), true,
                        false};
  }
  if (company && (!e.nom.isEmpty() || !e.prenom.isEmpty())) {
    return RefusedEntry{QStringLiteral("Si c'est un société, elle ne peut avoir ni prénom, ni nom"), false,
                        true};
  }
  if (person && (e.nom.isEmpty() || e.prenom.isEmpty())) {
    return RefusedEntry{
        QStringLiteral("Si c'est un particulier, vous devez au minimum entrer son nom et prénom.")};
  }
  if (company && e.societe.isEmpty()) {
    return RefusedEntry{
        QStringLiteral("Si c'est une société, vous devez au minium entrer son nom de Société.")};
  }
  if (action == ClientAction::Add && !person && !company) {
    return RefusedEntry{QStringLiteral("Merci d'indiquer le type de client (particulier ou société)")};
  }
  return std::nullopt;
}

const std::vector<ClientField>& clientFields() {
  // Kept in column order; captions are UTF-8 and columns Latin-1, as the callers decode them.
  static const std::vector<ClientField> fields = {
      {"Nom", "nom", &ClientRow::nom},
      {"Prénom", "prenom", &ClientRow::prenom},
      {"Nom Société", "societe", &ClientRow::societe},
      {"Adresse", "adresse", &ClientRow::adresse},
      {"Code postal", "code_postal", &ClientRow::code_postal},
      {"Ville", "ville", &ClientRow::ville},
      {"Pays", "pays", &ClientRow::pays},
      {"Tél.Fixe", "tel_fixe", &ClientRow::tel_fixe},
      {"Tél. GSM", "tel_port", &ClientRow::tel_port},
      {"Fax", "fax", &ClientRow::fax},
      {"Email", "email", &ClientRow::email},
      {"RCS", "rcs", &ClientRow::rcs},
      {"TVA Intra", "tva", &ClientRow::tva}};
  return fields;
}

QString clientCaption(QString ClientRow::*text) {
  for (const ClientField& field : clientFields()) {
    // Member pointers are compared, so civilite, which has no entry, gives the empty caption.
    if (field.text == text) return QString::fromUtf8(field.caption);
  }
  return QString();
}

std::optional<QString> typedTextRefusal(const ClientEntry& e) {
  const ClientRow row = rowOf(e);
  std::vector<TypedText::Field> fields;
  for (const ClientField& f : clientFields()) {
    // Each text is checked in its own column under the client file's caption.
    fields.push_back({QString::fromUtf8(f.caption), row.*f.text, QStringLiteral("client"),
                      QString::fromLatin1(f.column)});
  }
  if (std::optional<QString> refused = TypedText::refusal(fields)) return refused;
  // The composed snapshot is checked only once every single text has passed.
  return TypedText::refusal(DocumentText::composeFicheClient(row));
}
