// Backup and restore of a database of 50 000 documents with their lines, deposits and payments,
// then of one of 1 500 documents whose lines take 10 to 70 KB each, compared with mariadb-dump
// and the mariadb client's import of the same database, both over the compressed protocol that
// the program's connection string asks for, and the restore's peak memory and what it holds
// after. Run by hand with scripts/bench BackupBench, which starts a test server for it. A small
// run backs up and restores 200 documents, then 40 of the large ones, once: about 1,6 MB, more
// than one batch of the restore, so that its batches are cut by their size as well as by their
// count of rows, which the run checks.
#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchRun.h"
#include "TestDatabase.h"
#include "core/Database.h"
#include "core/backup/BackupFile.h"
#include "core/backup/BackupTables.h"
#include "core/backup/DatabaseRestore.h"

namespace {

const int kDocuments = BenchRun::sized(50000, 200);
const int kClients = BenchRun::sized(2000, 20);
const int kVariedDocuments = BenchRun::sized(1500, 40);
const char* const kKinds[] = {"Devis", "Bon de commande", "Facture", "Avoir"};

// Inserts rows many at a time: each call adds one row's values.
class Inserter {
 public:
  Inserter(Database& db, QString table, int columns) : db_(db), table_(std::move(table)), columns_(columns) {}
  ~Inserter() { flush(); }
  void add(Values row) {
    for (Value& v : row) {
      if (v.variant().typeId() == QMetaType::QByteArray) bytes_ += v.variant().toByteArray().size();
      values_.push_back(std::move(v));
    }
    // Statements of a few megabytes at most, well within what the server takes.
    if (++rows_ == 500 || bytes_ >= 4 << 20) flush();
  }
  void flush() {
    if (rows_ == 0) return;
    const QString one = u'(' + QStringLiteral("?, ").repeated(columns_ - 1) + QStringLiteral("?)");
    QString sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" VALUES ") + one;
    for (int i = 1; i < rows_; ++i) sql += QStringLiteral(", ") + one;
    const Query q = db_.run(sql, values_);
    if (!q.ok()) BenchRun::fail(q.error());
    values_.clear();
    rows_ = 0;
    bytes_ = 0;
  }

 private:
  Database& db_;
  QString table_;
  int columns_;
  Values values_;
  int rows_ = 0;
  qsizetype bytes_ = 0;
};

void fill(Database& db) {
  db.begin();
  {
    Inserter clients(db, QStringLiteral("client"), 16);
    for (int id = 1; id <= kClients; ++id) {
      clients.add(
          {id, "2025-03-04", id % 3 ? "Mme." : "", QStringLiteral("Nom %1").arg(id), QStringLiteral("Prénom"),
           id % 3 ? QString() : QStringLiteral("Société l'Épi n°%1").arg(id),
           QStringLiteral("%1 rue \\ de la Gare").arg(id), "75001", "Paris", "France", "01 02 03 04 05",
           "06 07 08 09 10", "", QStringLiteral("c%1@exemple.fr").arg(id), "RCS Paris", "FR00123456789"});
    }
    Inserter documents(db, QStringLiteral("facture"), 15);
    Inserter deposits(db, QStringLiteral("acompte"), 6);
    Inserter payments(db, QStringLiteral("versement"), 5);
    int numbers[4] = {0, 0, 0, 0};
    int depositId = 0;
    int paymentId = 0;
    for (int id = 1; id <= kDocuments; ++id) {
      const int k = id % 4;
      QString contenu;
      for (int line = 0; line < 3 + id % 6; ++line) {
        contenu += QStringLiteral("REF%1-%2;Désignation de l'article %2, finition « %1 »;%3;%4,500;20;%5|")
                       .arg(id)
                       .arg(line)
                       .arg(1 + line % 4)
                       .arg(10 + (id + line) % 90)
                       .arg(line % 3 == 0 ? 10 : 0);
      }
      documents.add(
          {id, ++numbers[k], kKinds[k], 1 + id % kClients,
           QStringLiteral("Nom %1 Prénom;%1 rue \\ de la Gare;75001;Paris;01 02 03 04 05;06;;c@exemple.fr;")
               .arg(id),
           "2026-06-01", "2026-07-01", "Chèque", contenu, "12,50", k == 1 || k == 2 ? "20,00" : "0",
           id % 7 ? QString() : QStringLiteral("Livraison l'après-midi#;R;#Merci"),
           k == 1 || k == 2 ? 1 + id % 5 : 0, k == 0 && id % 8 == 0 ? "Facture" : "",
           id % 5 == 0 ? "oui" : ""});
      if (k == 1 || k == 2)
        deposits.add({++depositId, id, "2026-06-01", "Chèque", "20,00", k == 2 ? "B000001" : ""});
      if (k == 2) {
        payments.add({++paymentId, id, "2026-06-02", "Chèque", "50,00"});
        payments.add({++paymentId, id, "2026-06-03", "Espèces", "12,34"});
      }
    }
  }
  db.commit();
}

