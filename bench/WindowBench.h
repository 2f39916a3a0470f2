#pragma once

#include <QApplication>
#include <QStandardPaths>

#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/ConfigFile.h"
#include "windows/Windows.h"

// What a benchmark of the windows runs in: a headless application with the program's windows, a
// fake desktop, and a fresh test database, opened on the program's connection and named by the
// program's config.ini.
class WindowBench {
 public:
  WindowBench(int& argc, char** argv) : app_((headless(), argc), argv), db(TestDatabase::fresh()) {
    QStandardPaths::setTestModeEnabled(true);
    provideWindows();
    Desktop::install(&desktop);
    db.openShared();
    QString error;
    ConfigFile::write(ConfigFile::path(), db.settings(), &error);
  }
  WindowBench(const WindowBench&) = delete;
  WindowBench& operator=(const WindowBench&) = delete;

 private:
  static void headless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app_;

 public:
  FakeDesktop desktop;
  TestDatabase& db;
};
