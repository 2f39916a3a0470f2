#include "core/DocumentStore.h"

#include <map>

#include "core/ClientStore.h"
#include "core/Database.h"
#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/DocumentText.h"
#include "core/NumberText.h"
#include "core/Numbering.h"

namespace DocumentStore {
namespace {

// Runs a statement; false with the driver's words in *error when it is refused.
bool exec(const Database& db, const QString& sql, const Values& values, QString* error) {
  const Query q = db.run(sql, values);
  if (!q.ok()) *error = q.error();
  return q.ok();
}

// The SQL of texts packed in one value: for each column its length in characters, ":" and its
// text.
QString packed(std::initializer_list<const char*> columns) {
  QStringList parts;
  for (const char* c : columns) parts << QStringLiteral("CHAR_LENGTH(%1), ':', %1").arg(QLatin1String(c));
  return parts.join(QStringLiteral(", "));
}

// Reads packed texts back into their fields, in the order they were packed. Lengths count
// characters as the server does, so a character outside the basic plane counts once.
void unpack(const QString& packedTexts, std::initializer_list<QString*> fields) {
  qsizetype at = 0;
  for (QString* field : fields) {
    const qsizetype colon = packedTexts.indexOf(u':', at);
    if (colon < 0) return;
    qsizetype characters = QStringView(packedTexts).sliced(at, colon - at).toLongLong();
    qsizetype end = colon + 1;
    while (characters-- > 0 && end < packedTexts.size()) {
      end += QChar::isHighSurrogate(packedTexts.at(end).unicode()) && end + 1 < packedTexts.size() ? 2 : 1;
    }
    *field = packedTexts.sliced(colon + 1, end - colon - 1);
    at = end;
  }
}

// Adds a payment's amount to a sum; an amount that is not a number is left out.
void addPayment(double& sum, const QString& montant) {
  if (const auto amount = NumberText::parse(montant)) sum += *amount;
}

// The id of the category of that name (the last row when several carry it), 0 when none does;
// nothing, with the driver's words in *error, when the read is refused.
std::optional<int> categoryId(const Database& db, const QString& name, QString* error) {
  int id = 0;
  Query q = db.run(QStringLiteral("SELECT id_categorie FROM categorie WHERE categorie = ?"), {name});
  if (!q.ok()) {
    *error = q.error();
    return std::nullopt;
  }
  while (q.next()) id = q.integer("id_categorie");
  return id;
}

// Whether the category of this id is still stored, kept so until the save's transaction ends;
// nothing, with the driver's words in *error, when the read is refused.
std::optional<bool> categoryStored(const Database& db, int idCategorie, QString* error) {
  Query q = db.run(QStringLiteral("SELECT id_categorie FROM categorie WHERE id_categorie = ? "
                                  "LOCK IN SHARE MODE"),
                   {idCategorie});
  if (!q.ok()) {
    *error = q.error();
    return std::nullopt;
  }
  return q.next();
}

// The rows of a deposit or payment list: each row as read goes back as it was; the rows the user
// added are written only while the list's total in the editor is above zero.
bool writeDeposits(const Database& db, int idFacture, const Draft& d, QString* error) {
  const bool addedRows = NumberText::valueOr0(d.acompte) > 0;
  for (const Deposit& dep : d.deposits) {
    if (!dep.asRead && !addedRows) continue;
    if (!exec(db, QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                                 "VALUES (?, ?, ?, ?, ?)"),
              {idFacture, dep.date, dep.mode, dep.montant, dep.provenance}, error)) {
      return false;
    }
  }
  return true;
}

bool writePayments(const Database& db, int idFacture, const Draft& d, QString* error) {
  const bool addedRows = NumberText::valueOr0(d.versements) > 0;
  for (const Payment& p : d.payments) {
    if (!p.asRead && !addedRows) continue;
    if (!exec(db, QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                                 "VALUES (?, ?, ?, ?)"),
              {idFacture, p.date, p.mode, p.montant}, error)) {
      return false;
    }
  }
  return true;
}

