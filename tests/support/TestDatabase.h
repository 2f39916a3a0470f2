#pragma once

#include <QString>

#include "core/Database.h"

// A database of the test program's own on the test server, with the program's tables and
// default rows. The server and an account come from BREVIX_TEST_DB_* (set by scripts/test).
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

 private:
  TestDatabase();
  ~TestDatabase();
  void reset();

  QString name_;
  Database own_;
  QStringList tables_;
  QStringList defaultRows_;
};
