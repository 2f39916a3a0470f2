#include <gtest/gtest.h>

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