// Documents whose lines take 10 to 70 KB each, of every size in between: the restore's batches
// then hold more or fewer rows, each batch a statement of its own text.
void fillVaried(Database& db) {
  db.begin();
  {
    Inserter documents(db, QStringLiteral("facture"), 15);
    const QString line = QStringLiteral("REF%1;Désignation de l'article, finition « %1 »;2;12,500;20;10|");
    for (int id = 1; id <= kVariedDocuments; ++id) {
      const int bytes = 10000 + (id * 7919) % 60001;
      QString contenu;
      for (int n = 0; contenu.size() < bytes; ++n) contenu += line.arg(n);
      documents.add({id, id, kKinds[2], 1 + id % kClients,
                     QStringLiteral("Nom %1 Prénom;1 rue \\ de la Gare;75001;Paris;;;;c@exemple.fr;").arg(id),
                     "2026-06-01", "2026-07-01", "Chèque", contenu, "12,50", "0", QString(), 0, "", ""});
    }
  }
  db.commit();
}

bool runClient(const QString& program, const QStringList& arguments, const QString& input = {}) {
  const ConnectionSettings s = TestDatabase::serverSettings();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), s.password);
  p.setProcessEnvironment(env);
  if (!input.isEmpty()) p.setStandardInputFile(input);
  p.start(program, QStringList{QStringLiteral("--no-defaults"), QStringLiteral("--host=") + s.server,
                               QStringLiteral("--port=") + s.port, QStringLiteral("--user=") + s.user} +
                       arguments);
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    BenchRun::fail(program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()));
    return false;
  }
  return true;
}

// How long work() takes, in milliseconds.
template <class Work>
double timed(Work work) {
  QElapsedTimer t;
  t.start();
  work();
  return t.nsecsElapsed() / 1e6;
}

// The bytes that the memory allocator has handed out and not been given back.
qint64 heldMemory() {
  const struct mallinfo2 figures = mallinfo2();
  return static_cast<qint64>(figures.uordblks + figures.hblkhd);
}

// The process's peak resident memory so far (VmHWM), in bytes.
qint64 peakMemory() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  }
  return -1;
}

// The INSERT statements that this connection has run since it was opened.
qint64 insertStatements(Database& cnx) {
  Query q =
      cnx.run(QStringLiteral("SELECT VARIABLE_VALUE AS n FROM information_schema.SESSION_STATUS WHERE "
                             "VARIABLE_NAME = 'COM_INSERT'"));
  if (!q.next())
    BenchRun::fail(QStringLiteral("the session's statement counts cannot be read: ") + q.error());
  return q.text("n").toLongLong();
}

bool restore(Database& cnx, const QString& file) {
  QString error;
  const BackupFile::ReadResult read = BackupFile::read(file);
  if (read.content && DatabaseRestore::apply(cnx, *read.content, &error)) return true;
  BenchRun::fail(read.error + error);
  return false;
}

// The child process of the memory measure: it connects to the database, notes its peak memory,
// restores the file and prints by how much the restore raised that peak, and what it still holds
// once done. A process of its own starts with nothing of the parent's filling, backups and
// restores in its memory, so that the peak before the restore is the program's own (libraries,
// connection) and the rise is the restore's alone.
int restoreChild(const QString& file, const QString& database) {
  ConnectionSettings settings = TestDatabase::serverSettings();
  settings.database = database;
  Database& cnx = Database::shared();
  QString error;
  if (!cnx.open(settings, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const qint64 before = peakMemory();
  const qint64 heldBefore = heldMemory();
  if (!restore(cnx, file)) return 1;
  std::printf("%lld %lld %lld\n", before, peakMemory() - before, heldMemory() - heldBefore);
  return 0;
}

void emptyTables(TestDatabase& db) {
  for (const char* t : {"acompte", "categorie", "client", "configuration", "facture", "mode_paiement", "pays",
                        "reference", "versement", "sorties_espece"}) {
    db.exec(QStringLiteral("TRUNCATE TABLE %1").arg(QString::fromUtf8(t)));
  }
}

// "1,46": the report's numbers have a decimal comma, as the goals are written.
QString decimal(double value, int decimals = 2) {
  return QString::number(value, 'f', decimals).replace(u'.', u',');
}

void printRatio(const char* what, double ms, const char* other, double otherMs) {
  const double ratio = ms / otherMs;
  std::printf("%-8s %7.0f ms, %s %7.0f ms: ratio %s (goal ≤ 1,50) %s\n", what, ms, other, otherMs,
              qPrintable(decimal(ratio)), BenchRun::verdict(ratio <= 1.5));
}

// Rows of varied sizes: the restore must then cut some of its batches by their size.
enum class Rows { Small, Varied };
void measure(TestDatabase& db, Database& cnx, Rows rows);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() == 4 && arguments[1] == QLatin1String("--restore-peak")) {
    return restoreChild(arguments[2], arguments[3]);
  }
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  std::printf("filling a database with %d documents...\n", kDocuments);
  fill(cnx);
  measure(db, cnx, Rows::Small);
  std::printf("\nfilling a database with %d documents of 10 to 70 KB...\n", kVariedDocuments);
  emptyTables(db);
  fillVaried(cnx);
  measure(db, cnx, Rows::Varied);
  TestDatabase::release();
  return BenchRun::status();
}

