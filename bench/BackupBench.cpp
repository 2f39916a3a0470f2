// Backup and restore of a database of 50 000 documents with their lines, deposits and payments,
// compared with mariadb-dump and the mariadb client's import of the same database. Run by hand
// with scripts/bench BackupBench, which starts a test server for it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "TestDatabase.h"
#include "core/Database.h"
#include "core/backup/BackupFile.h"
#include "core/backup/DatabaseRestore.h"

namespace {

constexpr int kDocuments = 50000;
constexpr int kClients = 2000;
const char* const kKinds[] = {"Devis", "Bon de commande", "Facture", "Avoir"};

// Inserts rows many at a time: each call adds one row's values.
class Inserter {
 public:
  Inserter(Database& db, QString table, int columns) : db_(db), table_(std::move(table)), columns_(columns) {}
  ~Inserter() { flush(); }
  void add(Values row) {
    for (Value& v : row) values_.push_back(std::move(v));
    if (++rows_ == 500) flush();
  }
  void flush() {
    if (rows_ == 0) return;
    const QString one = u'(' + QStringLiteral("?, ").repeated(columns_ - 1) + QStringLiteral("?)");
    QString sql = QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" VALUES ") + one;
    for (int i = 1; i < rows_; ++i) sql += QStringLiteral(", ") + one;
    const Query q = db_.run(sql, values_);
    if (!q.ok()) std::fprintf(stderr, "%s\n", qPrintable(q.error()));
    values_.clear();
    rows_ = 0;
  }

 private:
  Database& db_;
  QString table_;
  int columns_;
  Values values_;
  int rows_ = 0;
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
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  std::printf("filling a database with %d documents...\n", kDocuments);
  fill(cnx);
  QTemporaryDir folder;
  const QString backupFile = folder.path() + QStringLiteral("/base.bkx");
  const QString dumpFile = folder.path() + QStringLiteral("/base.sql");
  const QString importBase = db.name() + QStringLiteral("_import");
  QString error;

  // The program and the client programs take turns, so that a busy machine weighs on both alike;
  // the best of the runs counts.
  constexpr int kRuns = 5;
  double backupMs = 1e300, dumpMs = 1e300, compressedDumpMs = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    backupMs = std::min(backupMs, bestOf(1, [&] {
                          if (!BackupFile::write(cnx, backupFile, {}, &error))
                            std::fprintf(stderr, "%s\n", qPrintable(error));
                        }));
    dumpMs = std::min(
        dumpMs, bestOf(1, [&] {
          runClient(QStringLiteral("mariadb-dump"), {QStringLiteral("--result-file=") + dumpFile, db.name()});
        }));
    compressedDumpMs = std::min(
        compressedDumpMs, bestOf(1, [&] {
          runClient(QStringLiteral("mariadb-dump"),
                    {QStringLiteral("--compress"), QStringLiteral("--result-file=") + dumpFile, db.name()});
        }));
  }
  const QByteArray first = [&] {
    QFile f(backupFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();

  // Each restore starts from empty tables, as each import starts from an empty database.
  double restoreMs = 1e300, restoreReadMs = 0, importMs = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    for (const char* t : {"acompte", "categorie", "client", "configuration", "facture", "mode_paiement",
                          "pays", "reference", "versement", "sorties_espece"}) {
      db.exec(QStringLiteral("TRUNCATE TABLE %1").arg(QString::fromUtf8(t)));
    }
    QElapsedTimer t;
    t.start();
    const BackupFile::ReadResult read = BackupFile::read(backupFile);
    const double readMs = t.nsecsElapsed() / 1e6;
    if (!read.content || !DatabaseRestore::apply(cnx, *read.content, &error)) {
      std::fprintf(stderr, "%s%s\n", qPrintable(read.error), qPrintable(error));
    }
    if (t.nsecsElapsed() / 1e6 < restoreMs) {
      restoreMs = t.nsecsElapsed() / 1e6;
      restoreReadMs = readMs;
    }
    db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(importBase));
    db.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(importBase));
    importMs =
        std::min(importMs, bestOf(1, [&] { runClient(QStringLiteral("mariadb"), {importBase}, dumpFile); }));
  }
  db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(importBase));

  // The same two on a connection without the compressed protocol that the program's connection
  // string asks for: how much of the difference the compression makes.
  Database plain(QStringLiteral("bench_plain"));
  plain.open(db.settings(), &error);
  {
    QSqlDatabase connection = QSqlDatabase::database(QStringLiteral("bench_plain"), false);
    connection.close();
    connection.setDatabaseName(
        connection.databaseName().replace(QStringLiteral("OPTION=18475"), QStringLiteral("OPTION=16427")));
    connection.open();
  }
  double plainBackupMs = 1e300, plainRestoreMs = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    plainBackupMs =
        std::min(plainBackupMs, bestOf(1, [&] { BackupFile::write(plain, backupFile, {}, &error); }));
    for (const char* t : {"acompte", "client", "facture", "versement"}) {
      db.exec(QStringLiteral("TRUNCATE TABLE %1").arg(QString::fromUtf8(t)));
    }
    plainRestoreMs = std::min(plainRestoreMs, bestOf(1, [&] {
                                const BackupFile::ReadResult read = BackupFile::read(backupFile);
                                if (read.content) DatabaseRestore::apply(plain, *read.content, &error);
                              }));
  }

  // The restored database gives back the same file.
  BackupFile::write(cnx, backupFile, {}, &error);
  QFile again(backupFile);
  const bool same = again.open(QIODevice::ReadOnly) && again.readAll() == first;

  std::printf("backup file %.1f MB, dump %.1f MB; restored database gives the same file: %s\n",
              first.size() / 1e6, QFileInfo(dumpFile).size() / 1e6, same ? "yes" : "NO");
  std::printf("backup  %8.0f ms, mariadb-dump     %8.0f ms, ratio %.2f\n", backupMs, dumpMs,
              backupMs / dumpMs);
  std::printf(
      "        (mariadb-dump --compress, the protocol of the program's connection: %.0f ms, ratio %.2f)\n",
      compressedDumpMs, backupMs / compressedDumpMs);
  std::printf(
      "restore %8.0f ms, mariadb import   %8.0f ms, ratio %.2f (reading and checking the file: %.0f ms)\n",
      restoreMs, importMs, restoreMs / importMs, restoreReadMs);
  std::printf("without the compressed protocol: backup %.0f ms (ratio %.2f), restore %.0f ms (ratio %.2f)\n",
              plainBackupMs, plainBackupMs / dumpMs, plainRestoreMs, plainRestoreMs / importMs);
  TestDatabase::release();
  return 0;
}
