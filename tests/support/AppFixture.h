#pragma once

#include <QFile>
#include <QTemporaryDir>

#include "ReadFailures.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/ConfigFile.h"
#include "core/backup/BackupFile.h"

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
  // The program's connection opened again with the account that a test can lock out (its
  // config.ini naming it), as after a start with it: a test can then stop the server for it.
  void connectWithLockableAccount() {
    writeConfig(db->lockableAccount());
    Database::shared().close();
    QString opening;
    ASSERT_TRUE(Database::shared().open(db->lockableAccount(), &opening)) << opening.toStdString();
  }
  void writeRawConfig(const QByteArray& bytes) {
    QFile f(ConfigFile::path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // A backup of the whole base, as the File menu makes it, writes every row.
  static void expectBackupWrites() {
    QTemporaryDir folder;
    QString error;
    EXPECT_TRUE(BackupFile::write(Database::shared(), folder.filePath(QStringLiteral("sauvegarde.bkx")), {}, &error))
        << error.toStdString();
  }

  TestDatabase* db = nullptr;
};
