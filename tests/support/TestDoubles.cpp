#include "TestDoubles.h"

#include <QCoreApplication>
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
