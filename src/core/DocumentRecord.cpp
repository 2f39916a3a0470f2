/*
 * Copies the current row of a query on `facture` into a DocumentRecord, column by column; the
 * dates go through Query::date, so the query must select them as text, as kColumns does.
 */
#include "core/DocumentRecord.h"

#include "core/Database.h"

DocumentRecord DocumentRecord::from(const Query& q) {
  DocumentRecord d;
  d.id_facture = q.integer("id_facture");
  d.numero_facture = q.integer("numero_facture");
  d.type_facture = q.text("type_facture");
  d.id_client = q.integer("id_client");
  d.client = q.text("client");
  d.date_creation = q.date("date_creation");
  d.date_echeance = q.date("date_echeance");
  d.mode_paiement = q.text("mode_paiement");
  d.contenu = q.text("contenu");
  d.port = q.text("port");
  d.acompte = q.text("acompte");
  d.commentaires = q.text("commentaires");
  d.id_categorie = q.integer("id_categorie");
  d.transforme = q.text("transforme");
  d.est_imprime = q.text("est_imprime");
  return d;
}
