// Register refresh against a database of 20 000 documents of every kind (200 in a small run),
// compared with the statements alone: the document store's page (three statements for the whole
// page) and, as the comparison, the old per-row reading (the page, then a category and the
// payments for each row).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>

#include "BenchRun.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "WindowBench.h"
#include "core/ConfigFile.h"
#include "core/Database.h"
#include "core/DocumentStore.h"
#include "platform/Forms.h"
#include "windows/Windows.h"
#include "windows/shell/Form1.h"

namespace {

// Indexed by id % 4, so id 1 is a "Bon de commande", 2 a "Facture", 3 an "Avoir" and 4 a "Devis".
const char* const kKinds[] = {"Devis", "Bon de commande", "Facture", "Avoir"};
const int kDocuments = BenchRun::sized(20000, 200);

// Every row goes in within one transaction, committed at the end, but each document is still an
// INSERT statement of its own.
void fill(TestDatabase& db) {
  Database& cnx = Database::shared();
  cnx.begin();
  for (int c = 1; c <= 20; ++c) {
    BenchRun::run(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"),
                  {QStringLiteral("Catégorie %1").arg(c)});
  }
  // numero_facture counts within each kind: id 2 is Facture number 1, id 6 Facture number 2.
  int numbers[4] = {0, 0, 0, 0};
  for (int id = 1; id <= kDocuments; ++id) {
    const int k = id % 4;
    const QString contenu =
        QStringLiteral("REF%1;Désignation %1;%2;%3,500;20;%4|REF2;Autre ligne;1;9,990;5,5;0|")
            .arg(id)
            .arg(1 + id % 7)
            .arg(10 + id % 90)
            .arg(id % 3 == 0 ? 10 : 0);
    // Bons de commande and Factures get category 1 + id % 20, so 1 to 20, as many values as the
    // categories inserted above; the other kinds get 0. A Devis whose id is a multiple of 8 is
    // marked as turned into a Facture, and every fifth document as printed.
    BenchRun::run(
        QStringLiteral(
            "INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
            "date_creation, "
            "date_echeance, contenu, port, acompte, commentaires, id_categorie, transforme, est_imprime) "
            "VALUES (?, ?, ?, 1, ?, '2026-06-01', '2026-06-01', ?, '12,50', ?, '', ?, ?, ?)"),
        {id, ++numbers[k], QString::fromUtf8(kKinds[k]),
         QStringLiteral("Client %1;1 rue;75001;Paris;;;;;").arg(id), contenu,
         k == 0 ? QStringLiteral("0") : QStringLiteral("20,00"), k == 1 || k == 2 ? 1 + id % 20 : 0,
         k == 0 && id % 8 == 0 ? QStringLiteral("Facture") : QString(),
         id % 5 == 0 ? QStringLiteral("oui") : QString()});
    // Only Factures get payments, two each, so the register has payment rows to add up.
    if (k == 2) {
      BenchRun::run(
          QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                         "(?, '2026-06-02', 'Chèque', '50,00'), (?, '2026-06-03', 'Espèces', '12,34')"),
          {id, id});
    }
    // Bons de commande and Factures each get one deposit.
    if (k == 1 || k == 2) {
      BenchRun::run(
          QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES "
                         "(?, '2026-06-01', 'Chèque', '20,00')"),
          {id});
    }
  }
  QString error;
  // A failed commit is reported and the run goes on, so its figures still print but the exit
  // status becomes 1.
  if (!cnx.commit(&error)) BenchRun::fail(error);
  (void)db;
}

// The document store's page with its figures, without building the list.
int pageWork(int limit) {
  QString error;
  // The row count is returned so that the work cannot be dropped as unused; the store reports a
  // failure through the error text, not the count.
  const int rows = static_cast<int>(DocumentStore::listForRegister(Database::shared(), limit, &error).size());
  if (!error.isEmpty()) BenchRun::fail(error);
  return rows;
}

// The old per-row statements and column reads, without building the list.
int floorWork(int limit) {
  // One statement for the page, then one per row for its category and, for rows other than Devis,
  // one more for its payments. For the newest 200 of 20 000 documents, 50 of them Devis, that is 1
  // + 200 + 150 = 351 statements.
  int rows = 0;
  Query rs = BenchRun::run(QStringLiteral("SELECT * FROM facture ORDER BY id_facture DESC LIMIT ?"), {limit});
  while (rs.next()) {
    ++rows;
    const QString type = rs.text("type_facture");
    benchmark::DoNotOptimize(rs.text("client"));
    benchmark::DoNotOptimize(rs.text("contenu"));
    benchmark::DoNotOptimize(rs.date("date_creation"));
    benchmark::DoNotOptimize(rs.text("port"));
    benchmark::DoNotOptimize(rs.text("acompte"));
    benchmark::DoNotOptimize(rs.text("transforme"));
    benchmark::DoNotOptimize(rs.text("est_imprime"));
    Query cat = BenchRun::run(QStringLiteral("SELECT categorie FROM categorie WHERE id_categorie = ?"),
                              {rs.integer("id_categorie")});
    while (cat.next()) benchmark::DoNotOptimize(cat.text("categorie"));
    if (type != QLatin1String("Devis")) {
      Query pay = BenchRun::run(QStringLiteral("SELECT montant FROM versement WHERE id_facture = ?"),
                                {rs.integer("id_facture")});
      while (pay.next()) benchmark::DoNotOptimize(pay.text("montant"));
    }
  }
  return rows;
}

// The limit goes in through the window's own field before the refresh, as a user would set it.
void refresh(int limit) {
  Form1& f = form<Form1>();
  f.txt_limite->setText(QString::number(limit));
  f.Refresh_ListItems();
}

void BM_Refresh_ListItems(benchmark::State& state) {
  for (auto _ : state) refresh(static_cast<int>(state.range(0)));
}
void BM_StorePage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pageWork(static_cast<int>(state.range(0))));
}
void BM_OldPerRowFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(floorWork(static_cast<int>(state.range(0))));
}
// In a small run the database holds only 200 documents, so the 5000 limit reads the same 200 rows
// as the 200 one.
BENCHMARK(BM_Refresh_ListItems)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorePage)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldPerRowFloor)->Arg(200)->Arg(5000)->Unit(benchmark::kMillisecond);

template <class Work>
double bestOf(int runs, Work work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    best = std::min(best, t.nsecsElapsed() / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  WindowBench bench(argc, argv);
  std::printf("filling a database with %d documents...\n", kDocuments);
  fill(bench.db);
  // The register window is made here, once, so that no timed case pays for its creation.
  form<Form1>();

  BenchRun::runCases(argc, argv);

  for (int limit : {200, 5000}) {
    // 20 runs for the short page and 5 for the long one; a small run does each once.
    const int runs = BenchRun::sized(limit == 200 ? 20 : 5, 1);
    const double register_ms = bestOf(runs, [&] { refresh(limit); });
    const double page_ms = bestOf(runs, [&] { pageWork(limit); });
    const double floor_ms = bestOf(runs, [&] { floorWork(limit); });
    std::printf("limit %5d: refresh %8.2f ms, store page %8.2f ms, old per-row statements %8.2f ms\n", limit,
                register_ms, page_ms, floor_ms);
  }
  Forms::unloadAll();
  TestDatabase::release();
  // 1 if any statement, commit or store page failed along the way, else 0.
  return BenchRun::status();
}
