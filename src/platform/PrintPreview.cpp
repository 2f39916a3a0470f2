#include "platform/PrintPreview.h"

#include <QApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/MessageBox.h"
#include "platform/PrintRenderer.h"

namespace {
PrintPreview* installed = nullptr;
}  // namespace

void PrintPreview::show(const std::vector<PrintOperation>& operations, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // Positions are measured from the paper's corner, not from inside the printer's margins.
  printer.setFullPage(true);
  printer.setDocName(title);
  QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowTitle(QStringLiteral("Aperçu avant impression - ") + title);
  // The preview draws on a printer of its own; a printer or a file chosen from it may not start.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&operations](QPrinter* target) {
    QString error;
    if (!PrintRenderer::print(operations, *target, &error)) {
      MsgBox(QStringLiteral("L'impression n'a pas pu commencer.\n\n") + error, MsgStyle::Exclamation,
             QStringLiteral("Erreur bloquante"));
    }
  });
  dialog.exec();
}

PrintPreview& PrintPreview::current() {
  static PrintPreview real;
  return installed ? *installed : real;
}

void PrintPreview::install(PrintPreview* preview) {
  installed = preview;
}