// How a transformation's note names a kind: by its row of the editor kinds ("Devis", "Bon de
// commande", "Facture").
QString noteName(const QString& type) {
  const EditorKind* kind = EditorKinds::byType(type);
  return kind ? kind->noteName : DocumentKind::kBonDeCommande;
}

QString transformationNote(const QString& sourceType, const QString& targetType, const QString& numeroAffiche) {
  const QString target = noteName(targetType);
  const QString source = noteName(sourceType);
  return QStringLiteral(" - ") + target + QStringLiteral(" suivant ") + source + QStringLiteral(" n° ") + numeroAffiche;
}

}  // namespace

std::optional<DocumentRecord> read(const Database& db, int idFacture, QString* error) {
  Query q = db.run(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?")
                       .arg(QLatin1String(DocumentRecord::kColumns)),
                   {idFacture});
  // A row that could not be fetched is told, never taken for a document that no longer exists.
  if (!q.next()) {
    if (!q.ok()) *error = q.error();
    return std::nullopt;
  }
  return DocumentRecord::from(q);
}

namespace {

// The documents that meet `conditions` (SQL with "?" for `values`; empty: every document),
// newest first, at most `limit` of them (negative: all), each with its category's name and the
// sum of its payments, read in three statements for the whole list. A refused read lists what
// was read, with the driver's words in *error.
std::vector<Listed> listDocuments(const Database& db, const QString& conditions, Values values, int limit,
                                  QString* error) {
  std::vector<Listed> page;
  // The texts of a row travel packed in one value, each as its length in characters, ":" and
  // itself: the driver's cost is per value read, and a page reads thousands of them.
  QString sql =
      QStringLiteral(
          "SELECT id_facture, numero_facture, CAST(date_creation AS CHAR) AS date_creation, id_categorie, "
          "CONCAT(%1) AS texts "
          "FROM facture")
          .arg(packed({"type_facture", "client", "contenu", "port", "acompte", "transforme", "est_imprime"}));
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions;
  sql += QStringLiteral(" ORDER BY id_facture DESC");
  if (limit >= 0) {
    sql += QStringLiteral(" LIMIT ?");
    values.push_back(limit);
  }
  Query rs = db.run(sql, values);
  while (rs.next()) {
    DocumentRecord d;
    d.id_facture = rs.integer("id_facture");
    d.numero_facture = rs.integer("numero_facture");
    d.date_creation = rs.date("date_creation");
    d.id_categorie = rs.integer("id_categorie");
    unpack(rs.text("texts"), {&d.type_facture, &d.client, &d.contenu, &d.port, &d.acompte, &d.transforme,
                              &d.est_imprime});
    page.push_back({std::move(d), {}});
  }
  if (!rs.ok()) *error = rs.error();
  if (page.empty()) return page;

  std::map<int, QString> categories;
  Query c = db.run(QStringLiteral("SELECT id_categorie, categorie FROM categorie"));
  while (c.next()) categories[c.integer("id_categorie")] = c.text("categorie");
  // The page holds every document from its oldest id up: their payments are those from that id.
  std::map<int, double> payments;
  Query v = db.run(QStringLiteral("SELECT id_facture, montant FROM versement WHERE id_facture >= ? "
                                  "ORDER BY id_facture, id_versement"),
                   {page.back().document.id_facture});
  while (v.next()) addPayment(payments[v.integer("id_facture")], v.text("montant"));
  for (const Query* q : {&c, &v}) {
    if (!q->ok() && error->isEmpty()) *error = q->error();
  }

  for (Listed& l : page) {
    const auto category = categories.find(l.document.id_categorie);
    if (category != categories.end()) l.figures.categorie = category->second;
    const auto paid = payments.find(l.document.id_facture);
    if (paid != payments.end()) l.figures.versements = paid->second;
  }
  return page;
}

}  // namespace

std::vector<Listed> listForRegister(const Database& db, int limit, QString* error) {
  return listDocuments(db, QString(), {}, limit, error);
}

