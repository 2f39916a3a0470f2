// The main() of every test program of the core: an application without a screen or widgets,
// then the tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

#include "TestDatabase.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  TestDatabase::release();
  return result;
}
