#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "../windows/documents/EditorFixture.h"

namespace {

// Answers the program's real message boxes as a user does: each box's text and the window it
// belongs to are recorded, then its first button is clicked.
class ScreenBoxCloser {
 public:
  ScreenBoxCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      seen.push_back({box->text(), box->parentWidget() ? box->parentWidget()->window() : nullptr});
      box->buttons().first()->click();
    });
    timer_.start();
  }

  struct Seen {
    QString text;
    QPointer<QWidget> owner;
  };
  std::vector<Seen> seen;

 private:
  QTimer timer_;
};

class MessageBoxTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    client(1, "", "", "", "ACME");
    db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (5, 'Travaux')"));
  }
  void TearDown() override {
    setMessageBoxes(&boxes);
    EditorTest::TearDown();
  }
};

}  // namespace

TEST_F(MessageBoxTest, AfterAMessageAtAnEditorsOpeningTheEditorStaysInFront) {
  // Messages that an editor shows as it opens, on the screen's own boxes.
  struct Case {
    const char* name;
    const char* type;
    const char* contenu;
    const char* acompte;
    const char* message;  // the start of the message shown
  } const cases[] = {
      {"a deposit that is not a number", "Facture", "R;D;1;10,000;20;0|", "abc",
       "Veuillez entrer une valeur numérique dans ce champs."},
      {"an order's deposit that is not a number", "Bon de commande", "R;D;1;10,000;20;0|", "abc",
       "Veuillez entrer une valeur numérique dans ce champs."},
      {"a stored line the invoice editor cannot read", "Facture", "R;D;x;10,000;20;0|", "0", "Ligne 1"},
      {"a stored line the order editor cannot read", "Bon de commande", "R;D;x;10,000;20;0|", "0", "Ligne 1"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    document({.id = id, .type = c.type, .numero = id, .contenu = c.contenu, .acompte = c.acompte, .idCategorie = 5});
    Form1& shell = main();
    shell.show();
    shell.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &shell);

    setMessageBoxes(nullptr);
    ScreenBoxCloser closer;
    DocumentEditor& editor = openFromRegister(id, QString::fromUtf8(c.type));
    QApplication::processEvents();
    setMessageBoxes(&boxes);

    ASSERT_FALSE(closer.seen.empty());
    EXPECT_TRUE(closer.seen.front().text.contains(QString::fromUtf8(c.message))) << closer.seen.front().text.toStdString();
    // The box belonged to the editor, which is in front again once the box is closed, with the
    // main window disabled behind it.
    EXPECT_EQ(closer.seen.front().owner.data(), &editor);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &editor);
    EXPECT_FALSE(shell.isEnabled());
    leave(editor);
  }
}

TEST_F(MessageBoxTest, AMessageBelongsToTheWindowInFrontWhichStaysInFrontOnceItIsClosed) {
  // An editor in front of the disabled main window shows a message when a typed amount is not a
  // number: the editor is in front again after it.
  document({.id = 1, .type = "Facture", .numero = 1, .idCategorie = 5});
  DocumentEditor& editor = openFromRegister(1, QStringLiteral("Facture"));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &editor);
  setMessageBoxes(nullptr);
  ScreenBoxCloser closer;
  QTest::mouseClick(editor.port, Qt::LeftButton);
  QTest::keyClick(editor.port, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor.port, QStringLiteral("x"));
  QApplication::processEvents();
  setMessageBoxes(&boxes);
  ASSERT_EQ(closer.seen.size(), 1u);
  EXPECT_EQ(closer.seen.front().owner.data(), &editor);
  EXPECT_EQ(QApplication::activeWindow(), &editor);
  leave(editor);
}
