#pragma once

#include <optional>

#include "core/Configuration.h"
#include "core/Database.h"
#include "core/WriteResult.h"
#include "core/printing/PrintLayout.h"

// What the print run reads and writes in the database.
namespace PrintStore {

// Reads the configuration row again over `config`, the calculator's path kept as it is. A read
// that does not finish changes nothing: false, with the driver's words in *error.
bool rereadConfiguration(const Database& db, Configuration& config, QString* error);

// Marks the document printed: Missing when it is no longer stored.
WriteResult markPrinted(const Database& db, int idFacture);

// What the print run reads of a document, every read finished, or the one that did not.
struct Read {
  // The reads of the document: its row, its client's row, an invoice's payments.
  enum class Part { Document, Client, Payments };

  // Nothing when a read did not finish, or when the document is no longer stored.
  std::optional<PrintedDocument> document;
  // The read that did not finish, with the driver's words; nothing when every read finished.
  std::optional<Part> unread;
  QString error;
};

// The document as it prints: kind, displayed number, date, the client's name and address from
// its snapshot, its lines, carriage, deposit and comments, its client's registration and VAT
// numbers (empty when the client's row is no longer stored), and for an invoice the sum of its
// payments. The first read that does not finish ends it: nothing of it is given then.
Read read(const Database& db, int idFacture);

}  // namespace PrintStore
