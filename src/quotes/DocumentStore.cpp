/*
 * Stores document drafts in the facture table, updating a stored one or inserting a new one under
 * a number allocated for its kind, and transforms a stored document into another kind. Every write
 * runs in a callback given to inTransaction or Numbering::allocateAndStore; a false from the
 * callback leaves the reason in *error and the call returns 0. The client snapshot and, for
 * orders, the category are read within that same callback. Orders have their deposits rewritten,
 * and a transformation copies the source row, marks the source and carries an order's deposits
 * over.
 */
#include "quotes/DocumentStore.h"

#include "common/Database.h"
#include "common/DocumentKind.h"
#include "common/DocumentText.h"
#include "common/NumberText.h"
#include "common/Numbering.h"

namespace DocumentStore {
namespace {

// Runs a statement; false with the driver's words in *error when it is refused.
bool exec(const Database& db, const QString& sql, const Values& values, QString* error) {
  const Query q = db.run(sql, values);
  // Only a refusal writes *error.
  if (!q.ok()) *error = q.error();
  return q.ok();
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

bool writeDeposits(const Database& db, int idFacture, const Draft& d, QString* error) {
  // When valueOr0 gives 0 or less for acompte, the listed deposits are not written.
  if (NumberText::valueOr0(d.acompte) <= 0) return true;
  for (const Deposit& dep : d.deposits) {
    if (!exec(db, QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES (?, ?, ?, ?)"),
              {idFacture, dep.date, dep.mode, dep.montant}, error)) {
      return false;
    }
  }
  return true;
}

QString transformationNote(const QString& sourceType, const QString& targetType, const QString& numeroAffiche) {
  // Any target other than kFacture reads as an order and any source other than kDevis as an order:
  // a quote turned into an invoice gives " - Facture suivant Devis n° " followed by the source's
  // displayed number.
  const QString target = targetType == DocumentKind::kFacture ? QStringLiteral("Facture") : QStringLiteral("Bon de commande");
  const QString source = sourceType == DocumentKind::kDevis ? QStringLiteral("Devis") : QStringLiteral("Bon de commande");
  return QStringLiteral(" - ") + target + QStringLiteral(" suivant ") + source + QStringLiteral(" n° ") + numeroAffiche;
}

}  // namespace

int save(Database& db, const Draft& d, QString* error) {
  const bool order = d.typeFacture == DocumentKind::kBonDeCommande;
  // What the document takes from other tables, read inside the save's transaction: a refused read
  // stops the save like a refused write.
  QString fiche;
  int category = 0;
  // Fills fiche and, for orders only, category; a refused read returns false so that the callback
  // abandons the save. A missing category looks up an empty name.
  auto readLinkedRows = [&] {
    const std::optional<QString> snapshot = DocumentText::buildFicheClient(db, d.idClient, error);
    if (!snapshot) return false;
    fiche = *snapshot;
    if (!order) return true;
    const std::optional<int> id = categoryId(db, d.categorie.value_or(QString()), error);
    if (!id) return false;
    category = *id;
    return true;
  };

  if (d.idPiece > 0) {
    // Deleting and rewriting deposits that were not all read would lose the unread ones, so such
    // an order is not saved.
    if (order && !d.depositsReadWhole) {
      *error = QStringLiteral("Les acomptes de cette pièce n'ont pas pu être lus en entier à son ouverture : "
                              "l'enregistrement les remplacerait par une liste incomplète. Fermez la pièce et "
                              "ouvrez-la de nouveau.");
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
      const bool updated =
          order ? exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, contenu = ?, port = ?, acompte = ?, "
                                          "commentaires = ?, id_categorie = ? WHERE id_facture = ?"),
                       {d.idClient, fiche, d.contenu, d.port, d.acompte, d.commentaires, category, d.idPiece}, error)
                : exec(db, QStringLiteral("UPDATE facture SET id_client = ?, client = ?, contenu = ?, port = ?, acompte = ?, "
                                          "commentaires = ? WHERE id_facture = ?"),
                       {d.idClient, fiche, d.contenu, d.port, d.acompte, d.commentaires, d.idPiece}, error);
      if (!updated) return false;
      if (!order) return true;
      // Deposits are replaced wholesale, the delete and the inserts inside the same callback, so a
      // failure of either abandons the whole save.
      return exec(db, QStringLiteral("DELETE FROM acompte WHERE id_facture = ?"), {d.idPiece}, error) &&
             writeDeposits(db, d.idPiece, d, error);
    }, error);
    return saved ? d.idPiece : 0;
  }

  int newId = 0;
  // The callback gets the allocated number; the row id is taken out through newId, since
  // allocateAndStore returns only the number.
  const int number = Numbering::allocateAndStore(db, d.typeFacture, [&](int numero) {
    if (!readLinkedRows()) return false;
    // d.date is given twice: the creation date also serves as the due date.
    const Values common{numero, d.typeFacture, d.idClient, fiche, d.date, d.date, d.contenu, d.port, d.acompte,
                        d.commentaires};
    bool inserted = false;
    if (order) {
      Values values = common;
      values.push_back(category);
      inserted = exec(db, QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                                         "date_echeance, contenu, port, acompte, commentaires, id_categorie) "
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
    return !order || writeDeposits(db, newId, d, error);
  }, error);
  // A number of 0 or less means the allocation or the callback failed; newId is then not returned
  // even if it was set.
  return number > 0 ? newId : 0;
}

int transform(Database& db, int idSource, const QString& targetType, const QDate& today, QString* error) {
  int newId = 0;
  const int number = Numbering::allocateAndStore(db, targetType, [&](int numero) {
    Query src = db.run(QStringLiteral("SELECT * FROM facture WHERE id_facture = ?"), {idSource});
    // An empty result reads as a deleted source unless the read itself was refused, whose driver
    // words are kept instead.
    if (!src.next()) {
      *error = src.ok() ? QStringLiteral("La pièce à transformer n'existe plus.") : src.error();
      return false;
    }
    // A non-empty transforme marks a source already transformed, so a second transformation is
    // refused.
    if (!src.text("transforme").isEmpty()) {
      *error = QStringLiteral("Cette pièce a déjà été transformée.");
      return false;
    }
    const QString sourceType = src.text("type_facture");
    const QString numeroAffiche = DocumentKind::numeroAffiche(sourceType, src.integer("numero_facture"));
    const QString comments = src.text("commentaires") + transformationNote(sourceType, targetType, numeroAffiche);
    // The new row takes today as both creation and due date and copies the rest from the source,
    // its comments followed by the transformation note.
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
    // Only an order's deposits are carried over; any other source ends once marked.
    if (sourceType != DocumentKind::kBonDeCommande) return true;
    Query deposits = db.run(QStringLiteral("SELECT * FROM acompte WHERE id_facture = ?"), {idSource});
    if (!deposits.ok()) {
      *error = deposits.error();
      return false;
    }
    while (deposits.next()) {
      // Each copied deposit records the source's displayed number as its provenance.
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
  return number > 0 ? newId : 0;
}

}  // namespace DocumentStore
