#pragma once

#include <QString>
#include <array>
#include <optional>

class Database;
class Form1;
class Query;
class QTreeWidget;

// One row of the document register, as the register and the search show it.
struct RegisterRow {
  enum class State { Current, Transformed, Unpaid, Paid };

  int idFacture = 0;
  std::array<QString, 13> cells;
  State state = State::Current;
  bool printed = false;

  // Builds the row of the current `facture` record through the main window's computations,
  // which leave their results in its shared variables (`total_ht`, `nom_client`, ...).
  static RegisterRow build(Form1& main, const Query& facture);

  // The register key of a document: its id followed by "#".
  static QString key(int idFacture);
  // The id held by a key: every "#" removed; 0 when the rest is not a number.
  static int idFromKey(const QString& key);
};

namespace Register {

// Appends a row to the register list, with its key, colour, weight and printed mark.
void addRow(QTreeWidget* list, const RegisterRow& row);

// A quote can always be deleted; any other document only while it carries the highest number
// of its kind. Nothing, with the reason in *error (the driver's words for a refused read), when
// the document or the highest number cannot be read.
std::optional<bool> mayDelete(const Database& db, int idFacture, QString* error);

// Deletes a document with its payments and deposits, all or nothing; false with the driver's
// words in *error.
bool deleteDocument(Database& db, int idFacture, QString* error);

}  // namespace Register
