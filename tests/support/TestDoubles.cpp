/*
 * Implements the window tests' teardown and shared helpers: closing every window and the shared
 * connection, checking that every scripted answer was used, typing a date by tabbing into a
 * picker, checking a single failed-read message, and listing a combo's entries.
 */
#include "TestDoubles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QTest>

#include "core/Database.h"
#include "platform/Forms.h"

void WindowTest::closeProgram() {
  Forms::unloadAll();
  // Deletes the objects whose deletion was posted, so the unloaded windows are gone before the
  // shared connection closes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Database::shared().close();
}

void WindowTest::TearDown() {
  closeProgram();
  // An answer still queued means a box the test expected was never shown.
  EXPECT_EQ(boxes.pending(), 0u) << "message boxes expected but not shown";
  setMessageBoxes(nullptr);
  Desktop::install(nullptr);
}

void WindowTest::typeDate(QDateEdit* picker, const QString& digits) {
  QWidget* before = picker->previousInFocusChain();
  while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled()) before = before->previousInFocusChain();
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_TRUE(picker->hasFocus());
  QTest::keyClicks(picker, digits);
}

void expectOneUnreadable(const ScriptedMessageBoxes& boxes, const QString& what, const QString& says,
                         std::source_location call) {
  const testing::ScopedTrace trace(call.file_name(), int(call.line()), "the message of a failed read");
  QStringList texts;
  // Every box shown is listed, so a wrong count shows what appeared.
  for (const MessageRequest& box : boxes.shown) texts << u'[' + box.title + QStringLiteral("] ") + box.text;
  ASSERT_EQ(boxes.shown.size(), 1u) << texts.join(u'\n').toStdString();
  const MessageRequest& box = boxes.shown[0];
  EXPECT_EQ(box.title, QStringLiteral("Erreur bloquante")) << box.text.toStdString();
  // Only a null `what` skips the check; an empty one still requires the text to start with "
  // :\n\n".
  if (!what.isNull()) {
    EXPECT_TRUE(box.text.startsWith(what + QStringLiteral(" :\n\n")))
        << "expected to start with: " << what.toStdString() << "\nshown: " << box.text.toStdString();
  }
  EXPECT_TRUE(box.text.contains(says))
      << "expected to hold: " << says.toStdString() << "\nshown: " << box.text.toStdString();
}

QStringList itemTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}
