/*
 * Reads what a print run needs of a document and writes back its printed flag, every query's
 * failure coming back as a value. read() goes in a fixed order: the document's row, then its
 * client's row, then, for an invoice, its payments total. It stops at the first query that reports
 * an error and names that part. rereadConfiguration works on a copy, so the caller's configuration
 * changes only once every row has been read.
 */
#include "core/printing/PrintStore.h"

#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/DocumentRecord.h"
#include "core/DocumentStore.h"

namespace PrintStore {

bool rereadConfiguration(const Database& db, Configuration& config, QString* error) {
  Configuration reread = config;
  Query rows = db.run(QStringLiteral("SELECT * FROM configuration"));
  while (rows.next()) ConfigurationStore::read(rows, reread, {QStringLiteral("calculatrice")});
  // Checked after the loop, so a read cut short part way through the rows is refused rather than
  // half applied.
  if (!rows.ok()) {
    *error = rows.error();
    return false;
  }
  config = reread;
  return true;
}

WriteResult markPrinted(const Database& db, int idFacture) {
  return WriteResult::of(
      db.run(QStringLiteral("UPDATE facture SET est_imprime = 'oui' WHERE id_facture = ?"), {idFacture}),
      true);
}

Read read(const Database& db, int idFacture) {
  // Builds the failed Read: no document, the part that failed, and that query's error text.
  const auto unread = [](Read::Part part, const Query& q) { return Read{std::nullopt, part, q.error()}; };

  PrintedDocument d;
  int numero = 0;
  int idClient = 0;
  QString snapshot;
  bool found = false;
  Query facture = db.run(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?")
                             .arg(QLatin1String(DocumentRecord::kColumns)),
                         {idFacture});
  // If several rows matched, the values of the last one read stand.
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
  if (!facture.ok()) return unread(Read::Part::Document, facture);
  // No row and no error gives an empty Read, meaning the document is no longer stored.
  if (!found) return {};
  d.numeroAffiche = DocumentKind::numeroAffiche(d.kind, numero);
  // The snapshot is semicolon-separated as name;address;postcode;town, and a field that is missing
  // reads as empty, so "A;B" gives an empty postcode and town.
  const QStringList fields = snapshot.split(u';');
  auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QString(); };
  d.clientName = field(0);
  d.address = field(1);
  d.postcode = field(2);
  d.town = field(3);

  // No client row leaves rcs and tva empty; only a query error ends the read.
  Query client = db.run(QStringLiteral("SELECT * FROM client WHERE id_client = ?"), {idClient});
  while (client.next()) {
    d.rcs = client.text("rcs");
    d.tva = client.text("tva");
  }
  if (!client.ok()) return unread(Read::Part::Client, client);

  if (d.kind == DocumentKind::kFacture) {
    // The sum the register shows: a payment whose amount is not a number counts as 0.
    QString error;
    d.payments = DocumentStore::paymentsTotal(db, idFacture, &error);
    // The total's failure is signalled by a non-empty error text, not by the returned value.
    if (!error.isEmpty()) return {std::nullopt, Read::Part::Payments, error};
  }
  return {d, std::nullopt, {}};
}

}  // namespace PrintStore
