// One save of a new quote, on an empty table and beside 20 000 stored quotes, the median of 50
// saves (50 quotes and 3 saves in a small run): the number is allocated under the numbering lock
// from the highest of the kind. The old allocation read every number of the kind; its statement
// is kept as the comparison.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "BenchRun.h"
#include "TestDatabase.h"
#include "core/Database.h"
#include "core/DocumentStore.h"

namespace {

const int kStored = BenchRun::sized(20000, 50);
const int kSaves = BenchRun::sized(50, 3);

void fillQuotes(int count) {
  Database& cnx = Database::shared();
  BenchRun::run(QStringLiteral("DELETE FROM facture"));
  cnx.begin();
  for (int n = 1; n <= count; ++n) {
    BenchRun::run(
        QStringLiteral("INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
                       "date_echeance, contenu, port, acompte) VALUES (?, 'Devis', 1, 'Client;;;;;;;;', "
                       "'2026-06-01', '2026-06-01', 'R;D;1;10,000;20;0|', '0', '0')"),
        {n});
  }
  QString error;
  if (!cnx.commit(&error)) BenchRun::fail(error);
}

DocumentStore::Draft quote() {
  DocumentStore::Draft d;
  d.typeFacture = QStringLiteral("Devis");
  d.date = QDate(2026, 12, 14);
  d.idClient = 1;
  d.contenu = QStringLiteral("REF;Désignation;2;12,500;20;0|");
  d.port = QStringLiteral("0");
  d.commentaires = QString();
  return d;
}

// Saves one quote and takes it away again (untimed), so the table keeps its size.
double saveOnce() {
  QString error;
  QElapsedTimer t;
  t.start();
  const int id = DocumentStore::save(Database::shared(), quote(), &error);
  const double ms = t.nsecsElapsed() / 1e6;
  if (id <= 0) BenchRun::fail(QStringLiteral("save refused: ") + error);
  BenchRun::run(QStringLiteral("DELETE FROM facture WHERE id_facture = ?"), {id});
  return ms;
}

// The old allocation's read: every number of the kind.
int oldNumberRead() {
  Query q = BenchRun::run(QStringLiteral("SELECT numero_facture FROM facture where type_facture=?"),
                          {QStringLiteral("Devis")});
  int highest = 0;
  while (q.next()) highest = std::max(highest, q.integer("numero_facture"));
  return highest;
}

void BM_Save(benchmark::State& state) {
  fillQuotes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.SetIterationTime(saveOnce() / 1e3);
  }
}
void BM_OldNumberRead(benchmark::State& state) {
  fillQuotes(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(oldNumberRead());
}
BENCHMARK(BM_Save)->Arg(0)->Arg(kStored)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldNumberRead)->Arg(0)->Arg(kStored)->Unit(benchmark::kMillisecond);

double medianOf(int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(saveOnce());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();

  BenchRun::runCases(argc, argv);

  for (int stored : {0, kStored}) {
    fillQuotes(stored);
    std::printf("%5d stored quotes: one save %6.2f ms (median of %d)\n", stored, medianOf(kSaves), kSaves);
  }
  TestDatabase::release();
  return BenchRun::status();
}
