#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <source_location>
#include <vector>

#include "platform/Desktop.h"

class QComboBox;
class QDateEdit;
#include "platform/MessageBox.h"
#include "SilentServer.h"

// Message boxes answered from a script: each box takes the next answer queued; a box with no
// answer queued fails the test. Every box shown is recorded.
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  // Queues the answer to the next box.
  ScriptedMessageBoxes& answer(MsgResult result) {
    answers_.push_back(result);
    return *this;
  }
  MsgResult show(const MessageRequest& request) override {
    shown.push_back(request);
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected message box: [" << request.title.toStdString() << "] "
                    << request.text.toStdString();
      return MsgResult::Ok;
    }
    const MsgResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  size_t pending() const { return answers_.size(); }

  std::vector<MessageRequest> shown;

 private:
  std::deque<MsgResult> answers_;
};

// Checks that the boxes shown are one message telling a read that failed, as reportUnreadable
// shows it: the title "Erreur bloquante", `what` followed by " :\n\n" at the start of its text
// (a null `what`: whichever read failed, not checked), and `says` in it. A count other than one
// is a fatal failure: call it inside ASSERT_NO_FATAL_FAILURE so that the test stops there. A
// failure names the line of the call.
void expectOneUnreadable(const ScriptedMessageBoxes& boxes, const QString& what, const QString& says,
                         std::source_location call = std::source_location::current());

// A desktop under the test's control: a fixed day, a screen size, a program folder of its own,
// and a record of every program started, address opened and quit.
class FakeDesktop : public Desktop {
 public:
  FakeDesktop() { QDir().mkpath(folder.path() + QStringLiteral("/Images")); }

  QDate today() const override { return day; }
  QSize screenPixels() const override { return screen; }
  QString programFolder() const override { return folder.path(); }
  bool startProgram(const QString& program, const QStringList& arguments) override {
    started.push_back(program + (arguments.isEmpty() ? QString() : u' ' + arguments.join(u' ')));
    return true;
  }
  bool openUrl(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  QString openFileName(const QString&, const QString&) override { return nextFile; }
  QString saveFileName(const QString&, const QString&) override { return nextFile; }
  QString saveFileAs(const QString&, const QString& filter, const QString& proposed) override {
    proposedNames.push_back(proposed);
    dialogFilters.push_back(filter);
    return nextFile;
  }
  QString openFileAs(const QString&, const QString& filter, const QString& proposed) override {
    openProposedNames.push_back(proposed);
    dialogFilters.push_back(filter);
    return nextFile;
  }
  QString chooseFolder(QWidget*, const QString& title) override {
    folderTitles.push_back(title);
    return nextFolder;
  }
  void quit() override { ++quits; }

  QDate day = QDate(2026, 12, 14);
  QSize screen = QSize(1280, 1024);
  QTemporaryDir folder;
  QString nextFile;
  QString nextFolder;                // what the folder chooser answers; empty: cancelled
  std::vector<QString> folderTitles;  // the prompt of each folder chooser shown
  std::vector<QString> started;
  std::vector<QUrl> opened;
  std::vector<QString> proposedNames;  // what each saveFileAs dialog proposed
  std::vector<QString> openProposedNames;  // what each openFileAs dialog proposed
  std::vector<QString> dialogFilters;      // the filter of each saveFileAs and openFileAs dialog
  int quits = 0;
};

// A test that drives windows: scripted boxes and a fake desktop installed, every window
// unloaded afterwards.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setMessageBoxes(&boxes);
    Desktop::install(&desktop);
  }
  void TearDown() override;

  // Every window unloaded and the program's connection closed, as before a start of the program.
  static void closeProgram();

  // Tabs into a date picker of the active window and types the day, the month and the year
  // ("01032026"), as the user does.
  static void typeDate(QDateEdit* picker, const QString& digits);
  static void typeDate(QDateEdit* picker, const QDate& date) {
    typeDate(picker, date.toString(QStringLiteral("ddMMyyyy")));
  }

  ScriptedMessageBoxes boxes;
  FakeDesktop desktop;
};

// The texts of a drop-down list's entries, in order.
QStringList itemTexts(const QComboBox* combo);

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
