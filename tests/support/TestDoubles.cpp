#include "TestDoubles.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QTest>
#include <QEvent>

#include "core/Database.h"
#include "platform/Forms.h"

void WindowTest::TearDown() {
  Forms::unloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Database::shared().close();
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
