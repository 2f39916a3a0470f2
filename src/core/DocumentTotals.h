#pragma once

#include <vector>

#include "core/DocumentText.h"

// The totals of a document's lines: gross base, discount, VAT and total with the carriage.
// The discount adds up the per-unit discount rounded to two decimals, while the VAT base uses
// the exact discount; nothing else is rounded.
struct DocumentTotals {
  double ht = 0;
  double remise = 0;
  double tva = 0;
  double ttc = 0;

  static DocumentTotals of(const std::vector<DocumentText::Line>& lines, double port);
  static DocumentTotals of(const QString& contenu, double port);
};
