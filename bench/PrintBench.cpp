// Printing a 500-line invoice (45 lines in a small run, still three pages, so that the page breaks
// are drawn either way): its pages laid out as operations, and the same pages written to a PDF file.
// No database: the document is given as the print run reads it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchRun.h"
#include "PrintTestData.h"
#include "core/printing/PrintLayout.h"
#include "platform/PrintRenderer.h"

namespace {

const int kLines = BenchRun::sized(500, 45);
// The pages the printout must have: those its lines fill at 20 lines a page, and at least two in
// either run, so that the page breaks are part of what is measured. A printout with fewer fails.
const int kPages = std::max(2, (kLines + 19) / 20);

// The printing tests' invoice with its lines and payments.
PrintedDocument invoice() {
  PrintedDocument d = PrintTestData::document(QStringLiteral("Facture"), QStringLiteral("F000500"));
  d.contenu.clear();
  for (int i = 1; i <= kLines; ++i) {
    d.contenu += QStringLiteral("REF%1;Article %1 du catalogue;%2;%3,500;20;%4|")
                     .arg(i)
                     .arg(1 + i % 7)
                     .arg(10 + i % 90)
                     .arg(i % 3 == 0 ? 10 : 0);
  }
  d.acompte = QStringLiteral("100,00");
  d.payments = 250;
  return d;
}

// The printing tests' settings with the program's own logo, so that the PDF draws a real picture.
PrintSettings settings() {
  PrintSettings s = PrintTestData::settings();
  s.logo = QFileInfo(QStringLiteral(BREVIX_SCHEMA_FILE)).absolutePath() +
           QStringLiteral("/../resources/Images/Logo.bmp");
  return s;
}

// The pages of a PDF file: its page objects.
int pdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
  return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

void BM_Layout(benchmark::State& state) {
  const PrintedDocument document = invoice();
  const PrintSettings s = settings();
  for (auto _ : state) benchmark::DoNotOptimize(PrintLayout::operations(document, s));
}
void BM_Pdf(benchmark::State& state) {
  const PrintedDocument document = invoice();
  const PrintSettings s = settings();
  QTemporaryDir dir;
  for (auto _ : state) {
    QString error;
    if (!PrintRenderer::writePdf(PrintLayout::operations(document, s), dir.filePath(QStringLiteral("f.pdf")),
                                 &error)) {
      BenchRun::fail(error);
    }
  }
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  BenchRun::runCases(argc, argv);

  const std::vector<PrintOperation> ops = PrintLayout::operations(invoice(), settings());
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
  QElapsedTimer t;
  t.start();
  QString error;
  if (!PrintRenderer::writePdf(PrintLayout::operations(invoice(), settings()), pdf, &error))
    BenchRun::fail(error);
  const double milliseconds = t.nsecsElapsed() / 1e6;
  if (pageCount(ops) < kPages)
    BenchRun::fail(QStringLiteral("the layout has %1 pages, not %2").arg(pageCount(ops)).arg(kPages));
  if (pdfPages(pdf) < kPages)
    BenchRun::fail(QStringLiteral("the PDF has %1 pages, not %2").arg(pdfPages(pdf)).arg(kPages));
  std::printf("%d lines: %d pages, %zu operations, PDF of %lld bytes in %.1f ms\n", kLines, pageCount(ops),
              ops.size(), static_cast<long long>(QFileInfo(pdf).size()), milliseconds);
  return BenchRun::status();
}
