/*
 * Tests how Numbering picks the next number for a document kind, and how allocateAndStore draws
 * that number under a per-database named lock and then runs a store callback. The tests cover
 * refusal past 32767, rollback when the store is refused, the lock being released, two connections
 * drawing numbers at once, and a failed lock statement. The fixture opens a fresh database as the
 * shared connection before each test and closes it afterwards. The helpers fill the facture table
 * directly, so each expectation can be traced against the rows inserted.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "TestDatabase.h"
#include "core/Numbering.h"

namespace {

class NumberingTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
  }
  void TearDown() override { Database::shared().close(); }
  // Inserts one facture row per number with the given kind. Only the number and the kind vary; the
  // dates are fixed.
  void numbers(const char* type, std::initializer_list<int> list) {
    for (int n : list) {
      db->exec(QStringLiteral("INSERT INTO facture (numero_facture, type_facture, date_creation, date_echeance) "
                              "VALUES (?, ?, '2026-12-01', '2026-12-01')"),
               {n, type});
    }
  }
  // Asks Numbering::next on the shared connection and drops the error text. A result of 0 is the
  // refusal, as the next test shows.
  int next(const char* type) {
    QString error;
    return Numbering::next(Database::shared(), QString::fromUtf8(type), &error);
  }
  TestDatabase* db = nullptr;
};

// Store callback used with allocateAndStore: it inserts a Devis row with the drawn number on the
// given connection. On failure it copies the query's error into *error, and its return value tells
// allocateAndStore whether the store succeeded.
bool insertQuote(Database& cnx, int number, QString* error) {
  const Query q = cnx.run(QStringLiteral("INSERT INTO facture (numero_facture, type_facture, date_creation, date_echeance) "
                                         "VALUES (?, 'Devis', '2026-12-01', '2026-12-01')"),
                          {number});
  if (!q.ok()) *error = q.error();
  return q.ok();
}

}  // namespace

// The result is the highest stored number of the same kind plus one, and other kinds do not count.
// Empty gives 1, a lone 0 gives 0+1=1, Devis {0,1,2,5} gives 6, Facture up to 10 gives 11, and
// Avoir has none so gives 1.
TEST_F(NumberingTest, TakesTheHighestOfTheKindPlusOne) {
  EXPECT_EQ(next("Devis"), 1);
  numbers("Devis", {0});
  EXPECT_EQ(next("Devis"), 1);
  numbers("Devis", {1, 2, 5});
  numbers("Facture", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_EQ(next("Devis"), 6);
  EXPECT_EQ(next("Facture"), 11);
  EXPECT_EQ(next("Avoir"), 1);
  // Removing Devis 5 leaves 2 as the highest, so the answer drops back to 3. Gaps below the
  // maximum are never refilled.
  db->exec(QStringLiteral("DELETE FROM facture WHERE type_facture = 'Devis' AND numero_facture = 5"));
  EXPECT_EQ(next("Devis"), 3);
}

// 32767 is the last number allowed. A stored 32767, or anything above it such as 40000, makes the
// next number 0, and the error text names the limit.
TEST_F(NumberingTest, RefusesPastTheLastNumberAndStoresNothing) {
  numbers("Bon de commande", {32767});
  QString error;
  EXPECT_EQ(Numbering::next(Database::shared(), QStringLiteral("Bon de commande"), &error), 0);
  EXPECT_TRUE(error.contains(QStringLiteral("32767")));
  numbers("Avoir", {40000});
  EXPECT_EQ(next("Avoir"), 0);

  // When no number can be drawn, allocateAndStore returns 0 without ever calling the store
  // callback.
  bool called = false;
  EXPECT_EQ(Numbering::allocateAndStore(Database::shared(), QStringLiteral("Bon de commande"),
                                        [&](int) { return called = true; }, &error),
            0);
  EXPECT_FALSE(called);
}

// The callback inserts a row and then returns false. Afterwards the table is empty, so the insert
// was undone with the refusal, and the refused number 1 is handed out again by the next call.
TEST_F(NumberingTest, ARefusedStoreRollsBackAndFreesTheLock) {
  Database& cnx = Database::shared();
  QString error;
  const int n = Numbering::allocateAndStore(cnx, QStringLiteral("Devis"), [&](int number) {
    insertQuote(cnx, number, &error);
    error = QStringLiteral("refusé");
    return false;
  }, &error);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
  EXPECT_EQ(Numbering::allocateAndStore(cnx, QStringLiteral("Devis"),
                                        [&](int number) { return insertQuote(cnx, number, &error); }, &error),
            1);
  // The lock name is the fixed prefix joined to the current database's name, so each database has
  // its own lock. IS_FREE_LOCK returning 1 shows both calls released it.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('brevix_numerotation_', DATABASE()))")), QStringLiteral("1"));
}

// Two threads, each with its own named connection, draw 25 numbers apiece. The 50 results must be
// distinct and non-zero, and 50 distinct numbers must be stored.
TEST_F(NumberingTest, TwoWorkstationsSavingAtOnceGetDifferentNumbers) {
  const ConnectionSettings settings = db->settings();
  auto workstation = [&](const QString& name, std::vector<int>* got) {
    Database cnx(name);
    QString error;
    // If a connection cannot open, its thread pushes nothing, and the size check of 50 fails.
    if (!cnx.open(settings, &error)) return;
    for (int i = 0; i < 25; ++i) {
      got->push_back(Numbering::allocateAndStore(cnx, QStringLiteral("Devis"),
                                                 [&](int number) { return insertQuote(cnx, number, &error); }, &error));
    }
  };
  std::vector<int> a, b;
  std::thread first(workstation, QStringLiteral("poste_a"), &a);
  std::thread second(workstation, QStringLiteral("poste_b"), &b);
  first.join();
  second.join();
  QSet<int> all;
  for (int n : a) all.insert(n);
  for (int n : b) all.insert(n);
  EXPECT_EQ(a.size() + b.size(), 50u);
  EXPECT_EQ(all.size(), 50);
  EXPECT_FALSE(all.contains(0));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT numero_facture) FROM facture")), QStringLiteral("50"));
}

// Checks the error text when the lock cannot be taken, and when the lock statement itself fails.
TEST_F(NumberingTest, AFailedLockStatementIsNotAnotherWorkstation) {
  Database& cnx = Database::shared();
  QString error;
  bool called = false;
  auto allocate = [&] {
    error.clear();
    return Numbering::allocateAndStore(cnx, QStringLiteral("Devis"), [&](int) { return called = true; }, &error);
  };
  // Another workstation holds the lock and this connection's statements may not wait for it: the
  // server gives up the lock statement, which is not the same as a lock still held.
  db->exec(QStringLiteral("SELECT GET_LOCK(CONCAT('brevix_numerotation_', DATABASE()), 0)"));
  // With a 0.2-second statement limit, the server aborts the wait for the lock held by the test
  // database's own connection. The expected message is the one for a lock statement that failed.
  ASSERT_TRUE(cnx.run(QStringLiteral("SET SESSION max_statement_time = 0.2")).ok());
  EXPECT_EQ(allocate(), 0);
  EXPECT_EQ(error, QStringLiteral("La base de données n'a pas pu prendre le verrou de numérotation."));
  // A max_statement_time of 0 lifts the limit again before the lock is released.
  cnx.run(QStringLiteral("SET SESSION max_statement_time = 0"));
  db->exec(QStringLiteral("SELECT RELEASE_LOCK(CONCAT('brevix_numerotation_', DATABASE()))"));

  // A refused lock statement gives the words of the refusal.
  cnx.close();
  EXPECT_EQ(allocate(), 0);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(error, cnx.run(QStringLiteral("SELECT 1")).error());
  EXPECT_FALSE(called);
}
