#pragma once

#include <QString>
#include <atomic>
#include <thread>

#include "core/Database.h"

// A database of the test program's own on the test server, with the program's tables and
// default rows. The server and an account are the ones ctest's set-up started (TestServerStart).
class TestDatabase {
 public:
  // The test program's database, emptied and given its default rows again.
  static TestDatabase& fresh();
  // Drops the test program's database, before the application ends.
  static void release();

  // Settings that connect to it, password in clear.
  ConnectionSettings settings() const;
  // The server's settings with no database named.
  static ConnectionSettings serverSettings();

  // Opens the program's shared connection on it.
  void openShared();
  // Runs a statement on a connection of the test's own; fails the test when it is refused.
  Query exec(const QString& sql, const Values& values = {});
  // The first column of the first row of a query, as text.
  QString scalar(const QString& sql, const Values& values = {});

  const QString& name() const { return name_; }

  // ---- What the server's administrator does while the program runs, on a connection of its
  // own kept for the test program (through the server's socket): a table lock taken there
  // holds until it is released there.
  static void admin(const QString& sql);
  // The server's id of the program's shared connection, read on it.
  static int sharedConnectionId();
  // Ends the program's shared connection on the server (KILL of its id).
  static void killShared();

  // An account of this database's own, with every right on it, that a test can lock out and
  // let in again while the program is connected with it.
  ConnectionSettings lockableAccount();
  void lockAccount(bool locked);

 private:
  TestDatabase();
  ~TestDatabase();
  void reset();

  QString name_;
  Database own_;
  QStringList tables_;
  QStringList defaultRows_;
};

// Connections opened while the guard lives get these time limits.
class TimeLimitsForTest {
 public:
  explicit TimeLimitsForTest(TimeLimits limits) { Database::overrideTimeLimits(limits); }
  ~TimeLimitsForTest() { Database::overrideTimeLimits(std::nullopt); }
  TimeLimitsForTest(const TimeLimitsForTest&) = delete;
  TimeLimitsForTest& operator=(const TimeLimitsForTest&) = delete;
};

// Another workstation that ends the program's shared connection partway through a long run: on
// a thread and a connection of its own, it watches the server's list of connections and kills
// the shared one (KILL CONNECTION) as soon as it shows running a statement that starts with
// `statement`. It gives up after a minute, or when the guard ends.
class KillWhileRunning {
 public:
  explicit KillWhileRunning(const QString& statement);
  ~KillWhileRunning();
  KillWhileRunning(const KillWhileRunning&) = delete;
  KillWhileRunning& operator=(const KillWhileRunning&) = delete;

  // Ends the watch, once the run is over: true when the connection was killed; else *why says
  // what happened instead.
  bool killed(QString* why);

 private:
  std::thread watch_;
  std::atomic<bool> stop_{false};
  bool killed_ = false;
  QString why_;
};
