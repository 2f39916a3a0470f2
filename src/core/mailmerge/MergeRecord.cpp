/*
 * Reads one client, or one invoice with its client, in a single query and turns its fields into
 * the ordered placeholder list a template is filled with. In invoice mode it also computes the
 * invoice's figures, which reads the payments in a second query. It then appends the amount,
 * number, date and comment placeholders. A missing row still gives a record: empty texts, zero
 * figures and a number built from 0.
 */
#include "core/mailmerge/MergeRecord.h"

#include "core/Database.h"
#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/NumberText.h"

namespace {

const QString kClientColumns = QStringLiteral(
    "c.civilite, c.nom, c.prenom, c.societe, c.adresse, c.code_postal, c.ville, c.pays, c.tel_fixe, "
    "c.tel_port, "
    "c.fax, c.email");

// Client texts go through PlaceholderFiller::textValue; plain below puts values the code formats
// itself in as UTF-8 without that step.
Placeholder text(const char* name, const QString& value) {
  return {name, PlaceholderFiller::textValue(value)};
}
// An amount to the cent in its shortest form (12,5; 100; 0,02): a sum of amounts is never written
// with the leftovers of binary arithmetic (0,0200000000000102).
Placeholder number(const char* name, double value) {
  return {name, NumberText::shortest(NumberText::rounded(value, 2)).toLatin1()};
}
Placeholder plain(const char* name, const QString& value) {
  return {name, value.toUtf8()};
}

}  // namespace

bool MergeRecord::read(const Database& db, MergeMode mode, int id, const QString& devise, MergeRecord* out,
                       QString* error) {
  const bool invoice = mode == MergeMode::Facture;
  // Both queries select the same client columns, so the row loop reads them the same way. The CAST
  // fetches date_creation as text.
  const QString sql =
      invoice ? QStringLiteral(
                    "SELECT f.numero_facture, CAST(f.date_creation AS CHAR) AS date_creation, f.contenu, "
                    "f.port, f.acompte, f.commentaires, %1 FROM facture f "
                    "INNER JOIN client c ON c.id_client = f.id_client "
                    "WHERE f.id_facture = ?")
                    .arg(kClientColumns)
              : QStringLiteral("SELECT %1 FROM client c WHERE c.id_client = ?").arg(kClientColumns);
  // What could not be read is named: the run that stops on it has written the records before.
  const auto unreadable = [&](const QString& what, const QString& driverText) {
    if (error) *error = what + QStringLiteral(" :\n\n") + driverText;
    return false;
  };
  const QString record = invoice ? QStringLiteral("La facture à fusionner n'a pas pu être lue")
                                 : QStringLiteral("La fiche du client à fusionner n'a pas pu être lue");
  Query q = db.run(sql, {id});
  if (!q.ok()) return unreadable(record, q.error());
  // One row is expected; should there be more, the last one counts.
  QString civilite, nom, prenom, societe, adresse, cp, ville, pays, tel, gsm, fax, email;
  QString contenu, commentaires;
  StoredDate date;
  int numero = 0;
  double port = 0;
  double acompte = 0;
  bool found = false;
  // found tells an empty result from a read row; it decides whether figures and the date are
  // filled.
  while (q.next()) {
    found = true;
    civilite = q.text("civilite");
    nom = q.text("nom");
    prenom = q.text("prenom");
    societe = q.text("societe");
    adresse = q.text("adresse");
    cp = q.text("code_postal");
    ville = q.text("ville");
    pays = q.text("pays");
    tel = q.text("tel_fixe");
    gsm = q.text("tel_port");
    fax = q.text("fax");
    email = q.text("email");
    if (invoice) {
      numero = q.integer("numero_facture");
      date = q.date("date_creation");
      contenu = q.text("contenu");
      port = NumberText::valueOr0(q.text("port"));
      acompte = NumberText::valueOr0(q.text("acompte"));
      commentaires = q.text("commentaires");
    }
  }
  // A record that could not be fetched is not one that no longer exists: nothing is filled.
  if (!q.ok()) return unreadable(record, q.error());

  MergeRecord r;
  // nom is used whenever either nom or prenom is set; the company stands as the name only when
  // both are empty. Example: nom "", prenom "Anne", société "X" gives "".
  r.name = nom.isEmpty() && prenom.isEmpty() ? societe : nom;
  r.placeholders = {text("%NOM%", r.name),    text("%CIVILITE%", civilite),
                    text("%PRENOM%", prenom), text("%ADRESSE%", adresse),
                    text("%CP%", cp),         text("%VILLE%", ville),
                    text("%PAYS%", pays),     text("%TEL%", tel),
                    text("%GSM%", gsm),       text("%FAX%", fax),
                    text("%EMAIL%", email)};
  if (invoice) {
    // Figures are computed only for a found invoice, so a missing one keeps zero figures and no
    // payments query is run.
    if (found) {
      QString paymentsError;
      r.figures = InvoiceFigures::of(db, id, contenu, port, acompte, &paymentsError);
      // A non-empty text is how a failed payments read shows; the figures are then discarded with
      // the record.
      if (!paymentsError.isEmpty()) {
        return unreadable(QStringLiteral("Les versements de la facture %1 n'ont pas pu être lus")
                              .arg(DocumentKind::numeroAffiche(DocumentKind::kFacture, numero)),
                          paymentsError);
      }
    }
    // A missing invoice keeps numero 0, and its displayed number is built from that.
    r.numero = DocumentKind::numeroAffiche(DocumentKind::kFacture, numero);
    // Each "#;R;#" in the stored comments becomes a space before filling.
    commentaires.replace(QStringLiteral("#;R;#"), QStringLiteral(" "));
    const InvoiceFigures& f = r.figures;
    // %DATE% stays empty for a missing invoice, since date keeps its default. Carriage and deposit
    // are written rounded to the cent, as the totals are.
    r.placeholders.insert(
        r.placeholders.end(),
        {number("%TOTAL REMISE%", f.total_remise), text("%DEVISE%", devise),
         number("%RESTE%", f.reste_a_payer), number("%BASES HT%", f.total_ht),
         number("%MONTANT TVA%", f.total_tva), number("%MONTANT TOTAUX%", f.total_ttc),
         number("%VERSEMENT%", f.total_versements), plain("%NUMERO FACTURE%", r.numero),
         plain("%DATE%", found ? DateText::display(date) : QString()), text("%COMMENTAIRES%", commentaires),
         number("%ACOMPTE%", acompte), number("%MONTANT PORT%", port)});
  }
  *out = std::move(r);
  return true;
}
