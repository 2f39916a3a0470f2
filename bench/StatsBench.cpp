// The monthly cash dashboard of a 31-day month with 10 categories, and the turnover chart of its
// year, over 50 000 documents (2 000 in a small run); each compared with the floor for the same
// work: the same statements run through the database layer alone, their rows read, without the
// page or the picture. For reference, the dashboard's figures read with one statement per
// category and day.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <algorithm>
#include <cstdio>

#include "BenchRun.h"
#include "WindowBench.h"
#include "core/Database.h"
#include "core/stats/CashResult.h"
#include "core/stats/DashboardPage.h"
#include "core/stats/StatsDates.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/stats/FormStats.h"
#include "windows/stats/Statistiques.h"

namespace {

// Each document is one number of the seq_1_to_%1 table built in fill(), so this count is also the
// sequence's upper bound; ids and document numbers both run from 1 to kDocuments.
const int kDocuments = BenchRun::sized(50000, 2000);
// Outflow n falls on day n % 730 from 1 January 2025, and 730 days cover 2025 and 2026 exactly. So
// 2 190 outflows give every day exactly three, and the small run's 730 give one a day.
const int kOutflows = BenchRun::sized(3 * 730, 730);
// bestOf keeps the fastest of these runs; one run in a small run makes the printed figures single
// samples.
const int kRuns = BenchRun::sized(10, 1);

// The documents over 2025 and 2026 (a quarter of them invoices with two payments each, the
// orders and invoices with a deposit each), three outflows a day (one in a small run).
void fill() {
  const QString documents = QStringLiteral("seq_1_to_%1").arg(kDocuments);
  // Ten category names, "Catégorie 1" to "Catégorie 10". Documents take seq % 11 as their category
  // id, so the values 0 to 10 occur.
  BenchRun::run(
      QStringLiteral("INSERT INTO categorie (categorie) SELECT CONCAT('Catégorie ', seq) FROM seq_1_to_10"));
  // ELT picks by seq % 4: 0 Devis, 1 Bon de commande, 2 Facture, 3 Avoir, so a quarter of each
  // kind. The date cycles over the 730 days, and id_facture equals seq so the later inserts can
  // join by seq.
  BenchRun::run(
      QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                     "date_creation, date_echeance, "
                     "contenu, port, acompte, id_categorie) "
                     "SELECT seq, seq, ELT(1 + seq % 4, 'Devis', 'Bon de commande', 'Facture', 'Avoir'), 1, "
                     "'Client;;;;;;;;', "
                     "'2025-01-01' + INTERVAL (seq % 730) DAY, '2025-01-01' + INTERVAL (seq % 730) DAY, "
                     "'REF;Désignation;1;10,000;20;0|', '0,00', '20,00', seq % 11 FROM %1")
          .arg(documents));
  // Two payments per invoice (seq % 4 = 2), dated by (seq*7) % 730 and (seq*13) % 730 days. UNION
  // ALL keeps both rows even when they land on the same day with the same values.
  BenchRun::run(
      QStringLiteral(
          "INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
          "SELECT seq, '2025-01-01' + INTERVAL ((seq * 7) % 730) DAY, IF(seq % 3 = 0, 'Espèces', 'Chèque'), "
          "'50,00' "
          "FROM %1 WHERE seq % 4 = 2 UNION ALL "
          "SELECT seq, '2025-01-01' + INTERVAL ((seq * 13) % 730) DAY, IF(seq % 5 = 0, 'liquide', 'CB'), "
          "'12,34' "
          "FROM %1 WHERE seq % 4 = 2")
          .arg(documents));
  // Orders and invoices (seq % 4 in 1, 2) get one deposit each. For seq % 8 = 2, a subset of the
  // invoices, provenance is "B" plus seq - 1 padded to six digits (seq 10 gives "B000009"), the
  // number of the order just before it. All other deposits get an empty provenance.
  BenchRun::run(
      QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                     "SELECT seq, '2025-01-01' + INTERVAL ((seq * 3) % 730) DAY, IF(seq % 2 = 0, 'Espèces', "
                     "'Chèque'), '20,00', "
                     "IF(seq % 4 = 2 AND seq % 8 = 2, CONCAT('B', LPAD(seq - 1, 6, '0')), '') "
                     "FROM %1 WHERE seq % 4 IN (1, 2)")
          .arg(documents));
  // Each outflow has the fixed amount "5,5", so a day's outflows sum to 16,5 in a full run.
  BenchRun::run(
      QStringLiteral(
          "INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
          "SELECT '2025-01-01' + INTERVAL (seq % 730) DAY, '5,5', CONCAT('Sortie ', seq) FROM seq_1_to_%1")
          .arg(kOutflows));
}

