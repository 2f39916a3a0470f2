// Opening a stored invoice of 500 lines in the invoice editor, by a double-click on its register
// row: once with the editor fresh (no client chosen), and once right after "A&nnuler" on an
// invoice of another client who has 200 stored invoices of 20 lines, so that any reading of
// that client's purchase total during the opening shows. Each figure is printed beside its goal. A
// small run opens an invoice of 50 lines, after 5 invoices of 5 lines.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchRun.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "WindowBench.h"
#include "core/ConfigFile.h"
#include "core/Database.h"
#include "platform/Forms.h"
#include "windows/Windows.h"
#include "windows/documents/FormFacture.h"
#include "windows/shell/Form1.h"

namespace {

const int kLongLines = BenchRun::sized(500, 50);
const int kOtherInvoices = BenchRun::sized(200, 5);
const int kOtherLines = BenchRun::sized(20, 5);
// The long invoice is the newest document, the other client's last invoice the one before.
const int kLongId = kOtherInvoices + 1;
const int kOtherId = kOtherInvoices;
constexpr int kNewInvoiceButton = 3;
constexpr double kGoalMs = 150;

QString lines(int count, int seed) {
  QString contenu;
  for (int i = 1; i <= count; ++i) {
    const int n = seed + i;
    contenu += QStringLiteral("REF%1;Article %1 du catalogue;%2;%3,500;%4;%5|")
                   .arg(n)
                   .arg(1 + n % 7)
                   .arg(10 + n % 90)
                   .arg(n % 4 == 0 ? QStringLiteral("5,5") : QStringLiteral("20"))
                   .arg(n % 3 == 0 ? 10 : 0);
  }
  return contenu;
}

void fill() {
  Database& cnx = Database::shared();
  cnx.begin();
  BenchRun::run(
      QStringLiteral("INSERT INTO client (id_client, date_creation, civilite, nom, prenom, societe) VALUES "
                     "(1, '2026-01-01', '', '', '', 'ACME'), (2, '2026-01-01', 'M.', 'Martin', 'Jean', '')"));
  BenchRun::run(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (5, 'Travaux')"));
  auto invoice = [](int id, int idClient, const QString& contenu) {
    BenchRun::run(
        QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                       "date_creation, date_echeance, contenu, port, acompte, commentaires, id_categorie, "
                       "transforme, est_imprime) VALUES (?, ?, 'Facture', ?, 'Client;;;;;;;;', '2026-06-01', "
                       "'2026-06-01', ?, '12,50', '20,00', '', 5, '', '')"),
        {id, id, idClient, contenu});
    BenchRun::run(
        QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                       "(?, '2026-06-02', 'Chèque', '50,00')"),
        {id});
  };
  for (int id = 1; id <= kOtherInvoices; ++id) invoice(id, 1, lines(kOtherLines, id * kOtherLines));
  invoice(kLongId, 2, lines(kLongLines, 0));
  QString error;
  if (!cnx.commit(&error)) BenchRun::fail(error);
}

// The benchmark's message boxes, those of its WindowBench.
ScriptedMessageBoxes* boxes = nullptr;

Form1& mainWindow() {
  return form<Form1>();
}
FormFacture& editor() {
  return form<FormFacture>();
}

// Opens a document as the user does: a double-click on its register row. Returns the time from
// the double-click until the editor is drawn.
double open(int id) {
  Form1& f = mainWindow();
  f.setEnabled(true);
  f.Refresh_ListItems();
  QTreeWidgetItem* row = nullptr;
  for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
    if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
      row = f.List->topLevelItem(i);
    }
  }
  if (!row) {
    std::fprintf(stderr, "no register row for document %d\n", id);
    std::exit(1);
  }
  f.List->scrollToItem(row);
  const QPoint where = f.List->visualItemRect(row).center();
  QTest::mouseClick(f.List->viewport(), Qt::LeftButton, {}, where);
  QElapsedTimer t;
  t.start();
  QTest::mouseDClick(f.List->viewport(), Qt::LeftButton, {}, where);
  QCoreApplication::processEvents();
  const double ms = t.nsecsElapsed() / 1e6;
  if (!editor().isVisible() || editor().id_piece != QString::number(id)) {
    std::fprintf(stderr, "document %d did not open\n", id);
    std::exit(1);
  }
  return ms;
}

// "A&nnuler" clicked, and "Oui" to its question.
void cancel() {
  boxes->answer(MsgResult::Yes);
  QTest::mouseClick(editor().btn_annuler, Qt::LeftButton);
  if (editor().isVisible()) {
    std::fprintf(stderr, "the editor did not close\n");
    std::exit(1);
  }
}

// The editor as a closed new invoice leaves it: emptied, no client chosen.
void freshEditor() {
  mainWindow().setEnabled(true);
  mainWindow().Toolbar1_ButtonClick(kNewInvoiceButton);
  cancel();
}

double openedFresh() {
  freshEditor();
  const double ms = open(kLongId);
  cancel();
  return ms;
}

double openedAfterCancellingAnother() {
  open(kOtherId);
  cancel();
  const double ms = open(kLongId);
  cancel();
  return ms;
}

void BM_OpenFresh(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(openedFresh() / 1e3);
}
void BM_OpenAfterCancel(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(openedAfterCancellingAnother() / 1e3);
}
BENCHMARK(BM_OpenFresh)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAfterCancel)->UseManualTime()->Unit(benchmark::kMillisecond);

template <class Work>
double medianOf(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(work());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool report(const char* what, double ms) {
  const bool met = ms <= kGoalMs;
  std::printf("%-62s %8.1f ms   goal <= %.0f ms   ratio %5.2f   %s\n", what, ms, kGoalMs, ms / kGoalMs,
              BenchRun::verdict(met));
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  WindowBench bench(argc, argv);
  boxes = &bench.boxes;
  std::printf("filling: %d invoices of %d lines for one client, one of %d lines for another...\n",
              kOtherInvoices, kOtherLines, kLongLines);
  fill();
  mainWindow().show();
  // The editor's window is made once, at its first opening: that is not what is measured.
  open(kOtherId);
  cancel();

  BenchRun::runCases(argc, argv);

  const int kRuns = BenchRun::sized(5, 1);
  const double fresh = medianOf(kRuns, openedFresh);
  const double afterCancel = medianOf(kRuns, openedAfterCancellingAnother);
  std::printf("\nmedian of %d openings:\n", kRuns);
  const QString what = QStringLiteral("%1-line invoice opened").arg(kLongLines);
  bool met = report(qPrintable(what + QStringLiteral(" fresh")), fresh);
  met =
      report(qPrintable(what + QStringLiteral(" after \"Annuler\" on another client's")), afterCancel) && met;

  Forms::unloadAll();
  TestDatabase::release();
  // A full run also fails when a goal is not met.
  return BenchRun::small() || met ? BenchRun::status() : 1;
}
