#pragma once

#include <QString>

#include "core/mailmerge/InvoiceFigures.h"
#include "core/mailmerge/PlaceholderFiller.h"

class Database;

// What a merge runs over: clients, or invoices with their clients.
enum class MergeMode { Client, Facture };

// The values of one merged record: a client, or an invoice with its client. Always the client's
// current record, never the snapshot stored in a document.
struct MergeRecord {
  QString name;    // the client's name as "%NOM%" gives it, the company's for a company
  QString numero;  // invoice mode: the invoice's displayed number, "F000012"
  InvoiceFigures figures;
  Placeholders placeholders;  // in the order they are replaced

  // Reads the record of `id` (an id_client in client mode, an id_facture in invoice mode) and
  // prepares its values; `devise` is the currency label. A record that no longer exists gives
  // empty texts and zero figures. False on a read refused or cut short, *error then naming what
  // could not be read, followed by the driver's words.
  static bool read(const Database& db, MergeMode mode, int id, const QString& devise, MergeRecord* out,
                   QString* error);
};
