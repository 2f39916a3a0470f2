#pragma once

#include <QApplication>
#include <QStandardPaths>

#include "BenchRun.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/ConfigFile.h"
#include "windows/Windows.h"

// Message boxes answered from the benchmark's script; a box that comes with no answer queued is a
// failure of the run (a window that refused what the benchmark asked of it).
class BenchMessageBoxes : public ScriptedMessageBoxes {
 public:
  MsgResult show(const MessageRequest& request) override {
    if (pending() > 0) return ScriptedMessageBoxes::show(request);
    shown.push_back(request);
    BenchRun::fail(QStringLiteral("message box not expected: [%1] %2").arg(request.title, request.text));
    return MsgResult::Ok;
  }
};

// What a benchmark of the windows runs in: a headless application with the program's windows,
// scripted message boxes, a fake desktop, and a fresh test database, opened on the program's
// connection and named by the program's config.ini.
class WindowBench {
 public:
  WindowBench(int& argc, char** argv) : app_((headless(), argc), argv), db(TestDatabase::fresh()) {
    QStandardPaths::setTestModeEnabled(true);
    provideWindows();
    setMessageBoxes(&boxes);
    Desktop::install(&desktop);
    db.openShared();
    QString error;
    if (!ConfigFile::write(ConfigFile::path(), db.settings(), &error)) BenchRun::fail(error);
  }
  WindowBench(const WindowBench&) = delete;
  WindowBench& operator=(const WindowBench&) = delete;

 private:
  static void headless() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app_;

 public:
  BenchMessageBoxes boxes;
  FakeDesktop desktop;
  TestDatabase& db;
};