// March 2026 as the text month and year handed to DashboardPage::build and, for the year, to
// Statistiques::ca. It matches the desktop day set in main, so page and window measure the same
// month.
const QString kMonth = QStringLiteral("03");
const QString kYear = QStringLiteral("2026");

// The start of the cash book: January 2025, so that fourteen months are carried forward.
CashResult::StartingBalance start() {
  // main copies these three values onto Form1, so the window's dashboard and dashboardPage carry
  // forward from the same start.
  return {QStringLiteral("100,00"), QStringLiteral("01"), QStringLiteral("2025")};
}

// Each listed column of each row is read as text. DoNotOptimize keeps the reads from being
// dropped, so the floor includes the cost of reading rows, not only executing.
void readAll(Query& q, std::initializer_list<const char*> columns) {
  while (q.next()) {
    for (const char* c : columns) benchmark::DoNotOptimize(q.text(c));
  }
}

// The dashboard's statements, run alone, over the periods it reads (a month from its day 0).
void dashboardFloor() {
  // The month is bound as two values: the start given by countedFrom() and 31 March.
  const Values month{StatsDates::Month{2026, 3}.countedFrom(), QDate(2026, 3, 31)};
  Query cats = BenchRun::run(QStringLiteral("SELECT * FROM categorie ORDER BY categorie ASC"));
  readAll(cats, {"id_categorie", "categorie"});
  // Payments are joined to facture only to bring each document's category into the row.
  Query pay = BenchRun::run(
      QStringLiteral("SELECT CAST(v.date_versement AS CHAR) AS date_versement, v.mode_paiement, v.montant, "
                     "f.id_categorie FROM versement v INNER JOIN facture f ON f.id_facture = v.id_facture "
                     "WHERE v.date_versement BETWEEN ? AND ?"),
      month);
  readAll(pay, {"date_versement", "mode_paiement", "montant", "id_categorie"});
  // Deposits take the same join, and also their provenance.
  Query dep = BenchRun::run(
      QStringLiteral("SELECT CAST(a.date_acompte AS CHAR) AS date_acompte, a.mode_paiement, a.montant, "
                     "a.provenance, f.id_categorie FROM acompte a INNER JOIN facture f "
                     "ON f.id_facture = a.id_facture WHERE a.date_acompte BETWEEN ? AND ?"),
      month);
  readAll(dep, {"date_acompte", "mode_paiement", "montant", "provenance", "id_categorie"});
  Query out = BenchRun::run(
      QStringLiteral("SELECT CAST(date_sortie AS CHAR) AS date_sortie, montant_sortie, justificatif_sortie "
                     "FROM sorties_espece WHERE date_sortie BETWEEN ? AND ? ORDER BY id_sortie"),
      month);
  readAll(out, {"date_sortie", "montant_sortie", "justificatif_sortie"});
  // The month's cash result, then the months carried forward (February 2025 to February 2026).
  for (const Values& range : {month, Values{StatsDates::Month{2025, 2}.countedFrom(), QDate(2026, 2, 28)}}) {
    // First the month, then February 2025 to February 2026. These reads have no join, because the
    // cash result needs no category.
    Query o = BenchRun::run(QStringLiteral("SELECT CAST(date_sortie AS CHAR) AS date_sortie, montant_sortie "
                                           "FROM sorties_espece WHERE date_sortie BETWEEN ? AND ?"),
                            range);
    readAll(o, {"date_sortie", "montant_sortie"});
    Query p = BenchRun::run(QStringLiteral("SELECT CAST(date_versement AS CHAR) AS date_versement, "
                                           "mode_paiement, montant FROM versement "
                                           "WHERE date_versement BETWEEN ? AND ?"),
                            range);
    readAll(p, {"date_versement", "mode_paiement", "montant"});
    Query d =
        BenchRun::run(QStringLiteral("SELECT CAST(date_acompte AS CHAR) AS date_acompte, mode_paiement, "
                                     "montant, provenance FROM acompte "
                                     "WHERE date_acompte BETWEEN ? AND ?"),
                      range);
    readAll(d, {"date_acompte", "mode_paiement", "montant", "provenance"});
  }
}