std::vector<Listed> search(const Database& db, const DocumentSearch::Criteria& c, QString* error) {
  QStringList conditions;
  Values values;
  if (c.numero) {
    conditions << QStringLiteral("numero_facture = ?");
    values.push_back(*c.numero);
  }
  if (!c.typeFacture.isEmpty()) {
    conditions << QStringLiteral("type_facture = ?");
    values.push_back(c.typeFacture);
  }
  if (!c.client.isEmpty()) {
    // The backslash is the pattern's escape character, named by its code whatever the server
    // does with backslashes in literals.
    conditions << QStringLiteral("client LIKE ? ESCAPE CHAR(92)");
    values.push_back(DocumentSearch::containsPattern(c.client));
  }
  conditions << QStringLiteral("date_creation >= ?") << QStringLiteral("date_creation <= ?");
  // A creation date with a day 0 counts as the first day of its month.
  values.push_back(DateText::firstCountedOn(c.from));
  values.push_back(c.to);
  if (!c.categorie.isEmpty()) {
    const std::optional<int> id = categoryId(db, c.categorie, error);
    if (!id) return {};
    // A name that no category carries any longer is no criterion.
    if (*id != 0) {
      conditions << QStringLiteral("id_categorie = ?");
      values.push_back(*id);
    }
  }
  return listDocuments(db, conditions.join(QStringLiteral(" AND ")), values, -1, error);
}

QString categoryName(const Database& db, int idCategorie) {
  QString name;
  Query q = db.run(QStringLiteral("SELECT categorie FROM categorie WHERE id_categorie = ?"), {idCategorie});
  while (q.next()) name = q.text("categorie");
  return name;
}

double paymentsTotal(const Database& db, int idFacture, QString* error) {
  double total = 0;
  Query q = db.run(QStringLiteral("SELECT montant FROM versement WHERE id_facture = ? ORDER BY id_versement"),
                   {idFacture});
  if (!q.ok()) {
    if (error) *error = q.error();
    return 0;
  }
  while (q.next()) addPayment(total, q.text("montant"));
  // Payments cut short give no sum: a part of them would read as a smaller amount paid.
  if (!q.ok()) {
    if (error) *error = q.error();
    return 0;
  }
  return total;
}

std::vector<DocumentRecord> invoicesOf(const Database& db, int idClient, QString* error) {
  std::vector<DocumentRecord> invoices;
  Query q = db.run(QStringLiteral("SELECT %1 FROM facture WHERE id_client = ? AND type_facture = ? "
                                  "ORDER BY id_facture DESC")
                       .arg(QLatin1String(DocumentRecord::kColumns)),
                   {idClient, DocumentKind::kFacture});
  while (q.next()) invoices.push_back(DocumentRecord::from(q));
  if (!q.ok()) {
    if (error) *error = q.error();
    invoices.clear();
  }
  return invoices;
}

std::optional<bool> mayDelete(const Database& db, int idFacture, QString* error) {
  Query doc = db.run(QStringLiteral("SELECT type_facture, numero_facture FROM facture WHERE id_facture = ?"),
                     {idFacture});
  if (!doc.next()) {
    *error = doc.ok() ? QStringLiteral("Cette pièce commerciale n'existe plus.") : doc.error();
    return std::nullopt;
  }
  const QString type = doc.text("type_facture");
  const EditorKind* kind = EditorKinds::byType(type);
  if (kind && kind->anyNumberDeletable) return true;
  Query highest = db.run(QStringLiteral("SELECT MAX(numero_facture) AS max FROM facture WHERE type_facture = ?"),
                         {type});
  if (!highest.next()) {
    *error = highest.ok() ? QStringLiteral("Le plus grand numéro de ce type de pièce n'a pas pu être lu.")
                          : highest.error();
    return std::nullopt;
  }
  return highest.integer("max") == doc.integer("numero_facture");
}

bool remove(Database& db, int idFacture, QString* error) {
  return inTransaction(db, [&] {
    for (const char* sql : {"DELETE FROM facture WHERE id_facture = ?", "DELETE FROM versement WHERE id_facture = ?",
                            "DELETE FROM acompte WHERE id_facture = ?"}) {
      if (!exec(db, QString::fromLatin1(sql), {idFacture}, error)) return false;
    }
    return true;
  }, error);
}

