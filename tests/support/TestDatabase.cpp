/*
 * Gives each test program one throwaway database on a shared test server, named after the process
 * id and a random number, with the schema file's tables created once. fresh() makes the single
 * instance on first use and resets it for each test: it truncates the tables and reruns the
 * schema's other statements. release() deletes the instance, which drops the database, and closes
 * the program's shared connection and the administrator connection. The administrator connection
 * locks and unlocks the lockable account and kills connections. KillWhileRunning watches from its
 * own thread for a statement on the shared connection and kills it mid-run.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

// The file in which the tests' server set-up wrote how to reach the server; a benchmark run by
// hand names the file of a server of its own in BREVIX_TEST_SERVER.
QString serverFile() {
  return qEnvironmentVariable("BREVIX_TEST_SERVER", QStringLiteral(BREVIX_TEST_SERVER_FILE));
}

// What that file says of the server: host, port, user, password and the administrator's socket,
// one "name=value" a line.
QString serverValue(const char* name) {
  // The file is read once, on first use. Each line is split at its first "=", so "port=3307" maps
  // port to 3307; lines with no "=", or starting with one, are skipped. A missing file leaves
  // every value empty.
  static const QHash<QString, QString> values = [] {
    QHash<QString, QString> read;
    QFile file(serverFile());
    if (file.open(QIODevice::ReadOnly)) {
      for (const QByteArray& line : file.readAll().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0) read.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
      }
    }
    return read;
  }();
  return values.value(QLatin1String(name));
}

// A test program whose database cannot be reached stops with one line that says why, before
// any test can read a connection that is not there.
[[noreturn]] void unreachable(const QString& error) {
  std::fprintf(stderr, "The test database server named in %s cannot be reached: %s (ctest's set-up test TestServerStart starts it)\n",
               qPrintable(serverFile()), qPrintable(error.simplified()));
  // _Exit skips stdio's flushing and every destructor, so the message is flushed by hand first.
  std::fflush(stderr);
  std::_Exit(1);
}

QStringList schemaStatements() {
  QFile file(QStringLiteral(BREVIX_SCHEMA_FILE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList statements;
  // Statements are split at a ";" that ends a line, then lines starting with "--" are removed. "--
  // t\nCREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);\n" gives "CREATE TABLE a (x INT)" and
  // "INSERT INTO a VALUES (1)"; the empty last part is dropped.
  for (QString s : QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral(";\\s*\\n")))) {
    s.remove(QRegularExpression(QStringLiteral("^\\s*--[^\\n]*\\n"), QRegularExpression::MultilineOption));
    s = s.trimmed();
    if (!s.isEmpty()) statements << s;
  }
  return statements;
}

}  // namespace

ConnectionSettings TestDatabase::serverSettings() {
  return {serverValue("host"), serverValue("port"), QString(), serverValue("user"), serverValue("password")};
}

TestDatabase::TestDatabase() : own_(QStringLiteral("test_fixture")) {
  name_ = QStringLiteral("brevix_t%1_%2").arg(QCoreApplication::applicationPid()).arg(std::rand() % 100000);
  QString error;
  {
    // The server connection lives only in this block, so it is closed before the test's own
    // connection opens on the new database.
    Database server(QStringLiteral("test_server"));
    if (serverValue("port").isEmpty()) unreachable(QStringLiteral("no server was started"));
    if (!server.open(serverSettings(), &error)) unreachable(error);
    server.run(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name_));
  }
  if (!own_.open(settings(), &error)) unreachable(error);
  for (const QString& s : schemaStatements()) {
    if (s.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
      exec(s);
      // The table name is the third space-separated word: "CREATE TABLE client (..." gives
      // "client". Other statements are kept for reset(), which fresh() runs right after
      // construction.
      tables_ << s.section(u' ', 2, 2);
    } else {
      defaultRows_ << s;
    }
  }
}

TestDatabase::~TestDatabase() {
  own_.run(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name_));
  own_.run(QStringLiteral("DROP USER IF EXISTS '%1_u'@'127.0.0.1'").arg(name_));
}

namespace {
TestDatabase* instance = nullptr;
}

TestDatabase& TestDatabase::fresh() {
  if (!instance) instance = new TestDatabase;
  instance->reset();
  return *instance;
}

namespace {
const QString kAdminConnection = QStringLiteral("test_admin");
}

void TestDatabase::release() {
  delete instance;
  instance = nullptr;
  Database::shared().close();
  if (QSqlDatabase::contains(kAdminConnection)) {
    // Passing false does not open the connection, and the temporary handle is gone before
    // removeDatabase runs, so no copy is alive then.
    QSqlDatabase::database(kAdminConnection, false).close();
    QSqlDatabase::removeDatabase(kAdminConnection);
  }
}

void TestDatabase::admin(const QString& sql) {
  if (!QSqlDatabase::contains(kAdminConnection)) {
    // Set up once and reused afterwards. With an admin socket it logs in as root over that socket;
    // otherwise it uses the server settings from the file.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), kAdminConnection);
    const QString socket = serverValue("admin_socket");
    db.setDatabaseName(socket.isEmpty() ? connectionString(serverSettings())
                                        : QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=localhost;SOCKET={") +
                                              socket + QStringLiteral("};UID=root;OPTION=18475"));
  }
  QSqlDatabase db = QSqlDatabase::database(kAdminConnection, false);
  if (!db.isOpen() && !db.open()) {
    ADD_FAILURE() << "administrator connection refused: " << db.lastError().text().toStdString();
    return;
  }
  QSqlQuery q(db);
  if (!q.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

int TestDatabase::sharedConnectionId() {
  Query q = Database::shared().run(QStringLiteral("SELECT CONNECTION_ID() AS id"));
  if (!q.next()) ADD_FAILURE() << "connection id unread: " << q.error().toStdString();
  return q.integer("id");
}

void TestDatabase::killShared() {
  admin(QStringLiteral("KILL %1").arg(sharedConnectionId()));
}

ConnectionSettings TestDatabase::lockableAccount() {
  ConnectionSettings s = settings();
  s.user = name_ + QStringLiteral("_u");
  // Each call drops and recreates the user with a new random password, so only the settings from
  // the latest call log in.
  s.password = QStringLiteral("verrou;%1").arg(std::rand());
  admin(QStringLiteral("DROP USER IF EXISTS '%1'@'127.0.0.1'").arg(s.user));
  admin(QStringLiteral("CREATE USER '%1'@'127.0.0.1' IDENTIFIED BY '%2'").arg(s.user, s.password));
  admin(QStringLiteral("GRANT ALL PRIVILEGES ON %1.* TO '%2'@'127.0.0.1'").arg(name_, s.user));
  return s;
}

void TestDatabase::lockAccount(bool locked) {
  admin(QStringLiteral("ALTER USER '%1_u'@'127.0.0.1' ACCOUNT %2")
            .arg(name_, locked ? QStringLiteral("LOCK") : QStringLiteral("UNLOCK")));
}

void TestDatabase::reset() {
  // TRUNCATE empties each schema table and restarts its auto-increment ids, so ids read with
  // LAST_INSERT_ID start over in every test.
  for (const QString& t : tables_) exec(QStringLiteral("TRUNCATE TABLE %1").arg(t));
  for (const QString& s : defaultRows_) exec(s);
}

ConnectionSettings TestDatabase::settings() const {
  ConnectionSettings s = serverSettings();
  s.database = name_;
  return s;
}

void TestDatabase::openShared() {
  QString error;
  if (!Database::shared().open(settings(), &error)) ADD_FAILURE() << error.toStdString();
}

Query TestDatabase::exec(const QString& sql, const Values& values) {
  Query q = own_.run(sql, values);
  // A failed statement records a test failure but still returns its query, so the test goes on.
  if (!q.ok()) ADD_FAILURE() << sql.toStdString() << ": " << q.error().toStdString();
  return q;
}

QString TestDatabase::scalar(const QString& sql, const Values& values) {
  Query q = exec(sql, values);
  return q.next() ? q.value(0).toString() : QString();
}

KillWhileRunning::KillWhileRunning(const QString& statement) {
  const int id = TestDatabase::sharedConnectionId();
  const ConnectionSettings settings = TestDatabase::serverSettings();
  // The watch is on before the run starts: its connection is open when the constructor returns.
  std::promise<void> watching;
  std::future<void> ready = watching.get_future();
  watch_ = std::thread([this, id, settings, statement, watching = std::move(watching)]() mutable {
    Database own(QStringLiteral("kill_while_running"));
    const bool opened = own.open(settings, &why_);
    // The promise is set whether or not the open worked, so the constructor's wait always ends; on
    // failure why_ keeps the open error.
    watching.set_value();
    if (!opened) return;
    QElapsedTimer clock;
    clock.start();
    // Polls without pause until the shared connection's current statement starts with the given
    // text, stop_ is set, or 60 seconds pass. A "%" or "_" in that text acts as a LIKE wildcard.
    while (!stop_ && clock.elapsed() < 60'000) {
      Query running = own.run(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST "
                                             "WHERE ID = ? AND INFO LIKE ?"),
                              {id, statement + u'%'});
      if (!running.next()) {
        why_ = running.error();
        return;
      }
      if (running.integer("n") == 0) continue;
      const Query kill = own.run(QStringLiteral("KILL CONNECTION %1").arg(id));
      // killed_ is true only when the KILL statement itself succeeded.
      killed_ = kill.ok();
      why_ = kill.error();
      return;
    }
    why_ = QStringLiteral("the statement was not seen running");
  });
  ready.wait();
}

KillWhileRunning::~KillWhileRunning() {
  stop_ = true;
  if (watch_.joinable()) watch_.join();
}

bool KillWhileRunning::killed(QString* why) {
  // Joining waits for the watch to end. If the statement has not yet been seen, stop_ ends the
  // loop and why_ reads "the statement was not seen running".
  stop_ = true;
  if (watch_.joinable()) watch_.join();
  if (why) *why = why_;
  return killed_;
}
