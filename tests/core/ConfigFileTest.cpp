/*
 * Tests ConfigFile's one-line settings file and the PasswordProtection key it relies on, each test
 * writing into its own temporary directory. write checks the values, protects the password with a
 * key kept in a file under HOME, and writes the fields separated by bars. read splits the first
 * line back into settings and reports whether all five fields came through and, if not, why. The
 * suite points HOME at a temporary directory once, so removing or renaming the key here never
 * touches the key other test programs share.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "core/ConfigFile.h"
#include "core/PasswordProtection.h"

namespace {

class ConfigFileTest : public testing::Test {
 protected:
  // These tests remove and recreate the key file: they keep one of their own, away from the
  // key that the other test programs, running at the same time, share.
  static void SetUpTestSuite() {
    // Static so the directory lives for the whole program; a local would be removed on return,
    // leaving HOME pointing at nothing.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
  }
  QString path() const { return dir.path() + QStringLiteral("/config.ini"); }
  void writeRaw(const QByteArray& bytes) {
    QFile f(path());
    // ASSERT in a void helper only returns from the helper; the calling test goes on after a
    // failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray raw() const {
    QFile f(path());
    // A missing file reads as empty bytes, so tests can check that nothing was written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

// The password holds ';' and '}' and the user a non-ASCII letter, so the round trip covers both.
const ConnectionSettings kSettings{QStringLiteral("db.local"), QStringLiteral("3306"), QStringLiteral("brevix"),
                                   QStringLiteral("gérant"), QStringLiteral("s3cret;}")};

}  // namespace

TEST_F(ConfigFileTest, WritesOneProtectedLineThatReadsBack) {
  QString error;
  ASSERT_TRUE(ConfigFile::write(path(), kSettings, &error)) << error.toStdString();
  const QByteArray bytes = raw();
  // The four plain fields come first, then the protected password starting with a fixed prefix;
  // the line ends with a bar and CRLF, and the clear password appears nowhere.
  EXPECT_TRUE(bytes.startsWith("db.local|3306|brevix|g\xE9rant|$sb1$"));
  EXPECT_TRUE(bytes.endsWith("|\r\n"));
  EXPECT_EQ(bytes.count('\n'), 1);
  EXPECT_FALSE(bytes.contains("s3cret"));
  const auto othersAndGroup = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                              QFile::WriteOther | QFile::ExeOther;
  // Neither the settings file nor the key file may carry any group or other permission bit: the
  // masked permissions must be empty.
  EXPECT_EQ(QFile::permissions(path()) & othersAndGroup, QFileDevice::Permissions());
  EXPECT_EQ(QFile::permissions(PasswordProtection::keyFilePath()) & othersAndGroup, QFileDevice::Permissions());

  const ConfigFile::ReadResult r = ConfigFile::read(path());
  EXPECT_TRUE(r.complete) << r.problem.toStdString();
  EXPECT_EQ(r.settings.server, kSettings.server);
  EXPECT_EQ(r.settings.user, kSettings.user);
  EXPECT_EQ(r.settings.password, kSettings.password);
}

TEST_F(ConfigFileTest, ReadsClearPasswordsAndIgnoresWhatFollows) {
  writeRaw("h|1|b|u|clear pass|\r\nsecond|line|x|y|z|\r\n");
  const ConfigFile::ReadResult r = ConfigFile::read(path());
  ASSERT_TRUE(r.complete);
  EXPECT_EQ(r.settings.password, QStringLiteral("clear pass"));
  EXPECT_EQ(r.settings.server, QStringLiteral("h"));

  // A file cut off right after the fifth field still counts as complete.
  writeRaw("h|1|b|u|p");  // no final "|", LF-less: still five fields
  EXPECT_TRUE(ConfigFile::read(path()).complete);
}

TEST_F(ConfigFileTest, MissingEmptyOrShortFilesAreIncomplete) {
  EXPECT_FALSE(ConfigFile::read(path()).complete);
  EXPECT_FALSE(ConfigFile::read(path()).problem.isEmpty());
  writeRaw("");
  EXPECT_FALSE(ConfigFile::read(path()).complete);
  writeRaw("a|b|c|\r\n");
  const ConfigFile::ReadResult r = ConfigFile::read(path());
  EXPECT_FALSE(r.complete);
  // A short line still fills the fields it has, in order, and leaves the rest empty.
  EXPECT_EQ(r.settings.database, QStringLiteral("c"));
  EXPECT_TRUE(r.settings.user.isEmpty());
  writeRaw("a|b|c|d\r\n");  // four fields
  EXPECT_FALSE(ConfigFile::read(path()).complete);
}

TEST_F(ConfigFileTest, RefusesValuesTheLineCannotCarry) {
  QString error;
  ConnectionSettings s = kSettings;
  s.password = QStringLiteral("a|b");
  EXPECT_FALSE(ConfigFile::write(path(), s, &error));
  s = kSettings;
  s.server = QStringLiteral("line\nbreak");
  EXPECT_FALSE(ConfigFile::write(path(), s, &error));
  s = kSettings;
  s.user = QStringLiteral("✓");
  EXPECT_FALSE(ConfigFile::write(path(), s, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("✓")));
  // None of the refused writes leaves a file behind.
  EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(ConfigFileTest, AProtectedPasswordWithoutItsKeyIsAFailureWithAReason) {
  QString error;
  ASSERT_TRUE(ConfigFile::write(path(), kSettings, &error));
  const QString key = PasswordProtection::keyFilePath();
  const QString aside = key + QStringLiteral(".aside");
  QFile::remove(aside);
  // Moving the key aside, rather than deleting it, lets it be put back after the read.
  ASSERT_TRUE(QFile::rename(key, aside));
  const ConfigFile::ReadResult r = ConfigFile::read(path());
  // Put back before the checks, so no failing check can leave the key missing for the tests that
  // follow.
  QFile::rename(aside, key);
  EXPECT_FALSE(r.complete);
  EXPECT_TRUE(r.problem.contains(QStringLiteral("clé"))) << r.problem.toStdString();
  EXPECT_TRUE(r.settings.password.isEmpty());
}

TEST_F(ConfigFileTest, ProgramsCreatingTheKeyAtOnceShareOne) {
  const QString key = PasswordProtection::keyFilePath();
  const QString aside = key + QStringLiteral(".aside");
  QFile::remove(aside);
  QFile::rename(key, aside);
  // Each round removes the key and starts four threads protecting a password at once, each finding
  // no key. Every result must reveal with the key left on disk, so all four must have used the
  // same key. Twenty rounds give the race many chances to show.
  for (int round = 0; round < 20; ++round) {
    QFile::remove(key);
    std::vector<std::optional<QString>> fields(4);
    std::vector<std::thread> programs;
    for (auto& field : fields) {
      programs.emplace_back([&field] { field = PasswordProtection::protect(QStringLiteral("s3cret"), nullptr); });
    }
    for (std::thread& t : programs) t.join();
    for (const auto& field : fields) {
      ASSERT_TRUE(field.has_value());
      QString error;
      EXPECT_EQ(PasswordProtection::reveal(*field, &error), QStringLiteral("s3cret")) << error.toStdString();
    }
  }
  // Removes the key the rounds created and puts the suite's own one back.
  QFile::remove(key);
  QFile::rename(aside, key);
}
