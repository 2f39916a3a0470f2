#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/Database.h"
#include "platform/ErrorPolicy.h"

TEST(ErrorPolicy, StopShowsTheDriversWordsAndCarryOnShowsNothing) {
  TestDatabase::fresh().openShared();
  Database& cnx = Database::shared();
  Query bad = cnx.run(QStringLiteral("SELECT * FROM no_such_table"));
  EXPECT_TRUE(failed(bad, OnError::CarryOn));

  ScriptedMessageBoxes boxes;
  boxes.answer(MsgResult::Ok);
  setMessageBoxes(&boxes);
  EXPECT_TRUE(failed(bad, OnError::Stop));
  setMessageBoxes(nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("no_such_table")));
}

// ---- One action, one message and one wait, when the connection is lost

namespace {

const char* const kCount = "SELECT COUNT(*) AS n FROM categorie";

// The driver's words follow what the program says of the failure, on a line of their own.
void expectFailure(const Query& q, const QString& said) {
  EXPECT_FALSE(q.ok());
  EXPECT_TRUE(q.error().startsWith(said + u'\n')) << q.error().toStdString();
  EXPECT_GT(q.error().size(), said.size() + 10) << q.error().toStdString();
}

}  // namespace

TEST(LostConnection, AStatementHeldPastTheTimeLimitEndsThereAndTheNextActionRuns) {
  const TimeLimitsForTest limits({5, 2, 2});
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  Database& cnx = Database::shared();
  EXPECT_EQ(cnx.statementSeconds(), 2);
  {
    const DatabaseAction action;
    TestDatabase::admin(QStringLiteral("LOCK TABLES %1.categorie WRITE").arg(db.name()));
    QElapsedTimer clock;
    clock.start();
    const Query held = cnx.run(QString::fromUtf8(kCount));
    const qint64 waited = clock.elapsed();
    TestDatabase::admin(QStringLiteral("UNLOCK TABLES"));
    expectFailure(held, QStringLiteral("La base de données n'a pas répondu dans le délai de 2 secondes."));
    // The table stayed locked far longer: the read was not waited for again.
    EXPECT_LT(waited, 4000);
    // The rest of the action does not wait on the server again.
    EXPECT_EQ(cnx.run(QString::fromUtf8(kCount)).error(), held.error());
  }
  Query next = cnx.run(QString::fromUtf8(kCount));
  ASSERT_TRUE(next.next()) << next.error().toStdString();
  EXPECT_EQ(next.integer("n"), 0);
}

TEST(LostConnection, AnUnreachableServerIsToldAndTriedOncePerAction) {
  TestDatabase& db = TestDatabase::fresh();
  Database& cnx = Database::shared();
  QString error;
  ASSERT_TRUE(cnx.open(db.lockableAccount(), &error)) << error.toStdString();
  db.lockAccount(true);
  TestDatabase::killShared();

  ScriptedMessageBoxes boxes;
  setMessageBoxes(&boxes);
  boxes.answer(MsgResult::Ok);
  QString told;
  {
    const DatabaseAction action;
    const Query first = cnx.run(QString::fromUtf8(kCount));
    told = first.error();
    expectFailure(first, QStringLiteral("La base de données est injoignable."));
    EXPECT_TRUE(first.error().contains(QStringLiteral("locked"))) << first.error().toStdString();
    EXPECT_TRUE(failed(first, OnError::Stop));
    db.lockAccount(false);
    // Within the same action the server is not asked again, and the failure is not shown again.
    const Query second = cnx.run(QString::fromUtf8(kCount));
    EXPECT_EQ(second.error(), first.error());
    EXPECT_TRUE(failed(second, OnError::Stop));
    reportDatabaseError(second.error());
  }
  setMessageBoxes(nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("L'opération a été refusée par la base de données :\n\n") + told);
  Query back = cnx.run(QString::fromUtf8(kCount));
  EXPECT_TRUE(back.next()) << back.error().toStdString();
  cnx.close();
}
