#include "core/export/PaymentExport.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "core/Database.h"
#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/DocumentText.h"
#include "core/DocumentTotals.h"
#include "core/NumberText.h"
#include "core/Windows1252.h"

namespace PaymentExport {
namespace {

constexpr int kAmountField = 7;

// Order deposits, the orders in the order of their ids, each order's deposits by date.
const char* const kOrderDeposits =
    "SELECT f.numero_facture, f.client, CAST(a.date_acompte AS CHAR) AS date_acompte, a.mode_paiement, "
    "a.montant "
    "FROM facture f JOIN acompte a ON a.id_facture = f.id_facture "
    "WHERE f.type_facture = ? AND a.date_acompte >= ? AND a.date_acompte <= ? "
    "ORDER BY f.id_facture, a.date_acompte, a.id_acompte";

// Invoices of an existing category only: an invoice whose category is 0 or was deleted is not
// visited. A deposit carried from an order (non-empty provenance) stands under its order.
const char* const kInvoiceDeposits =
    "SELECT f.id_facture, f.numero_facture, f.client, c.categorie, 0 AS sorte, "
    "a.id_acompte AS id_ligne, CAST(a.date_acompte AS CHAR) AS date_ligne, a.mode_paiement, a.montant "
    "FROM facture f JOIN categorie c ON c.id_categorie = f.id_categorie "
    "JOIN acompte a ON a.id_facture = f.id_facture "
    "WHERE f.type_facture = ? AND a.provenance = ? AND a.date_acompte >= ? AND a.date_acompte <= ?";
const char* const kInvoicePayments =
    "SELECT f.id_facture, f.numero_facture, f.client, c.categorie, 1 AS sorte, "
    "v.id_versement AS id_ligne, CAST(v.date_versement AS CHAR) AS date_ligne, v.mode_paiement, v.montant "
    "FROM facture f JOIN categorie c ON c.id_categorie = f.id_categorie "
    "JOIN versement v ON v.id_facture = f.id_facture "
    "WHERE f.type_facture = ? AND v.date_versement >= ? AND v.date_versement <= ?";
// The lines of one invoice stand together, its deposits by date, then its payments by date.
const char* const kInvoiceOrder = " ORDER BY id_facture, sorte, date_ligne, id_ligne";

const char* const kCreditNotes =
    "SELECT numero_facture, client, CAST(date_creation AS CHAR) AS date_creation, contenu, transforme "
    "FROM facture "
    "WHERE type_facture = ? AND date_creation >= ? AND date_creation <= ? ORDER BY id_facture";

const char* const kLinkedInvoice = "SELECT numero_facture FROM facture WHERE id_facture = ?";

// A spreadsheet reads a value starting with one of these as a formula (a tab or a carriage
// return may stand before one).
bool startsFormula(const QString& value) {
  static const QString starts = QStringLiteral("=+-@\t\r");
  return !value.isEmpty() && starts.contains(value[0]);
}

QString field(const QString& value, bool amount) {
  QString text = value;
  if (startsFormula(text) && !(amount && NumberText::parse(text))) text.prepend(u'\'');
  if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')) {
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    text = u'"' + text + u'"';
  }
  return text;
}

// The file's text, line by line; a line that Windows-1252 cannot hold is left out and noted.
class FileText {
 public:
  explicit FileText(Result& result) : result_(result) { bytes_ = *Windows1252::encode(header() + kEnd); }

  void add(const QStringList& fields) {
    const auto encoded = Windows1252::encode(line(fields) + kEnd);
    if (!encoded) {
      result_.skipped << fields.front();
      return;
    }
    bytes_ += *encoded;
    ++result_.lines;
  }
  const QByteArray& bytes() const { return bytes_; }

 private:
  static constexpr const char* kEnd = "\r\n";
  Result& result_;
  QByteArray bytes_;
};

// A read that failed, refused or cut short: what could not be read, and the driver's words.
Result unreadable(const QString& what, const QString& driverText) {
  Result r;
  r.unread = what;
  r.error = driverText + QStringLiteral("\n\nL'extraction n'a pas été effectuée.");
  return r;
}

Result failure(const QString& error) {
  Result r;
  r.error = error;
  return r;
}

QString name(const Query& q) {
  return DocumentText::snapshotName(q.text("client"));
}

// The linked invoice of a credit note: the number, with the letter F, of the document whose id
// its `transforme` holds; "aucune" when it holds no id (empty, "RIEN", "VIDE") or names no
// document. False, with the driver's words in *error, when it cannot be read.
bool linkedInvoice(const Database& db, const QString& transforme, QString* linked, QString* error) {
  *linked = QStringLiteral("aucune");
  static const QRegularExpression id(QStringLiteral("^[0-9]{1,9}$"));
  if (!id.match(transforme).hasMatch()) return true;
  Query q = db.run(QString::fromLatin1(kLinkedInvoice), {transforme.toInt()});
  if (q.next()) *linked = DocumentKind::numeroAffiche(DocumentKind::kFacture, q.integer("numero_facture"));
  if (!q.ok()) *error = q.error();
  return q.ok();
}

const QString kOrderDepositsRead = QStringLiteral("Les acomptes des bons de commande n'ont pas pu être lus");
const QString kInvoiceLinesRead = QStringLiteral("Les acomptes et versements des factures n'ont pas pu être lus");
const QString kCreditNotesRead = QStringLiteral("Les avoirs n'ont pas pu être lus");

}  // namespace