// The same figures read with one statement per category and day, and one list of outflows a day.
void dashboardPerDayStatements() {
  // With the ten filled categories this makes 22 statements a day (a category list, two per
  // category, one outflow list), 682 for the month.
  for (int day = 1; day <= 31; ++day) {
    const QDate d(2026, 3, day);
    // The category list is read again each day, as a per-cell reader would.
    Query cats = BenchRun::run(QStringLiteral("SELECT * FROM categorie ORDER BY categorie ASC"));
    while (cats.next()) {
      const int id = cats.integer("id_categorie");
      Query p = BenchRun::run(
          QStringLiteral("SELECT v.mode_paiement, v.montant FROM versement v INNER JOIN facture f "
                         "ON f.id_facture = v.id_facture WHERE v.date_versement = ? AND f.id_categorie = ?"),
          {d, id});
      readAll(p, {"mode_paiement", "montant"});
      // Only deposits with an empty provenance are counted here; the ones filled for seq % 8 = 2
      // are left out.
      Query a = BenchRun::run(
          QStringLiteral("SELECT a.mode_paiement, a.montant FROM acompte a INNER JOIN facture f "
                         "ON f.id_facture = a.id_facture WHERE a.date_acompte = ? AND a.provenance = '' "
                         "AND f.id_categorie = ?"),
          {d, id});
      readAll(a, {"mode_paiement", "montant"});
    }
    Query o = BenchRun::run(
        QStringLiteral(
            "SELECT montant_sortie, justificatif_sortie FROM sorties_espece WHERE date_sortie = ?"),
        {d});
    readAll(o, {"montant_sortie", "justificatif_sortie"});
  }
}

// The chart's statements, run alone, over the year it reads (from its month 0).
void chartFloor(const QString& category) {
  // The year runs from January's countedFrom() start to 31 December 2026.
  const StoredDate first = StatsDates::Month{2026, 1}.countedFrom();
  const QDate last(2026, 12, 31);
  // An empty category means every category: no join with facture is needed.
  if (category.isEmpty()) {
    Query p = BenchRun::run(QStringLiteral("SELECT CAST(date_versement AS CHAR) AS date_versement, montant "
                                           "FROM versement WHERE date_versement BETWEEN ? AND ?"),
                            {first, last});
    readAll(p, {"date_versement", "montant"});
    Query a = BenchRun::run(QStringLiteral("SELECT CAST(date_acompte AS CHAR) AS date_acompte, montant, "
                                           "provenance FROM acompte WHERE date_acompte BETWEEN ? AND ?"),
                            {first, last});
    readAll(a, {"date_acompte", "montant", "provenance"});
  } else {
    // main passes "3"; text that does not read as a number gives id 0 through toInt.
    const int id = category.toInt();
    Query p =
        BenchRun::run(QStringLiteral("SELECT CAST(v.date_versement AS CHAR) AS date_versement, v.montant "
                                     "FROM versement v INNER JOIN facture f ON f.id_facture = v.id_facture "
                                     "WHERE v.date_versement BETWEEN ? AND ? AND f.id_categorie = ?"),
                      {first, last, id});
    readAll(p, {"date_versement", "montant"});
    Query a = BenchRun::run(QStringLiteral("SELECT CAST(a.date_acompte AS CHAR) AS date_acompte, a.montant, "
                                           "a.provenance FROM acompte a INNER JOIN facture f "
                                           "ON f.id_facture = a.id_facture "
                                           "WHERE a.date_acompte BETWEEN ? AND ? AND f.id_categorie = ?"),
                            {first, last, id});
    readAll(a, {"date_acompte", "montant", "provenance"});
    // A single category's chart also needs its name, read by id.
    Query n = BenchRun::run(QStringLiteral("SELECT categorie FROM categorie WHERE id_categorie = ?"), {id});
    readAll(n, {"categorie"});
  }
}

// The page is built straight from the database with no window, using the same starting balance as
// the window.
void dashboardPage() {
  CashResult::StartingBalance s = start();
  const DashboardPage::Result page = DashboardPage::build(Database::shared(), s, kMonth, kYear);
  if (!page.ok()) BenchRun::fail(page.refusal);
  benchmark::DoNotOptimize(page.page);
}