namespace {

// Backs the database up and restores it, and the client programs dump and import it, and prints
// the figures beside their goals.
void measure(TestDatabase& db, Database& cnx, Rows rows) {
  QTemporaryDir folder;
  const QString backupFile = folder.path() + QStringLiteral("/base.bkx");
  const QString dumpFile = folder.path() + QStringLiteral("/base.sql");
  const QString importBase = db.name() + QStringLiteral("_import");
  QString error;

  // The program and the client programs take turns, so that a busy machine weighs on both alike;
  // the best of the runs counts. The client programs use the compressed protocol, as the
  // program's connection does, and the dump reads one snapshot, as the backup does.
  const int kRuns = BenchRun::sized(5, 1);
  double backupMs = 1e300, dumpMs = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    backupMs = std::min(backupMs, timed([&] {
                          if (!BackupFile::write(cnx, backupFile, {}, &error)) BenchRun::fail(error);
                        }));
    dumpMs = std::min(dumpMs, timed([&] {
                        runClient(QStringLiteral("mariadb-dump"),
                                  {QStringLiteral("--compress"), QStringLiteral("--single-transaction"),
                                   QStringLiteral("--result-file=") + dumpFile, db.name()});
                      }));
  }
  const QByteArray first = [&] {
    QFile f(backupFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  // The batches of the restore: a table's rows go a statement per kRowsPerStatement of them, and
  // more statements than that when a batch is cut by its size.
  QString countBatches = QStringLiteral("SELECT 0");
  for (const BackupTables::Table& table : BackupTables::all()) {
    countBatches += QStringLiteral(" + CEIL((SELECT COUNT(*) FROM %1) / %2)")
                        .arg(table.name)
                        .arg(DatabaseRestore::kRowsPerStatement);
  }
  const qint64 batchesByCount = db.scalar(countBatches).toLongLong();
  qint64 statements = 0;

  // Each restore starts from empty tables, as each import starts from an empty database.
  double restoreMs = 1e300, importMs = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    emptyTables(db);
    const qint64 insertsBefore = insertStatements(cnx);
    restoreMs = std::min(restoreMs, timed([&] { restore(cnx, backupFile); }));
    statements = insertStatements(cnx) - insertsBefore;
    db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(importBase));
    db.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(importBase));
    importMs =
        std::min(importMs, timed([&] {
                   runClient(QStringLiteral("mariadb"), {QStringLiteral("--compress"), importBase}, dumpFile);
                 }));
  }
  db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(importBase));

  // The restore's memory, measured in a process of its own (see restoreChild).
  emptyTables(db);
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--restore-peak"), backupFile, db.name()});
  const bool childDone = child.waitForFinished(-1) && child.exitCode() == 0;
  const QList<QByteArray> peak = child.readAllStandardOutput().trimmed().split(' ');
  if (!childDone) BenchRun::fail(QString::fromLocal8Bit(child.readAllStandardError()));

  // The restored database gives back the same file.
  BackupFile::write(cnx, backupFile, {}, &error);
  QFile again(backupFile);
  const bool same = again.open(QIODevice::ReadOnly) && again.readAll() == first;
  if (!same) BenchRun::fail(QStringLiteral("the restored database does not give the same file"));

  std::printf("backup file %s MB, dump %s MB; the restored database gives the same file: %s\n",
              qPrintable(decimal(first.size() / 1e6, 1)),
              qPrintable(decimal(QFileInfo(dumpFile).size() / 1e6, 1)), same ? "yes" : "NO");
  const bool cutBySize = statements > batchesByCount;
  std::printf("restore statements: %lld, for %lld by their count of rows alone: batches cut by size: %s\n",
              statements, batchesByCount, cutBySize ? "yes" : "no");
  if (rows == Rows::Varied && !cutBySize)
    BenchRun::fail(QStringLiteral("the restore of rows of varied sizes never cut a batch by its size"));
  printRatio("backup", backupMs, "mariadb-dump --compress --single-transaction", dumpMs);
  printRatio("restore", restoreMs, "mariadb --compress import of the dump      ", importMs);
  if (childDone && peak.size() == 3) {
    const double own = peak[0].toLongLong() / 1e6;
    const double rise = peak[1].toLongLong() / 1e6;
    const double times = rise / (first.size() / 1e6);
    std::printf(
        "restore peak memory above the program's own (%s MB): %s MB, %s × the file's size (goal ≤ 2 × the "
        "file's size) %s; held once done: %s MB\n",
        qPrintable(decimal(own, 1)), qPrintable(decimal(rise, 1)), qPrintable(decimal(times)),
        BenchRun::verdict(times <= 2), qPrintable(decimal(peak[2].toLongLong() / 1e6, 1)));
  } else {
    std::printf("restore peak memory: the measuring process failed\n");
  }
}

}  // namespace