int save(Database& db, const Draft& d, QString* error) {
  const bool order = d.typeFacture == DocumentKind::kBonDeCommande;
  const bool invoice = d.typeFacture == DocumentKind::kFacture;
  const bool filed = order || invoice;  // has a category and deposits
  // What the document takes from other tables, read inside the save's transaction: a refused read
  // stops the save like a refused write.
  QString fiche;
  int category = 0;
  auto readLinkedRows = [&] {
    const std::optional<QString> snapshot = ClientStore::ficheClient(db, d.idClient, error);
    if (!snapshot) return false;
    fiche = *snapshot;
    if (!filed) return true;
    // The category the user chose, by its id: another workstation may have deleted it since.
    category = d.idCategorie.value_or(0);
    const std::optional<bool> stored = categoryStored(db, category, error);
    if (!stored) return false;
    if (!*stored) {
      *error = QStringLiteral("La catégorie choisie n'existe plus : choisissez-en une autre.");
      return false;
    }
    return true;
  };

  if (d.idPiece > 0) {
    if (filed && (!d.depositsReadWhole || !d.paymentsReadWhole)) {
      const QString lists = d.depositsReadWhole    ? QStringLiteral("Les versements")
                            : d.paymentsReadWhole ? QStringLiteral("Les acomptes")
                                                  : QStringLiteral("Les acomptes et les versements");
      *error = lists + QStringLiteral(" de cette pièce n'ont pas pu être lus en entier à son ouverture : "
                                      "l'enregistrement les remplacerait par une liste incomplète. Fermez la pièce "
                                      "et ouvrez-la de nouveau.");
      return 0;
    }
    const bool saved = inTransaction(db, [&] {
      // Another workstation may have deleted the document since it was opened.
      Query stored = db.run(QStringLiteral("SELECT id_facture FROM facture WHERE id_facture = ? FOR UPDATE"), {d.idPiece});
      if (!stored.ok()) {
        *error = stored.error();
        return false;
      }
      if (!stored.next()) {
        *error = QStringLiteral("Cette pièce commerciale n'existe plus.");
        return false;
      }
      if (!readLinkedRows()) return false;
      bool updated = false;
      if (invoice) {
        // The date shown in the editor becomes the due date; the creation date stays.
        updated = exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, date_echeance = ?, mode_paiement = '', "
                                          "contenu = ?, port = ?, acompte = ?, commentaires = ?, id_categorie = ? "
                                          "WHERE id_facture = ?"),
                       {d.idClient, fiche, d.date, d.contenu, d.port, d.acompte, d.commentaires, category, d.idPiece},
                       error);
      } else if (order) {
        updated = exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, contenu = ?, port = ?, acompte = ?, "
                                          "commentaires = ?, id_categorie = ? WHERE id_facture = ?"),
                       {d.idClient, fiche, d.contenu, d.port, d.acompte, d.commentaires, category, d.idPiece}, error);
      } else if (d.transforme) {
        updated = exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, contenu = ?, port = ?, acompte = ?, "
                                          "commentaires = ?, transforme = ? WHERE id_facture = ?"),
                       {d.idClient, fiche, d.contenu, d.port, d.acompte, d.commentaires, *d.transforme, d.idPiece},
                       error);
      } else {
        updated = exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, contenu = ?, port = ?, acompte = ?, "
                                          "commentaires = ? WHERE id_facture = ?"),
                       {d.idClient, fiche, d.contenu, d.port, d.acompte, d.commentaires, d.idPiece}, error);
      }
      if (!updated) return false;
      if (!filed) return true;
      if (!exec(db, QStringLiteral("DELETE FROM acompte WHERE id_facture = ?"), {d.idPiece}, error) ||
          !writeDeposits(db, d.idPiece, d, error)) {
        return false;
      }
      if (!invoice) return true;
      return exec(db, QStringLiteral("DELETE FROM versement WHERE id_facture = ?"), {d.idPiece}, error) &&
             writePayments(db, d.idPiece, d, error);
    }, error);
    return saved ? d.idPiece : 0;
  }

  int newId = 0;
  const int number = Numbering::allocateAndStore(db, d.typeFacture, [&](int numero) {
    if (!readLinkedRows()) return false;
    const Values common{numero, d.typeFacture, d.idClient, fiche, d.date, d.date, d.contenu, d.port, d.acompte,
                        d.commentaires};
    bool inserted = false;
    if (filed) {
      Values values = common;
      values.push_back(category);
      // An invoice writes its (always empty) payment mode; an order leaves it to its default.
      inserted = exec(db, invoice ? QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, "
                                                   "date_creation, date_echeance, contenu, port, acompte, commentaires, "
                                                   "id_categorie, mode_paiement) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')")
                                  : QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, "
                                                   "date_creation, date_echeance, contenu, port, acompte, commentaires, "
                                                   "id_categorie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values, error);
    } else if (d.transforme) {
      Values values = common;
      values.push_back(*d.transforme);
      inserted = exec(db, QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                                         "date_echeance, contenu, port, acompte, commentaires, transforme) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values, error);
    } else {
      inserted = exec(db, QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                                         "date_echeance, contenu, port, acompte, commentaires) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      common, error);
    }
    if (!inserted) return false;
    newId = db.lastInsertId();
    if (newId <= 0) {
      *error = QStringLiteral("L'identifiant de la pièce enregistrée n'a pas pu être lu.");
      return false;
    }
    if (!filed) return true;
    return writeDeposits(db, newId, d, error) && (!invoice || writePayments(db, newId, d, error));
  }, error);
  return number > 0 ? newId : 0;
}

int transform(Database& db, int idSource, const QString& targetType, const QDate& today, QString* error,
              int* numero) {
  int newId = 0;
  const int number = Numbering::allocateAndStore(db, targetType, [&](int numero) {
    Query src = db.run(QStringLiteral("SELECT * FROM facture WHERE id_facture = ?"), {idSource});
    if (!src.next()) {
      *error = src.ok() ? QStringLiteral("La pièce à transformer n'existe plus.") : src.error();
      return false;
    }
    if (!src.text("transforme").isEmpty()) {
      *error = QStringLiteral("Cette pièce a déjà été transformée.");
      return false;
    }
    const QString sourceType = src.text("type_facture");
    const QString numeroAffiche = DocumentKind::numeroAffiche(sourceType, src.integer("numero_facture"));
    const QString comments = src.text("commentaires") + transformationNote(sourceType, targetType, numeroAffiche);
    if (!exec(db, QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                                 "date_echeance, mode_paiement, contenu, port, acompte, commentaires, id_categorie) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {numero, targetType, src.integer("id_client"), src.text("client"), today, today, src.text("mode_paiement"),
               src.text("contenu"), src.text("port"), src.text("acompte"), comments, src.integer("id_categorie")},
              error)) {
      return false;
    }
    newId = db.lastInsertId();
    if (newId <= 0) {
      *error = QStringLiteral("L'identifiant de la pièce créée n'a pas pu être lu.");
      return false;
    }
    if (!exec(db, QStringLiteral("UPDATE facture SET transforme = ? WHERE id_facture = ?"), {targetType, idSource}, error)) {
      return false;
    }
    if (sourceType != DocumentKind::kBonDeCommande) return true;
    Query deposits =
        db.run(QStringLiteral(
                   "SELECT *, CAST(date_acompte AS CHAR) AS date_acompte FROM acompte WHERE id_facture = ?"),
               {idSource});
    if (!deposits.ok()) {
      *error = deposits.error();
      return false;
    }
    while (deposits.next()) {
      if (!exec(db, QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                {newId, deposits.date("date_acompte"), deposits.text("mode_paiement"), deposits.text("montant"),
                 numeroAffiche},
                error)) {
        return false;
      }
    }
    return true;
  }, error);
  if (numero && number > 0) *numero = number;
  return number > 0 ? newId : 0;
}

}  // namespace DocumentStore
