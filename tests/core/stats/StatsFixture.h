#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "StatsRows.h"
#include "TestDatabase.h"

// A fresh test database, open as the shared connection, with rows to fill it.
class StatsFixture : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
    rows = std::make_unique<StatsRows>(*db);
  }
  void TearDown() override { Database::shared().close(); }

  TestDatabase* db = nullptr;
  std::unique_ptr<StatsRows> rows;
};
