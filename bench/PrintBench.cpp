// Printing a 500-line invoice: its pages laid out as operations, and the same pages written to a
// PDF file. No database: the document is given as the print run reads it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "core/printing/PrintLayout.h"
#include "platform/PrintRenderer.h"

namespace {

PrintedDocument invoice() {
  PrintedDocument d;
  d.kind = QStringLiteral("Facture");
  d.numeroAffiche = QStringLiteral("F000500");
  d.date = QStringLiteral("05/12/2026");
  d.clientName = QStringLiteral("Durand SA");
  d.address = QStringLiteral("3 place Bellecour");
  d.postcode = QStringLiteral("69002");
  d.town = QStringLiteral("Lyon");
  for (int i = 1; i <= 500; ++i) {
    d.contenu += QStringLiteral("REF%1;Article %1 du catalogue;%2;%3,500;20;%4|")
                     .arg(i)
                     .arg(1 + i % 7)
                     .arg(10 + i % 90)
                     .arg(i % 3 == 0 ? 10 : 0);
  }
  d.port = QStringLiteral("12,50");
  d.acompte = QStringLiteral("100,00");
  d.comments = QStringLiteral("Livraison le matin - Accès par la cour");
  d.payments = 250;
  return d;
}

PrintSettings settings() {
  PrintSettings s;
  s.logo = QFileInfo(QStringLiteral(BREVIX_SCHEMA_FILE)).absolutePath() +
           QStringLiteral("/../resources/Images/Logo.bmp");
  s.ligneEntete = {QStringLiteral("Votre Entreprise SARL"), QStringLiteral("1 rue de la République"),
                   QStringLiteral("75001 PARIS"), QStringLiteral("Tél. : 01 23 45 67 89"),
                   QStringLiteral("SIRET : 000 000 000 00000")};
  s.libelle_client = QStringLiteral("Client");
  s.encart_facture = QStringLiteral("FACTURE");
  s.devise = QStringLiteral("EUR");
  s.devise_details = QStringLiteral("Euros");
  s.autre_devise = QStringLiteral("FRF");
  s.taux_conversion = 6.55957;
  s.texte_baspage = QStringLiteral("Merci de votre confiance.");
  s.politesse = QStringLiteral(
      "Nous vous prions d'agréer, Madame, Monsieur, l'expression de nos salutations distinguées.");
  s.libelle_port = QStringLiteral("Frais de port");
  return s;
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
  for (auto _ : state)
    PrintRenderer::writePdf(PrintLayout::operations(document, s), dir.filePath(QStringLiteral("f.pdf")));
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  const std::vector<PrintOperation> ops = PrintLayout::operations(invoice(), settings());
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("f.pdf"));
  QElapsedTimer t;
  t.start();
  PrintRenderer::writePdf(PrintLayout::operations(invoice(), settings()), pdf);
  std::printf("500 lines: %d pages, %zu operations, PDF of %lld bytes in %.1f ms\n", pageCount(ops),
              ops.size(), static_cast<long long>(QFileInfo(pdf).size()), t.nsecsElapsed() / 1e6);
  return 0;
}
