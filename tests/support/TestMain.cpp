// The main() of every test program: a headless application, then the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include "TestDatabase.h"
#include "platform/Resources.h"
#include "windows/Windows.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Test mode moves the standard folders, and with them the icon themes' search path.
  const QStringList iconPaths = QIcon::themeSearchPaths();
  QStandardPaths::setTestModeEnabled(true);
  QIcon::setThemeSearchPaths(iconPaths + QStringList{QStringLiteral("/usr/share/icons")});
  QIcon::setThemeName(QStringLiteral("Tango"));
  loadResources();
  provideWindows();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  TestDatabase::release();
  return result;
}
