#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// The payment export: the deposits taken on orders, the deposits and payments received on
// invoices and the credit notes of a period, written to a ";"-separated Windows-1252 file with
// CR LF line ends that a spreadsheet opens. After the header, every line holds nine fields, each
// followed by ";": number, kind, category, client, date, kind of payment, payment mode, amount
// including VAT and linked invoice.
namespace PaymentExport {

// What the user asked for: the period, both days included, and what to extract.
struct Choices {
  QDate debut;
  QDate fin;
  bool avoirs = true;
  bool factures = true;
  bool bonsDeCommande = true;
  bool versements = true;
  bool acomptes = true;
};

// The message of the first check that the choices and the file name fail, checked in this
// order: something to extract, the period's order, a file named. Empty when all pass.
QString check(const Choices& choices, const QString& fichier);

// The amount of a document's lines: gross base - discount + VAT, without carriage, unrounded.
// A field that cannot be read as a number counts as 0 for its line.
double calcul_total(const QString& contenu);

// The header line, without its line end.
QString header();

// One data line from its nine fields, without its line end: each field followed by ";". A field
// starting with "=", "+", "-" or "@" is given an apostrophe in front, so that a spreadsheet does
// not run it as a formula (an amount that reads as a number keeps its sign); a field holding ";",
// a double quote or a line break is put between double quotes, its own double quotes doubled, so
// that no later field moves. Other fields are written as they are.
QString line(const QStringList& fields);

struct Result {
  // Why no file was written: for a read, the driver's words then that the export was not made;
  // for the file, the whole message with the file system's words.
  QString error;
  // What could not be read, when a read failed ("Les avoirs n'ont pas pu être lus"); empty when
  // the file could not be written.
  QString unread;
  int lines = 0;        // data lines written, the header not counted
  QStringList skipped;  // the displayed number of each line left out, in file order
  bool ok() const { return error.isEmpty(); }
};

// Reads the movements that the choices ask for and writes the file, replacing a file of that
// name (mode 0600: it holds client names). A line holding a character that Windows-1252 lacks
// is left out and named in `skipped`. When a read is refused or cut short (its rows not all
// read), or the file cannot be written, `error` says so and no file is written or replaced.
Result write(const Database& db, const Choices& choices, const QString& fichier);

// The message that closes a written export: its success, and the lines left out, if any.
QString closingMessage(const Result& result);

}  // namespace PaymentExport
