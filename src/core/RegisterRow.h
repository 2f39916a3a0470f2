#pragma once

#include <QString>
#include <array>

#include "core/DocumentTotals.h"

struct DocumentFigures;
struct DocumentRecord;

// One row of the document register, as the register, the search and the printing show it: a pure
// function of a document and its figures.
struct RegisterRow {
  enum class State { Current, Transformed, Unpaid, Paid };

  int idFacture = 0;
  std::array<QString, 13> cells;
  State state = State::Current;
  bool printed = false;

  // What the row was computed from, which the main window keeps of the last row it lists.
  QString nomClient;
  DocumentTotals totals;
  bool carriesPayments = false;  // the deposit, payment and balance cells hold amounts
  double versements = 0;
  double resteAPayer = 0;

  // The row of a document: number, kind, category, client, date, the totals in `devise`, and for
  // every kind but quotes the deposit, the payments and the balance; its colour state and
  // printed mark.
  static RegisterRow build(const DocumentRecord& document, const DocumentFigures& figures, const QString& devise);

  // The register key of a document: its id followed by "#".
  static QString key(int idFacture);
  // The id held by a key: every "#" removed; 0 when the rest is not a number.
  static int idFromKey(const QString& key);
};
