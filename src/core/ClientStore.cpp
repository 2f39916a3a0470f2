#include "core/ClientStore.h"

#include "core/DocumentText.h"

namespace {
Database& db() {
  return Database::shared();
}
}  // namespace

namespace ClientStore {

std::vector<ClientListEntry> listed(const QString& filterKey, QString* error) {
  const ClientFilter& filter = clientFilter(filterKey);
  Values values;
  for (const char* v : filter.values) values.emplace_back(v);
  Query q = db().run(QStringLiteral("SELECT * FROM client WHERE ") + QLatin1String(filter.condition) +
                         QStringLiteral(" ORDER By nom,societe"),
                     values);
  std::vector<ClientListEntry> entries;
  while (q.next()) {
    const ClientRow row = ClientRow::from(q);
    if (row.id_client > 0) entries.push_back(listEntry(row));
  }
  // Rows cut short are no whole list: nobody is listed.
  if (!q.ok()) {
    *error = q.error();
    entries.clear();
  }
  return entries;
}

std::vector<ClientListEntry> forEditors(QString* error) {
  std::vector<ClientListEntry> entries;
  Query q = db().run(QStringLiteral("SELECT * FROM client ORDER BY nom,societe ASC"));
  while (q.next()) {
    if (auto entry = editorEntry(ClientRow::from(q))) entries.push_back(std::move(*entry));
  }
  if (!q.ok()) {
    *error = q.error();
    entries.clear();
  }
  return entries;
}

std::vector<ClientListEntry> startingWith(const QString& typed, bool particuliers, QString* error) {
  // The backslash is the pattern's escape character (named by its code, whatever the server
  // does with backslashes in literals): a typed one is doubled so that it matches itself and
  // cannot cancel the final "%".
  QString pattern = typed;
  pattern.replace(u'\\', QStringLiteral("\\\\"));
  pattern += u'%';
  Query q =
      particuliers
          ? db().run(QStringLiteral("SELECT * FROM client WHERE societe = '' AND nom LIKE ? ESCAPE CHAR(92) "
                                    "ORDER BY nom ASC"),
                     {pattern})
          : db().run(QStringLiteral("SELECT * FROM client WHERE societe <> '' AND societe LIKE ? "
                                    "ESCAPE CHAR(92) ORDER BY societe ASC"),
                     {pattern});
  std::vector<ClientListEntry> entries;
  while (q.next()) entries.push_back(listEntry(ClientRow::from(q)));
  if (!q.ok()) {
    *error = q.error();
    entries.clear();
  }
  return entries;
}

Query find(int id) {
  return db().run(
      QStringLiteral(
          "SELECT *, CAST(date_creation AS CHAR) AS date_creation FROM client WHERE id_client = ?"),
      {id});
}

namespace {

// The snapshot of client `id` with the client file's field of each of its texts; an empty one
// when no client has that id; nothing, with the driver's words in *error, when the read is refused.
std::optional<TypedText::Composed> composedFiche(const Database& db, int id, QString* error) {
  Query c = db.run(QStringLiteral("SELECT * FROM client WHERE id_client = ?"), {id});
  if (!c.ok()) {
    *error = c.error();
    return std::nullopt;
  }
  if (!c.next()) return TypedText::Composed{};
  return DocumentText::composeFicheClient(ClientRow::from(c));
}

}  // namespace

std::optional<QString> ficheClient(const Database& db, int id, QString* error) {
  const std::optional<TypedText::Composed> fiche = composedFiche(db, id, error);
  if (!fiche) return std::nullopt;
  // A client stored before its texts were checked together may make a snapshot that a backup
  // could not hold: the document is then not stored, and the client file says which texts.
  if (const std::optional<QString> refused = TypedText::refusal(*fiche)) {
    *error = *refused;
    return std::nullopt;
  }
  return fiche->value;
}

std::optional<QString> ficheClientRefusal(const Database& db, int id, QString* error) {
  const std::optional<TypedText::Composed> fiche = composedFiche(db, id, error);
  return fiche ? TypedText::refusal(*fiche) : std::nullopt;
}

QStringList countries(QString* error) {
  Query q = db().run(QStringLiteral("SELECT * FROM pays ORDER By pays"));
  QStringList names;
  while (q.next()) names << q.text("pays");
  if (!q.ok()) {
    *error = q.error();
    names.clear();
  }
  return names;
}

Query sameClients(const ClientRow& r) {
  return db().run(QStringLiteral("SELECT id_client FROM client WHERE nom = ? AND prenom = ? AND civilite = ? "
                                 "AND societe = ? AND adresse = ? AND code_postal = ? AND ville = ?"),
                  {r.nom, r.prenom, r.civilite, r.societe, r.adresse, r.code_postal, r.ville});
}

Query insert(const ClientRow& r, const QDate& creation) {
  return db().run(
      QStringLiteral("INSERT INTO client (date_creation, civilite, nom, prenom, societe, adresse, "
                     "code_postal, ville, pays, tel_fixe, tel_port, fax, email, rcs, tva) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {creation, r.civilite, r.nom, r.prenom, r.societe, r.adresse, r.code_postal, r.ville, r.pays,
       r.tel_fixe, r.tel_port, r.fax, r.email, r.rcs, r.tva});
}

Query update(int id, const ClientRow& r) {
  return db().run(
      QStringLiteral("UPDATE client SET nom = ?, civilite = ?, prenom = ?, societe = ?, adresse = ?, "
                     "code_postal = ?, ville = ?, pays = ?, tel_fixe = ?, tel_port = ?, fax = ?, "
                     "email = ?, rcs = ?, tva = ? WHERE id_client = ?"),
      {r.nom, r.civilite, r.prenom, r.societe, r.adresse, r.code_postal, r.ville, r.pays, r.tel_fixe,
       r.tel_port, r.fax, r.email, r.rcs, r.tva, id});
}

Query remove(int id) {
  return db().run(QStringLiteral("DELETE FROM client WHERE id_client = ?"), {id});
}

}  // namespace ClientStore
