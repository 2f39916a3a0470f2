/*
 * Tests the connection-settings dialog opened from the main window's menu. It reads the stored
 * configuration line into five boxes, saves them only when all five are filled, keeps the password
 * out of the file in clear, and tries a connection of its own without touching the main window's
 * one. Each test starts through openFromMenu, which also checks that the main window is disabled
 * while the dialog is up.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>

#include "AppFixture.h"
#include "core/PasswordProtection.h"
#include "platform/Forms.h"
#include "windows/settings/FormConnexion.h"
#include "windows/shell/Form1.h"

namespace {

class FormConnexionTest : public AppTest {
 protected:
  // Triggering the menu entry shows the dialog and disables the main window, checked before the
  // dialog instance is handed back.
  FormConnexion& openFromMenu() {
    Form1& main = form<Form1>();
    main.show();
    main.menuConnexion->trigger();
    EXPECT_FALSE(main.isEnabled());
    return form<FormConnexion>();
  }
  // Copies the five fields in the order server, port, database, user, password. A
  // default-constructed value empties every box, which the last test uses.
  void fill(FormConnexion& w, const ConnectionSettings& s) {
    w.txt_hote->setText(s.server);
    w.txt_port->setText(s.port);
    w.txt_base->setText(s.database);
    w.txt_user->setText(s.user);
    w.txt_pass->setText(s.password);
  }
};

}  // namespace

TEST_F(FormConnexionTest, ShowsTheFileWithThePasswordInClear) {
  FormConnexion& w = openFromMenu();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Paramètres de connexion à la base"));
  EXPECT_EQ(w.txt_hote->text(), db->settings().server);
  EXPECT_EQ(w.txt_base->text(), db->name());
  EXPECT_EQ(w.txt_pass->text(), db->settings().password);
  EXPECT_EQ(w.txt_pass->echoMode(), QLineEdit::Password);

  // A line with only three fields still loads: the first and third go to host and database, and
  // user and password stay empty instead of failing.
  writeRawConfig("a|b|c|\r\n");
  w.Reset();
  EXPECT_EQ(w.txt_hote->text(), QStringLiteral("a"));
  EXPECT_EQ(w.txt_base->text(), QStringLiteral("c"));
  EXPECT_TRUE(w.txt_user->text().isEmpty());
  EXPECT_TRUE(w.txt_pass->text().isEmpty());

  // A password without the protection marker is shown as written, so a password stored in clear is
  // still read back.
  writeRawConfig("h|1|b|u|en clair|\r\n");
  w.Reset();
  EXPECT_EQ(w.txt_pass->text(), QStringLiteral("en clair"));

  // Closing hides the dialog and enables the main window again.
  w.btn_fermer_Click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(form<Form1>().isEnabled());
}

TEST_F(FormConnexionTest, SavesOnlyFiveFilledBoxesAndProtectsThePassword) {
  FormConnexion& w = openFromMenu();
  // With the file gone, the exists check below proves that a refused save writes nothing.
  QFile::remove(ConfigFile::path());
  w.Reset();
  // Every box but the password is filled, which is enough for the save to be refused.
  fill(w, {QStringLiteral("serveur"), QStringLiteral("3306"), QStringLiteral("base"), QStringLiteral("moi"), QString()});
  boxes.answer(MsgResult::Ok);
  w.btn_sauvegarder_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Merci de remplir tous les champs"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Opération impossible"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_FALSE(QFile::exists(ConfigFile::path()));

  w.txt_pass->setText(QStringLiteral(" "));  // blanks count as filled
  w.txt_pass->setText(QStringLiteral("mot;de}passe"));
  boxes.answer(MsgResult::Ok);
  w.btn_sauvegarder_Click();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Sauvegarde des paramètres réussie.\nVous devez relancer Brevix pour "
                                                "prendre en \nles changements effecutés."));
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Résultat de l'opération"));
  QFile file(ConfigFile::path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray line = file.readAll();
  // The first four fields stay in clear, separated by '|', while the password is stored behind the
  // "$sb1$" marker and never as its own text.
  EXPECT_TRUE(line.startsWith("serveur|3306|base|moi|$sb1$"));
  EXPECT_FALSE(line.contains("mot;de}passe"));

  // Reset reads the protected password back as the text that was typed.
  w.Reset();
  EXPECT_EQ(w.txt_pass->text(), QStringLiteral("mot;de}passe"));
  EXPECT_TRUE(w.isVisible());

  // A '|' inside a box would split the stored line into extra fields, so the save is refused with
  // a blocking error.
  w.txt_hote->setText(QStringLiteral("a|b"));
  boxes.answer(MsgResult::Ok);
  w.btn_sauvegarder_Click();
  EXPECT_EQ(boxes.shown[2].title, QStringLiteral("Erreur bloquante"));
}

TEST_F(FormConnexionTest, TestsTheBoxesOnAConnectionOfItsOwn) {
  FormConnexion& w = openFromMenu();
  // Three answers are queued ahead, one for each test run below.
  boxes.answer(MsgResult::Ok).answer(MsgResult::Ok).answer(MsgResult::Ok);
  w.btn_test_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Connexion réussie à la base"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Résultat du test"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);

  // A wrong password gives a Critical box whose fixed text is followed by a blank line and the
  // failure's details.
  w.txt_pass->setText(QStringLiteral("faux"));
  w.btn_test_Click();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Echec de connexion à la base\n\n")));
  EXPECT_EQ(boxes.shown[1].style, MsgStyle::Critical);

  fill(w, {});
  w.btn_test_Click();  // empty boxes are tried all the same
  EXPECT_TRUE(boxes.shown[2].text.startsWith(QStringLiteral("Echec de connexion à la base")));
  EXPECT_TRUE(form<Form1>().cnx.isOpen());  // the shared connection is untouched
}
