#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/settings/SettingsDialog.h"

// A test of the settings dialogs: the main window started on a fresh database, the dialogs
// opened from its menu, typed into and clicked through their widgets.
class SettingsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    main = &form<Form1>();
    main->show();
  }

  // Opens a dialog through its menu entry, as the user does.
  template <class W>
  W& open(QAction* Form1::*entry) {
    (main->*entry)->trigger();
    return form<W>();
  }

  // Types a text at the end of a box, accents and line breaks included.
  static void type(QWidget* box, const QString& text) {
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }
  // Replaces the whole text of a box by typing.
  static void retype(QWidget* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, text);
  }
  static QString textOf(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (auto* lines = qobject_cast<const QPlainTextEdit*>(box)) return lines->toPlainText();
    return QStringLiteral("<not a text box>");
  }
  static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // A column of the configuration row whose id is 1, as stored.
  QString stored(const char* column) {
    return db->scalar(QStringLiteral("SELECT %1 FROM configuration WHERE id_configuration = 1")
                          .arg(QString::fromLatin1(column)));
  }

  // The boxes shown since the last call, as "[title] text".
  QStringList shownBoxes() {
    QStringList texts;
    for (const MessageRequest& r : boxes.shown) texts << u'[' + r.title + QStringLiteral("] ") + r.text;
    boxes.shown.clear();
    return texts;
  }

  // The dialog is closed and the main window has been handed back.
  void expectClosed(const SettingsDialog& dialog) {
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(main->isEnabled());
  }

  static inline const QString kSaved = QStringLiteral("[Opération terminée] Saugevarde effectuée");
  static inline const QString kQuestion =
      QStringLiteral("[Enregistrer les modifications] Voulez-vous enregistrer vos modifications ?");

  Form1* main = nullptr;
};
