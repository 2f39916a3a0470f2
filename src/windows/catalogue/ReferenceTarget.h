#pragma once

#include <QString>

// What the reference picker hands a chosen reference to: the line-entry strip of the document
// editor it serves, which the picker finds by the editor's kind.
class ReferenceTarget {
 public:
  virtual ~ReferenceTarget() = default;

  // Takes the reference as the strip's next line: its code, designation, unit price excluding
  // VAT exactly as stored, and its rate; the user types the quantity next.
  virtual void takeReference(const QString& code, const QString& designation, const QString& priceExcludingVat,
                             const QString& rate) = 0;
};