// The whole button: the page built, written, read back and shown.
void dashboardWindow() {
  // This is the FormStats instance that main reset on March 2026 and checked. Every run clicks the
  // same window again.
  FormStats& w = form<FormStats>();
  w.btn_afficher_Click();
}

void chart(const QString& category) {
  // The chart uses a fresh Statistiques each call; a refused picture ends the run through
  // BenchRun::fail with the picture's error.
  const Statistiques::Picture picture = Statistiques().ca(kYear, category);
  if (!picture.ok()) BenchRun::fail(picture.error);
  benchmark::DoNotOptimize(picture.image);
}

void BM_DashboardPage(benchmark::State& state) {
  for (auto _ : state) dashboardPage();
}
void BM_DashboardWindow(benchmark::State& state) {
  for (auto _ : state) dashboardWindow();
}
void BM_DashboardFloor(benchmark::State& state) {
  for (auto _ : state) dashboardFloor();
}
void BM_DashboardPerDayStatements(benchmark::State& state) {
  for (auto _ : state) dashboardPerDayStatements();
}
void BM_Chart(benchmark::State& state) {
  for (auto _ : state) chart(QString());
}
void BM_ChartFloor(benchmark::State& state) {
  for (auto _ : state) chartFloor(QString());
}
// These cases time whole calls on the wall clock, unlike SaveBench's manual time, and report in
// milliseconds.
BENCHMARK(BM_DashboardPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashboardPerDayStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFloor)->Unit(benchmark::kMillisecond);

// Keeps the minimum rather than a mean, so a run slowed by the system does not count; with zero
// runs the result is 1e300.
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

// The ratio is the page's or picture's time over its statements alone: 12 ms against 4 ms prints
// 3.00, and 1.00 means no cost beyond the statements.
void compare(const char* what, double ms, double floorMs) {
  std::printf("%-34s %8.2f ms, statements alone %8.2f ms, ratio %.2f\n", what, ms, floorMs, ms / floorMs);
}

}  // namespace

int main(int argc, char** argv) {
  WindowBench bench(argc, argv);
  // Setting the fake desktop's day to 20 March 2026 is what makes the statistics window open on
  // March 2026, the month of kMonth and kYear.
  bench.desktop.day = QDate(2026, 3, 20);
  // An html subfolder is created under the fake desktop's folder before any window runs.
  QDir().mkpath(bench.desktop.folder.path() + QStringLiteral("/html"));
  std::printf("filling a database with %d documents...\n", kDocuments);
  fill();
  // The main window gets the same starting balance that start() gives dashboardPage, so both
  // builds carry forward the same fourteen months.
  Form1& main = form<Form1>();
  const CashResult::StartingBalance s = start();
  main.solde_caisse_depart = s.depart;
  main.solde_caisse_mois = s.mois;
  main.solde_caisse_annee = s.annee;
  FormStats& stats = form<FormStats>();
  stats.Reset();  // on March 2026, the month measured
  // Guards against measuring a window that shows another month, or no dashboard at all.
  if (!stats.web->toPlainText().contains(QStringLiteral("Tableau de bord de Mars 2026:"))) {
    BenchRun::fail(QStringLiteral("the statistics window does not show the dashboard of March 2026"));
  }

  // The registered cases run only after the fill and the window setup, so they see the full
  // database and a prepared FormStats.
  BenchRun::runCases(argc, argv);

  // One floor measurement serves all three dashboard comparisons.
  const double floorDashboard = bestOf(kRuns, dashboardFloor);
  compare("dashboard page (31 days, 10 cat.)", bestOf(kRuns, dashboardPage), floorDashboard);
  compare("dashboard window (page shown)", bestOf(kRuns, dashboardWindow), floorDashboard);
  // Only three runs (one in a small run), because each run issues 682 statements.
  compare("dashboard, one statement a cell", bestOf(BenchRun::sized(3, 1), dashboardPerDayStatements),
          floorDashboard);
  // Each chart gets its own floor, since the all-category and single-category reads differ.
  compare("chart, all categories", bestOf(kRuns, [] { chart(QString()); }),
          bestOf(kRuns, [] { chartFloor(QString()); }));
  compare("chart, one category", bestOf(kRuns, [] { chart(QStringLiteral("3")); }),
          bestOf(kRuns, [] { chartFloor(QStringLiteral("3")); }));
  // The windows are unloaded before the database is released.
  Forms::unloadAll();
  TestDatabase::release();
  return BenchRun::status();
}
