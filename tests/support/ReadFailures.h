#pragma once

#include <QString>
#include <functional>
#include <string>

#include "TestDatabase.h"

// A way a read of the database fails, for a table of cases: its name in a failure's trace, what
// starts it, what ends it, and words that the message of the failed read then holds.
struct ReadFailure {
  std::string name;
  std::function<void()> start;
  std::function<void()> end;
  QString says;

  // The table renamed out of the program's reach, and back: the driver says it does not exist.
  static ReadFailure hiddenTable(TestDatabase* db, const QString& table) {
    return {table.toStdString() + " unreadable",
            [db, table] { db->exec(QStringLiteral("RENAME TABLE %1 TO %1_hidden").arg(table)); },
            [db, table] { db->exec(QStringLiteral("RENAME TABLE %1_hidden TO %1").arg(table)); },
            table + QStringLiteral("' doesn't exist")};
  }
  // The server stopped for the program: the account it connects with locked out and its
  // connection ended, then let in again. The program must be connected with the lockable account.
  static ReadFailure serverStopped(TestDatabase* db) {
    return {"server stopped",
            [db] {
              db->lockAccount(true);
              TestDatabase::killShared();
            },
            [db] { db->lockAccount(false); }, QStringLiteral("La base de données est injoignable.")};
  }
};

// Puts a table out of the database's reach for the life of the guard.
class HiddenTable {
 public:
  HiddenTable(TestDatabase* db, const QString& table) : failure_(ReadFailure::hiddenTable(db, table)) {
    failure_.start();
  }
  ~HiddenTable() { failure_.end(); }
  HiddenTable(const HiddenTable&) = delete;
  HiddenTable& operator=(const HiddenTable&) = delete;

 private:
  ReadFailure failure_;
};
