#include "core/printing/PrintStore.h"

#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/DocumentRecord.h"
#include "core/NumberText.h"

namespace PrintStore {

Query configuration(const Database& db) {
  return db.run(QStringLiteral("SELECT * FROM configuration"));
}

bool markPrinted(const Database& db, int idFacture) {
  return db.run(QStringLiteral("UPDATE facture SET est_imprime = 'oui' WHERE id_facture = ?"), {idFacture})
      .ok();
}

PrintedDocument read(const Database& db, int idFacture) {
  PrintedDocument d;
  int numero = 0;
  int idClient = 0;
  QString snapshot;
  bool found = false;
  Query facture = db.run(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?")
                             .arg(QLatin1String(DocumentRecord::kColumns)),
                         {idFacture});
  while (facture.next()) {
    found = true;
    numero = facture.integer("numero_facture");
    d.kind = facture.text("type_facture");
    d.date = DateText::display(facture.date("date_creation"));
    snapshot = facture.text("client");
    idClient = facture.integer("id_client");
    d.contenu = facture.text("contenu");
    d.port = facture.text("port");
    d.acompte = facture.text("acompte");
    d.comments = facture.text("commentaires").replace(QStringLiteral("#;R;#"), QStringLiteral(" - "));
  }
  if (found) d.numeroAffiche = DocumentKind::numeroAffiche(d.kind, numero);
  const QStringList fields = snapshot.split(u';');
  auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
  d.clientName = field(0);
  d.address = field(1);
  d.postcode = field(2);
  d.town = field(3);

  Query client = db.run(QStringLiteral("SELECT * FROM client WHERE id_client = ?"), {idClient});
  while (client.next()) {
    d.rcs = client.text("rcs");
    d.tva = client.text("tva");
  }

  if (d.kind == DocumentKind::kFacture) {
    Query versements = db.run(QStringLiteral("SELECT * FROM versement WHERE id_facture = ?"), {idFacture});
    // A payment whose amount is not a number counts as 0.
    while (versements.next()) d.payments += NumberText::valueOr0(versements.text("montant"));
  }
  return d;
}

}  // namespace PrintStore
