#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "core/mailmerge/MergeRecord.h"

class Database;

// Which records a merge runs over, as the mail-merge window sets them.
struct MergeCriteria {
  bool particuliers = true;      // private persons (no company name) wanted
  bool societes = true;          // companies wanted
  std::optional<QString> ville;  // only the clients of this town
  std::optional<QString> pays;   // only the clients of this country
  // Only invoices of these categories count as purchases (an invoice without a category is in
  // none of them); nothing: purchases do not matter.
  std::optional<std::vector<int>> categories;
  bool factures = false;            // over the invoices of the period rather than the clients
  QDate debut;                      // first day of the period, included
  QDate fin;                        // last day of the period, included
  bool nonPayeesSeulement = false;  // only the invoices on which more than one cent is due
};

// One record to merge: a client (id_client) or an invoice (id_facture).
struct MergeTarget {
  MergeMode mode;
  int id;
  bool operator==(const MergeTarget&) const = default;
};

namespace MergeSelection {

// The records meeting the criteria, by ascending id: the clients meeting the client conditions;
// with categories and no invoices, those clients once each when they hold an invoice of a
// listed category; with invoices, the invoices of the period of those clients (of a listed
// category when categories are given), fully paid ones left out when only unpaid ones are
// wanted. False, with the driver's words in *error, on a read refused or cut short.
bool select(const Database& db, const MergeCriteria& criteria, std::vector<MergeTarget>* out, QString* error);

}  // namespace MergeSelection
