#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/DocumentRecord.h"
#include "core/DocumentSearch.h"

class Database;

// The documents of table `facture` with their deposits and payments: reading one, listing the
// register's page with its figures, the save of an editor's document (quote, order, invoice or credit note), the transformation of a
// stored quote or order into the next kind and the delete. Each write runs in one transaction: a
// refused statement leaves the database as it was.
namespace DocumentStore {

// The document of this id; nothing when there is none or it cannot be read, the driver's words
// then in *error.
std::optional<DocumentRecord> read(const Database& db, int idFacture, QString* error);

// A listed document with what the register shows beyond its row.
struct Listed {
  DocumentRecord document;
  DocumentFigures figures;
};

// The `limit` newest documents, newest first, each with its category's name and the sum of its
// payments, read in three statements for the whole page. A refused read lists what was read,
// with the driver's words in *error.
std::vector<Listed> listForRegister(const Database& db, int limit, QString* error);

// Every document that meets the criteria, newest first, with its figures read as for the
// register's page. A category named in the criteria is looked up first. A refused read lists
// what was read, with the driver's words in *error.
std::vector<Listed> search(const Database& db, const DocumentSearch::Criteria& criteria, QString* error);

// The name of the category of this id (empty when none); the sum of a document's payments,
// a payment whose amount is not a number left out (0, with the driver's words in *error when
// given, on a read refused or cut short). Each reads on its own.
QString categoryName(const Database& db, int idCategorie);
double paymentsTotal(const Database& db, int idFacture, QString* error = nullptr);

// The invoices of a client, newest first. A read refused or cut short gives none, with the
// driver's words in *error.
std::vector<DocumentRecord> invoicesOf(const Database& db, int idClient, QString* error = nullptr);

// A document that may be deleted: any number of a kind that allows it (quotes), otherwise only
// the highest number of its kind. Nothing, with the reason in *error (the driver's words for a
// refused read), when the document or the highest number cannot be read.
std::optional<bool> mayDelete(const Database& db, int idFacture, QString* error);

// Deletes a document with its payments and deposits, all or nothing; false with the driver's
// words in *error.
bool remove(Database& db, int idFacture, QString* error);

// A deposit row of a document. A row as read (one the user kept) holds its stored texts and goes
// back exactly as it was; a row the user added holds the window's cells.
struct Deposit {
  StoredDate date;
  QString mode;
  QString montant;     // as stored, or as listed "###0.00"
  QString provenance;  // the order a deposit was carried from; empty for one taken here
  bool asRead = false;
};

// A payment received on an invoice, as a deposit row.
struct Payment {
  StoredDate date;
  QString mode;
  QString montant;  // as stored, or as listed "###0.00"
  bool asRead = false;
};

struct Draft {
  QString typeFacture;             // "Devis" or "Bon de commande"
  int idPiece = 0;                 // the stored document's id; 0 for a new document
  StoredDate date;                 // the document's date (a new document's creation date)
  int idClient = 0;
  QString contenu;
  QString port;
  QString acompte = QStringLiteral("0");
  QString commentaires;            // already encoded
  std::optional<int> idCategorie;  // orders and invoices: the id of the category chosen
  std::vector<Deposit> deposits;   // orders and invoices: the deposit window's rows
  // Orders and invoices: false when the deposit (or payment) window could not read every stored
  // row of the document; its list is then never written back over the stored rows.
  bool depositsReadWhole = true;
  // Invoices: the payments figure shown in the editor and the payment window's rows.
  QString versements = QStringLiteral("0");
  std::vector<Payment> payments;
  bool paymentsReadWhole = true;
  // Credit notes: the linked invoice's id as text, "RIEN" or "VIDE".
  std::optional<QString> transforme;
};

// Stores the draft: a new document takes the next number of its kind; a stored one is updated
// in place and, for an order or an invoice, its deposits (and an invoice's payments) are
// replaced by the draft's: a row as read is written back as it was, a row the user added only
// while the deposit total (the payments figure) is above zero. A stored document that
// is no longer in the database is not saved, nor is an order or an invoice whose category is no
// longer stored. Returns the document's id, or 0 with the reason in
// *error.
int save(Database& db, const Draft& draft, QString* error);

// Makes a document of `targetType` ("Bon de commande" or "Facture") from the stored document
// `idSource`: its lines, client snapshot, carriage and deposit total, its comments followed by
// a note naming the source, dated `today`; the source is marked transformed and an order's
// deposits are carried to the invoice. A source already transformed is refused. Returns the
// new document's id, with its number in *numero when given, or 0 with the reason in *error.
int transform(Database& db, int idSource, const QString& targetType, const QDate& today, QString* error,
              int* numero = nullptr);

}  // namespace DocumentStore
