#pragma once

#include <QString>
#include <vector>

#include "core/printing/PrintOperations.h"

// Where a finished printout is shown: a modal print preview on screen, from which the user prints
// on paper or saves a PDF file. Tests install a double of their own.
class PrintPreview {
 public:
  virtual ~PrintPreview() = default;

  // Shows the pages; `title` names the document (the default name of a file printed from there).
  virtual void show(const std::vector<PrintOperation>& operations, const QString& title);

  static PrintPreview& current();
  // Replaces the preview (tests); nullptr restores the real one.
  static void install(PrintPreview* preview);
};
