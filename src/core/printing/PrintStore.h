#pragma once

#include "core/Database.h"
#include "core/printing/PrintLayout.h"

// What the print run reads and writes in the database.
namespace PrintStore {

// The configuration row, read again before each printout.
Query configuration(const Database& db);

// Marks the document printed; false when the statement was refused.
bool markPrinted(const Database& db, int idFacture);

// The document as it prints: kind, displayed number, date, the client's name and address from
// its snapshot, its lines, carriage, deposit and comments, its client's registration and VAT
// numbers, and for an invoice the sum of its payments. A document or client that cannot be read
// leaves its values empty (the printout then shows one page without lines).
PrintedDocument read(const Database& db, int idFacture);

}  // namespace PrintStore
