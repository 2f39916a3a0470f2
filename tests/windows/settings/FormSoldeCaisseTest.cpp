/*
 * Tests the dialog that sets the cash register's opening balance and the month and year it stands
 * for. start writes the three values to the configuration row and shows the main window, and open
 * triggers the menu entry. Each test then drives the dialog with real key and mouse events through
 * retype and choose. The checks compare three copies of the same values: what the dialog shows,
 * the main window's cached strings and the database row. The fixture's desktop day sets "today",
 * so the default month and the generated year list are known in advance.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/settings/FormSoldeCaisse.h"

namespace {

// Ctrl+A then Delete empties the box so that the typed text replaces its content instead of being
// added to it.
void retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Chooses an entry of a list box with the keyboard, from the first entry down.
void choose(QComboBox* combo, const QString& text) {
  // Stops the helper when the entry is absent. Without this check the loop below would press Down
  // forever, because the last entry never matches.
  ASSERT_GE(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive), 0) << text.toStdString();
  combo->setFocus();
  // Home puts the list on its first entry, so the walk down starts from a known place whatever was
  // chosen before.
  QTest::keyClick(combo, Qt::Key_Home);
  while (combo->currentText() != text) QTest::keyClick(combo, Qt::Key_Down);
}

class FormSoldeCaisseTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Sets the current day for the dialog, which derives its default month and its list of years
    // from it.
    desktop.day = QDate(2026, 12, 13);
  }
  // Starts the main window on a configuration row holding these three values.
  void start(const char* balance, const char* month, const char* year) {
    // The three placeholders are bound in order to balance, month and year.
    db->exec(QStringLiteral("UPDATE configuration SET solde_caisse_depart = ?, solde_caisse_mois = ?, "
                            "solde_caisse_annee = ?"),
             {balance, month, year});
    main = &form<Form1>();
    main->show();
  }
  FormSoldeCaisse& open() {
    main->menuSoldeCaisse->trigger();
    return form<FormSoldeCaisse>();
  }
  static QStringList shown(const FormSoldeCaisse& w) {
    return {w.txt_solde_depart_caisse->text(), w.cb_mois->currentText(), w.cb_annee->currentText()};
  }
  // The main window's copies of the three values, which the dialog shows on opening and replaces
  // only after a successful apply.
  QStringList cache() const {
    return {main->solde_caisse_depart, main->solde_caisse_mois, main->solde_caisse_annee};
  }
  // Reads the first configuration row. An empty list stands for a table without a row, so
  // comparisons against it fail instead of reading an invalid row.
  QStringList stored() {
    Query q = db->exec(QStringLiteral("SELECT * FROM configuration"));
    return q.next() ? QStringList{q.text("solde_caisse_depart"), q.text("solde_caisse_mois"),
                                  q.text("solde_caisse_annee")}
                    : QStringList{};
  }
  void enter(FormSoldeCaisse& w, const char* balance, const char* month, const char* year) {
    retype(w.txt_solde_depart_caisse, QString::fromUtf8(balance));
    choose(w.cb_mois, QString::fromUtf8(month));
    choose(w.cb_annee, QString::fromUtf8(year));
  }

  Form1* main = nullptr;
};

}  // namespace

TEST_F(FormSoldeCaisseTest, WithNothingConfiguredItOpensOnZeroAndTodaysMonthAndYear) {
  start("", "", "");
  FormSoldeCaisse& w = open();
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Configurer le solde de départ de votre caisse"));
  EXPECT_EQ(w.Label1->text(),
            QStringLiteral("Le solde de départ de votre caisse est à indiquer si vous comptez utiliser les "
                           "statistiques et notamment le tableau de bord qui vous permet de suivre l'état de "
                           "votre caisse au fur et à mesure des jours et mois"));
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Indiquez le solde de départ de votre caisse:"));
  EXPECT_EQ(w.Label3->text(), QStringLiteral("Ce solde représente le mois:"));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("de l'année:"));
  EXPECT_EQ(w.btn_appliquer->text(), QStringLiteral("&Appliquer la configuration"));
  EXPECT_EQ(w.btn_fermer->text(), QStringLiteral("&Fermer"));
  EXPECT_EQ(w.lbl_devise->text(), QStringLiteral("EUR"));
  // The first entry is empty and stands for "no month".
  EXPECT_EQ(itemTexts(w.cb_mois),
            (QStringList{"", "Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août",
                         "Septembre", "Octobre", "Novembre", "Décembre"}));
  // An empty entry, then the year before, the current year and the year after.
  EXPECT_EQ(itemTexts(w.cb_annee), (QStringList{"", "2025", "2026", "2027"}));
  // An empty balance is shown as "0,00", and an empty month and year fall back to today's month
  // and year.
  EXPECT_EQ(shown(w), (QStringList{"0,00", "Décembre", "2026"}));

  // Escape is no key of this dialog; "&Fermer" gives the main window back.
  QTest::keyClick(w.txt_solde_depart_caisse, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
  // Processing events lets the window activation settle before the active window is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), main);
}

TEST_F(FormSoldeCaisseTest, AStoredYearOutsideTheListIsAddedLastAndShown) {
  start("1250,00", "03", "2019");
  FormSoldeCaisse& w = open();
  // A stored year missing from the generated list is appended after it, not sorted in.
  EXPECT_EQ(itemTexts(w.cb_annee), (QStringList{"", "2025", "2026", "2027", "2019"}));
  EXPECT_EQ(shown(w), (QStringList{"1250,00", "Mars", "2019"}));
  w.close();  // a close request from the window system acts like "&Fermer"
  EXPECT_TRUE(main->isEnabled());

  // Each opening rebuilds the lists from today and shows the values in force.
  desktop.day = QDate(2019, 6, 1);
  main->solde_caisse_mois = QStringLiteral("3");  // not a code: no month
  // This text must not survive reopening: the balance box is refilled from the main window's copy.
  w.txt_solde_depart_caisse->setText(QStringLiteral("pas appliqué"));
  open();
  // The list is generated again from the new day. The stored year now falls inside it, so no extra
  // entry is appended.
  EXPECT_EQ(itemTexts(w.cb_annee), (QStringList{"", "2018", "2019", "2020"}));
  // "3" matches no two-digit month code, so the month box is left on its empty entry.
  EXPECT_EQ(shown(w), (QStringList{"1250,00", "", "2019"}));
  // Applying while the month is empty is refused.
  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(w.btn_appliquer, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Merci d'indiquer un mois"));
}

TEST_F(FormSoldeCaisseTest, TheChecksRunInOrderAndARefusalWritesNothing) {
  start("10,00", "05", "20a6");  // a stored year that is no number
  FormSoldeCaisse& w = open();
  // A year that is not a number is appended like any other, which is what lets the cases below
  // choose "20a6".
  EXPECT_EQ(itemTexts(w.cb_annee), (QStringList{"", "2025", "2026", "2027", "20a6"}));
  struct Case {
    const char* balance;
    const char* month;
    const char* year;
    const char* message;
  };
  // Each row shows which check fires first when several fail. An empty balance comes before
  // anything else, and a balance that is not digits with a comma comes next, so "1250.50" with its
  // dot is refused. The month is checked before the year, and the year is checked first for
  // presence, then for digits.
  const Case cases[] = {
      {"", "", "", "Merci d'indiquer un solde de départ"},
      {"", "Mars", "2026", "Merci d'indiquer un solde de départ"},
      {"1250.50", "", "", "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {"abc", "Mars", "2026", "Merci d'indiquer un solde valide (chiffres uniquement)"},
      {"1250", "", "", "Merci d'indiquer un mois"},
      {"1250", "", "20a6", "Merci d'indiquer un mois"},
      {"1250", "Mars", "", "Merci d'indiquer une année"},
      {"1250", "Mars", "20a6", "Merci d'indiquer une année valide (chiffres uniquement)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.balance) + "/" + c.month + "/" + c.year);
    // Clearing the record puts this case's box at index 0.
    boxes.shown.clear();
    enter(w, c.balance, c.month, c.year);
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(w.btn_appliquer, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    // A refused apply leaves the input as typed.
    EXPECT_EQ(shown(w), (QStringList{c.balance, QString::fromUtf8(c.month), c.year}));
    // A refusal changes neither the database row nor the main window's copy.
    EXPECT_EQ(stored(), (QStringList{"10,00", "05", "20a6"}));
    EXPECT_EQ(cache(), (QStringList{"10,00", "05", "20a6"}));
  }
}

TEST_F(FormSoldeCaisseTest, ApplyingStoresTheFormattedBalanceThenTheMainWindowsCopy) {
  start("", "", "");
  FormSoldeCaisse& w = open();
  struct Case {
    const char* balance;
    const char* month;
    const char* year;
    QStringList stored;
  };
  // The balance is stored with a comma and two decimals, and the month as its two-digit code. For
  // example, "-150,5" with "Décembre" becomes "-150,50" and "12".
  const Case cases[] = {
      {"1250", "Mars", "2027", {"1250,00", "03", "2027"}},
      {"0", "Janvier", "2025", {"0,00", "01", "2025"}},
      {"-150,5", "Décembre", "2026", {"-150,50", "12", "2026"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    boxes.shown.clear();
    enter(w, c.balance, c.month, c.year);
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(w.btn_appliquer, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Configuration mise à jour."));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Résultat de l'opération"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);
    EXPECT_TRUE(w.isVisible());  // the dialog stays open on the formatted balance
    // The balance box is rewritten with the formatted value, while month and year stay as chosen.
    EXPECT_EQ(shown(w), (QStringList{c.stored[0], QString::fromUtf8(c.month), c.year}));
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(cache(), c.stored);
  }

  // Reopened, the dialog shows the applied values from the main window's copy.
  QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  // Leftover text that reopening must replace with the applied balance.
  w.txt_solde_depart_caisse->setText(QStringLiteral("pas appliqué"));
  open();
  EXPECT_EQ(shown(w), (QStringList{"-150,50", "Décembre", "2026"}));
}

TEST_F(FormSoldeCaisseTest, ARefusedUpdateIsReportedAndTheCacheKeepsItsValues) {
  start("10,00", "05", "2026");
  FormSoldeCaisse& w = open();
  // The trigger rejects every update with a custom SQL state and message, so the dialog's update
  // fails on the server.
  db->exec(
      QStringLiteral("CREATE TRIGGER refuse_configuration BEFORE UPDATE ON configuration FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'configuration verrouillée'"));
  enter(w, "1250", "Mars", "2027");
  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(w.btn_appliquer, Qt::LeftButton);
  // The trigger is dropped right after the click, so the later steps of this test run against an
  // unlocked table.
  db->exec(QStringLiteral("DROP TRIGGER refuse_configuration"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  // The box carries the server's own message text.
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("configuration verrouillée")))
      << boxes.shown[0].text.toStdString();
  // After a failed update the box keeps the input and is not rewritten with the formatted balance.
  EXPECT_EQ(shown(w), (QStringList{"1250", "Mars", "2027"}));  // the input as typed
  EXPECT_EQ(stored(), (QStringList{"10,00", "05", "2026"}));
  EXPECT_EQ(cache(), (QStringList{"10,00", "05", "2026"}));

  // Without a configuration row nothing is stored, and nothing is said to be.
  db->exec(QStringLiteral("DELETE FROM configuration"));
  // The update now matches no row. The dialog reports that instead of announcing success.
  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(w.btn_appliquer, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("La configuration est introuvable dans la base de données."));
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  // The cache is only replaced when a row was updated.
  EXPECT_EQ(cache(), (QStringList{"10,00", "05", "2026"}));
}

TEST_F(FormSoldeCaisseTest, TheKeyboardGoesDownTheEntryToTheButtons) {
  start("", "", "");
  FormSoldeCaisse& w = open();
  // The dialog must be the active window for focusWidget to follow the Tab presses.
  QApplication::setActiveWindow(&w);
  w.txt_solde_depart_caisse->setFocus();
  QList<QWidget*> order{QApplication::focusWidget()};
  // Five Tabs walk balance, month, year, apply and close, then wrap back to the balance box.
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order << QApplication::focusWidget();
  }
  EXPECT_EQ(order, (QList<QWidget*>{w.txt_solde_depart_caisse, w.cb_mois, w.cb_annee, w.btn_appliquer,
                                    w.btn_fermer, w.txt_solde_depart_caisse}));
}