QString check(const Choices& c, const QString& fichier) {
  if ((!c.bonsDeCommande && !c.factures && !c.avoirs) || (!c.acomptes && !c.versements)) {
    return QStringLiteral("Rien à extraire !");
  }
  if (c.debut > c.fin) return QStringLiteral("La date de début est plus grande que votre date de fin !");
  if (fichier.isEmpty()) return QStringLiteral("Merci de séléctionner un fichier pour l'extraction.");
  return {};
}

double calcul_total(const QString& contenu) {
  return DocumentTotals::of(contenu, 0).ttc;
}

QString header() {
  return QStringLiteral(
      "Numéro;Type pièce;Categorie;Client;Date;Type de paiement;Mode de paiement;Montant TTC;Facture liée;");
}

QString line(const QStringList& fields) {
  QString text;
  for (int i = 0; i < fields.size(); ++i) text += field(fields[i], i == kAmountField) + u';';
  return text;
}

Result write(const Database& db, const Choices& c, const QString& fichier) {
  Result result;
  FileText file(result);
  // A date with a day 0 counts as the first day of its month, one with a month 0 as 1 January.
  const Value debut(DateText::firstCountedOn(c.debut));
  const Value fin(c.fin);

  if (c.bonsDeCommande && c.acomptes) {
    Query q = db.run(QString::fromLatin1(kOrderDeposits), {DocumentKind::kBonDeCommande, debut, fin});
    while (q.next()) {
      file.add({DocumentKind::numeroAffiche(DocumentKind::kBonDeCommande, q.integer("numero_facture")),
                DocumentKind::kBonDeCommande, QString(), name(q), DateText::display(q.date("date_acompte")),
                QStringLiteral("Acompte"), q.text("mode_paiement"), q.text("montant"), QString()});
    }
    // Rows cut short are no section: nothing is written rather than part of it.
    if (!q.ok()) return unreadable(kOrderDepositsRead, q.error());
  }

  if (c.factures && (c.acomptes || c.versements)) {
    QString sql;
    Values values;
    if (c.acomptes) {
      sql = QString::fromLatin1(kInvoiceDeposits);
      values = {DocumentKind::kFacture, QString(), debut, fin};
    }
    if (c.versements) {
      if (!sql.isEmpty()) sql += QStringLiteral(" UNION ALL ");
      sql += QString::fromLatin1(kInvoicePayments);
      values.insert(values.end(), {DocumentKind::kFacture, debut, fin});
    }
    Query q = db.run(sql + QString::fromLatin1(kInvoiceOrder), values);
    while (q.next()) {
      const bool deposit = q.integer("sorte") == 0;
      file.add({DocumentKind::numeroAffiche(DocumentKind::kFacture, q.integer("numero_facture")),
                DocumentKind::kFacture, q.text("categorie"), name(q), DateText::display(q.date("date_ligne")),
                deposit ? QStringLiteral("Acompte") : QStringLiteral("Versement"), q.text("mode_paiement"),
                q.text("montant"), QString()});
    }
    if (!q.ok()) return unreadable(kInvoiceLinesRead, q.error());
  }

  if (c.avoirs) {
    Query q = db.run(QString::fromLatin1(kCreditNotes), {DocumentKind::kAvoir, debut, fin});
    while (q.next()) {
      QString linked;
      QString error;
      const QString numero = DocumentKind::numeroAffiche(DocumentKind::kAvoir, q.integer("numero_facture"));
      if (!linkedInvoice(db, q.text("transforme"), &linked, &error)) {
        return unreadable(QStringLiteral("La facture liée à l'avoir %1 n'a pas pu être lue").arg(numero), error);
      }
      file.add({numero, DocumentKind::kAvoir, QString(), name(q), DateText::display(q.date("date_creation")),
                DocumentKind::kAvoir, QString(), NumberText::shortest(calcul_total(q.text("contenu"))),
                linked});
    }
    // A linked invoice read on a connection opened again leaves the credit notes cut short: so
    // they are told, never taken for all of them.
    if (!q.ok()) return unreadable(kCreditNotesRead, q.error());
  }

  QSaveFile out(fichier);
  if (!out.open(QIODevice::WriteOnly) ||
      !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      out.write(file.bytes()) != file.bytes().size() || !out.commit()) {
    return failure(
        QStringLiteral("L'extraction n'a pas été effectuée : le fichier « %1 » ne peut pas être écrit.\n\n%2")
            .arg(fichier, out.errorString()));
  }
  return result;
}

QString closingMessage(const Result& result) {
  QString text = QStringLiteral("L'extraction a été effectuée avec succés.");
  const qsizetype n = result.skipped.size();
  if (n == 0) return text;
  QStringList numbers = result.skipped;
  numbers.removeDuplicates();
  text += QStringLiteral("\n\n");
  text += n == 1 ? QStringLiteral(
                       "1 ligne n'a pas été écrite : elle contient un caractère que le fichier ne peut "
                       "pas représenter (%1).")
                       .arg(numbers.join(QStringLiteral(", ")))
                 : QStringLiteral(
                       "%1 lignes n'ont pas été écrites : elles contiennent un caractère que le fichier "
                       "ne peut pas représenter (%2).")
                       .arg(n)
                       .arg(numbers.join(QStringLiteral(", ")));
  return text;
}

}  // namespace PaymentExport
