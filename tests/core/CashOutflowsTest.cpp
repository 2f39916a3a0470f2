/*
 * Tests CashOutflows against a fresh test database: amount validation and its stored form, a day's
 * listing, add, change and remove on the stored rows, and the driver's words when a statement is
 * refused. The fixture opens the shared connection before each test and closes it after. The
 * helpers write and read rows with plain SQL, so the checks do not rely on the code under test.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/CashOutflows.h"

namespace {

class CashOutflowsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test starts on an empty database; `openShared` lets `Database::shared()` reach it, and
    // TearDown closes that connection.
    db = &TestDatabase::fresh();
    db->openShared();
  }
  void TearDown() override { Database::shared().close(); }

  int store(const char* day, const char* amount, const char* justification) {
    db->exec(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
                            "VALUES (?, ?, ?)"),
             {day, amount, QString::fromUtf8(justification)});
    // The id of the row just inserted, as the largest id; inserts here run one at a time.
    return db->scalar(QStringLiteral("SELECT MAX(id_sortie) FROM sorties_espece")).toInt();
  }
  // "justification amount" of each outflow of the day, as listed.
  QStringList listed(const QDate& day) {
    const CashOutflows::Day d = CashOutflows::ofDay(Database::shared(), day);
    // EXPECT, not ASSERT, so the rows are still returned after a failure.
    EXPECT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    QStringList rows;
    for (const CashOutflow& o : d.outflows) rows << o.justification + u' ' + o.amount;
    return rows;
  }
  QStringList row(int id) {
    Query q = db->exec(QStringLiteral("SELECT * FROM sorties_espece WHERE id_sortie = ?"), {id});
    QStringList values;
    if (q.next()) {
      // Column 0, the id, is skipped; the others come in table order: date, amount, justification.
      for (int i = 1; i < q.columnCount(); ++i) values << q.text(q.columnName(i).toLatin1().constData());
    }
    return values;
  }

  TestDatabase* db = nullptr;
  // The day that the stored rows of the tests use.
  const QDate day{2026, 12, 14};
};

}  // namespace

TEST(CashOutflowEntry, AcceptsAJustificationAndAnAmountAboveZeroInItsStoredForm) {
  struct Case {
    const char* justification;
    const char* amount;
    const char* stored;  // nullptr: refused
  };
  // Refused: zero in any spelling, negatives, letters, a currency sign, two commas, an empty
  // amount and an empty justification. Accepted amounts are stored with a comma, trailing zeros
  // dropped and a bare ",5" given its 0: "12.50" becomes "12,5".
  const Case cases[] = {
      {"Essence", "0", nullptr},
      {"Essence", "0,00", nullptr},
      {"Essence", "0.00", nullptr},
      {"Essence", "-5", nullptr},
      {"Essence", "-0", nullptr},
      {"Essence", "abc", nullptr},
      {"Essence", "12,5 €", nullptr},
      {"Essence", "1,234,5", nullptr},
      {"Essence", "", nullptr},
      {"", "12", nullptr},
      {"Essence", "12.5", "12,5"},
      {"Essence", "12,50", "12,5"},
      {"Essence", "12.50", "12,5"},
      {"Essence", "40", "40"},
      {"Essence", "40,00", "40"},
      {"Essence", "0,75", "0,75"},
      {"Essence", ",5", "0,5"},
      {"Essence", "1250,125", "1250,125"},
      {"   ", "3", "3"},  // the justification is not trimmed
      {"L'essence d'été", "7", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.justification) + " / " + c.amount);
    // The justification takes part, so a valid amount with an empty justification is refused.
    const std::optional<QString> stored =
        CashOutflows::storedAmount(QString::fromUtf8(c.justification), QString::fromUtf8(c.amount));
    if (c.stored) {
      ASSERT_TRUE(stored.has_value());
      EXPECT_EQ(*stored, QString::fromUtf8(c.stored));
    } else {
      EXPECT_FALSE(stored.has_value());
    }
  }
}

// The rows of the day before and the day after show that only the asked day is listed.
TEST_F(CashOutflowsTest, ADayListsItsOutflowsByJustification) {
  store("2026-12-14", "40", "Timbres");
  const int first = store("2026-12-14", "12,5", "Essence");
  store("2026-12-13", "99", "La veille");
  store("2026-12-14", "3", "Café");
  const int second = store("2026-12-14", "7", "Essence");
  // Sorted by justification, not by insertion order.
  EXPECT_EQ(listed(day), (QStringList{"Café 3", "Essence 12,5", "Essence 7", "Timbres 40"}));
  // Equal justifications are both listed, in the order the database returns them.
  const CashOutflows::Day d = CashOutflows::ofDay(Database::shared(), day);
  QList<int> essence;
  for (const CashOutflow& o : d.outflows) {
    if (o.justification == QLatin1String("Essence")) essence << o.id;
  }
  EXPECT_EQ((QSet<int>(essence.begin(), essence.end())), (QSet<int>{first, second}));
  // Each listed outflow carries the day it was asked for.
  EXPECT_EQ(d.outflows.front().date, day);
  EXPECT_TRUE(listed(QDate(2026, 12, 15)).isEmpty());
}

TEST_F(CashOutflowsTest, AddChangeAndDeleteReachTheStoredRows) {
  ASSERT_TRUE(
      CashOutflows::add(Database::shared(), day, QStringLiteral("12,5"), QStringLiteral("L'essence d'été"))
          .done());
  const int id = db->scalar(QStringLiteral("SELECT MAX(id_sortie) FROM sorties_espece")).toInt();
  EXPECT_EQ(row(id), (QStringList{"2026-12-14", "12,5", "L'essence d'été"}));
  // 17 is the byte length of the 15 characters, each é taking two bytes.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT LENGTH(justificatif_sortie) FROM sorties_espece")),
            QStringLiteral("17"));  // stored exactly: no hidden character

  const std::optional<CashOutflow> found = CashOutflows::find(Database::shared(), id);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->amount, QStringLiteral("12,5"));
  EXPECT_EQ(found->justification, QStringLiteral("L'essence d'été"));
  // An id with no row gives nothing.
  EXPECT_FALSE(CashOutflows::find(Database::shared(), id + 1).has_value());

  // A change keeps the day; writing the same values again still reaches the row.
  ASSERT_TRUE(
      CashOutflows::change(Database::shared(), id, QStringLiteral("40"), QStringLiteral("Péage")).done());
  EXPECT_EQ(row(id), (QStringList{"2026-12-14", "40", "Péage"}));
  EXPECT_TRUE(
      CashOutflows::change(Database::shared(), id, QStringLiteral("40"), QStringLiteral("Péage")).done());

  EXPECT_TRUE(CashOutflows::remove(Database::shared(), id).done());
  EXPECT_TRUE(row(id).isEmpty());
  // Changing a row that is gone writes nothing and says so; deleting it again is no failure.
  EXPECT_EQ(CashOutflows::change(Database::shared(), id, QStringLiteral("1"), QStringLiteral("x")).status,
            WriteResult::Status::Missing);
  EXPECT_TRUE(CashOutflows::remove(Database::shared(), id).done());
  // The second delete removed nothing more, and the table is empty.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sorties_espece")), QStringLiteral("0"));
}

TEST_F(CashOutflowsTest, RefusedStatementsGiveTheDriversWords) {
  const int id = store("2026-12-14", "12,5", "Essence");
  const char* const events[] = {"INSERT", "UPDATE", "DELETE"};
  for (const char* event : events) {
    SCOPED_TRACE(event);
    // SQLSTATE '45000' makes the chosen statement fail with this message; EXPECT does not stop the
    // loop, so the DROP below always runs and each event meets only its own trigger.
    db->exec(QStringLiteral("CREATE TRIGGER refuse_outflow BEFORE %1 ON sorties_espece FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sortie refusée'")
                 .arg(QLatin1String(event)));
    WriteResult r;
    if (QLatin1String(event) == QLatin1String("INSERT")) {
      r = CashOutflows::add(Database::shared(), day, QStringLiteral("1"), QStringLiteral("x"));
    } else if (QLatin1String(event) == QLatin1String("UPDATE")) {
      r = CashOutflows::change(Database::shared(), id, QStringLiteral("1"), QStringLiteral("x"));
    } else {
      r = CashOutflows::remove(Database::shared(), id);
    }
    EXPECT_EQ(r.status, WriteResult::Status::Refused);
    EXPECT_TRUE(r.error.contains(QStringLiteral("sortie refusée"))) << r.error.toStdString();
    // A refused statement leaves the row as it was.
    EXPECT_EQ(row(id), (QStringList{"2026-12-14", "12,5", "Essence"}));
    db->exec(QStringLiteral("DROP TRIGGER refuse_outflow"));
  }
  // The refused insert added no row.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sorties_espece")), QStringLiteral("1"));
}
