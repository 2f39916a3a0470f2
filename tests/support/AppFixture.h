#pragma once

#include <QFile>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/ConfigFile.h"

// A window test on a fresh database whose config.ini, in the fake program folder, connects
// to it (password in clear unless a test rewrites it).
class AppTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    db = &TestDatabase::fresh();
    writeConfig(db->settings());
  }
  void writeConfig(const ConnectionSettings& s) {
    QString error;
    ASSERT_TRUE(ConfigFile::write(ConfigFile::path(), s, &error)) << error.toStdString();
  }
  void writeRawConfig(const QByteArray& bytes) {
    QFile f(ConfigFile::path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  TestDatabase* db = nullptr;
};
