/*
 * Tests the six settings dialogs opened from the main window's configuration menu entries, driving
 * them through the fixture helpers form, open, type, retype, click, stored and the scripted
 * message boxes. The fixture's dialogs() table gives each dialog's menu action, window, edit boxes
 * in display order and save and close buttons, so most tests loop over the same list. Answers to
 * message boxes are queued with boxes.answer before the action that raises them, and shownBoxes()
 * then returns what appeared and empties boxes.shown. Snapshots from table() taken before and
 * after an action prove that refused or cancelled saves leave every configuration row untouched.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "SettingsFixture.h"
#include "windows/settings/FormCalculatrice.h"
#include "windows/settings/FormConfigDevise.h"
#include "windows/settings/FormConfigEntete.h"
#include "windows/settings/FormConfigLibelle.h"
#include "windows/settings/FormConfigPolitesse.h"
#include "windows/settings/FormConfigTVA.h"

namespace {

// One dialog with its menu entry, its boxes in order and its two buttons.
struct Dialog {
  // The key that dialog() looks up and that the expected maps and case tables use.
  QString name;
  // Triggering this action is how every test opens the dialog.
  QAction* entry;
  SettingsDialog* window;
  // Case tables index into this order, so FormConfigTVA box 3 is txt_tauxtva4 and FormConfigEntete
  // box 0 is the logo path.
  std::vector<QWidget*> boxes;
  // The button that saves without closing: btn_sauvegarder for FormCalculatrice, btn_appliquer for
  // the others.
  QPushButton* save;
  QPushButton* close;
};

// Adds lookup of the dialogs and a snapshot of the configuration table to the settings fixture.
class SettingsDialogsTest : public SettingsTest {
 protected:
  // Every settings dialog of the configuration row, each created (and loaded) once.
  std::vector<Dialog> dialogs() {
    // The Dialog entries hold pointers to widgets of these forms, so an entry is usable only while
    // the forms returned by form<>() live.
    auto& e = form<FormConfigEntete>();
    auto& d = form<FormConfigDevise>();
    auto& t = form<FormConfigTVA>();
    auto& p = form<FormConfigPolitesse>();
    auto& l = form<FormConfigLibelle>();
    auto& c = form<FormCalculatrice>();
    // The loops over dialogs() visit them in this order.
    return {
        {"FormConfigEntete",
         main->menuLogo,
         &e,
         {e.txt_fichier_logo, e.txt_entete1, e.txt_entete2, e.txt_entete3, e.txt_entete4, e.txt_entete5,
          e.txt_encart_devis, e.txt_encart_bdc, e.txt_encart_facture, e.txt_encart_avoir, e.txt_baspage},
         e.btn_appliquer,
         e.btn_fermer},
        {"FormConfigDevise",
         main->menuDevises,
         &d,
         {d.txt_devise, d.txt_devise_details, d.txt_autre_devise, d.txt_taux_conversion},
         d.btn_appliquer,
         d.btn_fermer},
        {"FormConfigTVA",
         main->menuTVA,
         &t,
         {t.txt_tauxtva1, t.txt_tauxtva2, t.txt_tauxtva3, t.txt_tauxtva4},
         t.btn_appliquer,
         t.btn_fermer},
        {"FormConfigPolitesse",
         main->menuConfigFormule,
         &p,
         {p.txt_politesse},
         p.btn_appliquer,
         p.btn_fermer},
        {"FormConfigLibelle",
         main->menuDiversLibelles,
         &l,
         {l.txt_libelle_client, l.txt_libelle_port},
         l.btn_appliquer,
         l.btn_fermer},
        {"FormCalculatrice", main->menuCalculatrice, &c, {c.txt_fichier}, c.btn_sauvegarder, c.btn_fermer},
    };
  }
  // Builds the whole list and searches it by name. An unknown name records a non-fatal failure
  // naming the string and returns a value-initialized Dialog, whose pointers are null and whose
  // boxes are empty.
  Dialog dialog(const QString& name) {
    for (const Dialog& d : dialogs()) {
      if (d.name == name) return d;
    }
    ADD_FAILURE() << name.toStdString();
    return {};
  }

  // Every column of every row of the table, to tell that nothing was written.
  QStringList table() {
    QStringList rows;
    // Ordering by id keeps snapshots comparable row by row, so an added, removed or changed row
    // makes two snapshots differ.
    Query q = db->exec(QStringLiteral("SELECT * FROM configuration ORDER BY id_configuration"));
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.columnCount(); ++i) values << q.value(i).toString();
      rows << values.join(u'|');
    }
    return rows;
  }
};

}  // namespace

// The UPDATE empties logo, so the header dialog falls back to the desktop folder's
// Images/Logo.bmp. The doubled quote in SQL is stored as one apostrophe and shown as "Salutations
// d'usage".
TEST_F(SettingsDialogsTest, EachMenuEntryOpensItsDialogFilledFromTheRowAndClean) {
  db->exec(
      QStringLiteral("UPDATE configuration SET logo = '', texte_baspage = 'Merci. À bientôt', "
                     "calculatrice = 'C:/Outils/calc.exe', politesse = 'Salutations d''usage'"));
  const QString defaultLogo = desktop.folder.path() + QStringLiteral("/Images/Logo.bmp");
  // Maps each dialog name to its window title and the texts of its boxes in order. Decimals come
  // back with a comma, as in "6,55957" and "5,5".
  const std::map<QString, std::pair<QString, QStringList>> expected{
      {"FormConfigEntete",
       {"Configuration en-tête et bas de page",
        {defaultLogo, "Votre Entreprise SARL", "1 rue de la République", "75001 PARIS",
         "Tél. : 01 23 45 67 89", "SIRET : 000 000 000 00000", "DEVIS", "BON DE COMMANDE", "FACTURE", "AVOIR",
         "Merci. À bientôt"}}},
      {"FormConfigDevise",
       {"Configuration des devises et taux de conversion", {"EUR", "Euros", "FRF", "6,55957"}}},
      {"FormConfigTVA", {"Configuration des taux de TVA", {"20", "10", "5,5", "2,1"}}},
      {"FormConfigPolitesse", {"Ma Formule de politesse", {"Salutations d'usage"}}},
      {"FormConfigLibelle", {"Configuration des libellés", {"Client", "Frais de port"}}},
      {"FormCalculatrice", {"Configuration de la calculatrice", {"C:/Outils/calc.exe"}}},
  };
  for (const Dialog& d : dialogs()) {
    SCOPED_TRACE(d.name.toStdString());
    // Text left from an earlier opening is replaced by the stored values.
    for (QWidget* box : d.boxes) type(box, QStringLiteral("reste"));
    d.entry->trigger();
    // The main window is disabled while a settings dialog is shown.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(d.window->isVisible());
    EXPECT_EQ(d.window->windowTitle(), expected.at(d.name).first);
    // Filling the boxes on load must not count as an edit, otherwise closing right away would ask
    // a question.
    EXPECT_EQ(d.window->modifie, 0);
    QStringList texts;
    for (QWidget* box : d.boxes) texts << textOf(box);
    EXPECT_EQ(texts, expected.at(d.name).second);
    EXPECT_EQ(d.save->text(), QStringLiteral("&Sauvegarder les modifications"));
    EXPECT_EQ(d.close->text(), QStringLiteral("&Fermer"));

    click(d.close);
    expectClosed(*d.window);
    // Lets activation pass back to the main window before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);
  }
  // No opening or closing without an edit raised any message box.
  EXPECT_TRUE(boxes.shown.empty());
  // These labels are derived from the loaded values, for example devise EUR, rate 6,55957 and
  // second currency FRF give "1 EUR = 6,55957 FRF".
  EXPECT_EQ(form<FormConfigDevise>().lbl_exemple->text(), QStringLiteral("1 EUR = 6,55957 FRF"));
  EXPECT_EQ(form<FormConfigEntete>().lbl_entete3->text(), QStringLiteral("75001 PARIS"));
}

// Checks, box by box, whether an edit marks the dialog modified, whether Escape closes it and
// whether Enter saves. Only the politesse box saves on Enter, and only the calculator path ignores
// Escape.
TEST_F(SettingsDialogsTest, OnlyTheEditsThatCountAskBeforeClosingAndOnlySomeBoxesHandleKeys) {
  struct Case {
    const char* dialog;
    int box;
    bool counts;        // the edit marks the dialog modified
    bool escapeCloses;  // Escape in the box closes the dialog
    bool enterSaves;    // Enter in the box saves
  } cases[] = {
      {"FormConfigEntete", 0, false, true, false},  // the logo path typed by hand
      {"FormConfigEntete", 1, true, true, false},    {"FormConfigEntete", 2, true, true, false},
      {"FormConfigEntete", 3, true, true, false},    {"FormConfigEntete", 4, true, true, false},
      {"FormConfigEntete", 5, true, true, false},    {"FormConfigEntete", 6, false, true, false},
      {"FormConfigEntete", 7, false, true, false},   {"FormConfigEntete", 8, false, true, false},
      {"FormConfigEntete", 9, false, true, false},   {"FormConfigEntete", 10, false, true, false},
      {"FormConfigDevise", 0, true, true, false},    {"FormConfigDevise", 1, false, true, false},
      {"FormConfigDevise", 2, true, true, false},    {"FormConfigDevise", 3, true, true, false},
      {"FormConfigTVA", 0, false, true, false},      {"FormConfigTVA", 1, false, true, false},
      {"FormConfigTVA", 2, false, true, false},      {"FormConfigTVA", 3, false, true, false},
      {"FormConfigPolitesse", 0, false, true, true}, {"FormConfigLibelle", 0, true, true, false},
      {"FormConfigLibelle", 1, true, true, false},   {"FormCalculatrice", 0, false, false, false},
  };
  // One snapshot serves all cases. The Enter save in the politesse case happens before any edit,
  // so it rewrites the stored values unchanged and the table still matches.
  const QStringList before = table();
  for (const Case& c : cases) {
    const Dialog d = dialog(QString::fromLatin1(c.dialog));
    QWidget* box = d.boxes.at(c.box);
    SCOPED_TRACE(d.name.toStdString() + " box " + std::to_string(c.box));
    d.entry->trigger();
    const QString shown = textOf(box);

    // The Ok answer is queued only when Enter is expected to raise the saved message.
    if (c.enterSaves) boxes.answer(MsgResult::Ok);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(shownBoxes(), c.enterSaves ? QStringList{kSaved} : QStringList{});
    EXPECT_TRUE(d.window->isVisible());

    // One typed character is enough to test whether this box counts as an edit.
    type(box, QStringLiteral("1"));
    EXPECT_EQ(d.window->modifie, c.counts ? 1 : 0);
    // No to the closing question discards the edit. It is queued only when the question is
    // expected.
    if (c.counts) boxes.answer(MsgResult::No);
    QTest::keyClick(box, Qt::Key_Escape);
    // Where Escape does not close, the close button does. That edit does not count, so no question
    // is raised.
    if (!c.escapeCloses) {
      EXPECT_TRUE(d.window->isVisible());
      click(d.close);
    }
    EXPECT_EQ(shownBoxes(), c.counts ? QStringList{kQuestion} : QStringList{});
    expectClosed(*d.window);
    // Neither the discarded edits nor the uncounted ones reached the table.
    EXPECT_EQ(table(), before);

    // The next opening shows the stored value again, clean.
    d.entry->trigger();
    // Reopening reloads the stored value, dropping the typed "1", and clears the flag.
    EXPECT_EQ(textOf(box), shown);
    EXPECT_EQ(d.window->modifie, 0);
    click(d.close);
  }
}

// Yes at the question saves every box, not only the edited one, and updates the main window's
// copies. Two answers are queued for the question and then the saved message.
TEST_F(SettingsDialogsTest, YesAtClosingSavesEveryBoxOfTheDialog) {
  FormConfigLibelle& w = open<FormConfigLibelle>(&Form1::menuDiversLibelles);
  retype(w.txt_libelle_port, QStringLiteral("Livraison"));
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  click(w.btn_fermer);
  EXPECT_EQ(shownBoxes(), (QStringList{kQuestion, kSaved}));
  expectClosed(w);
  EXPECT_EQ(stored("libelle_port"), QStringLiteral("Livraison"));
  EXPECT_EQ(stored("libelle_client"), QStringLiteral("Client"));
  EXPECT_EQ(main->libelle_port, QStringLiteral("Livraison"));
  EXPECT_EQ(main->libelle_client, QStringLiteral("Client"));

  // The window system's close request acts as "&Fermer".
  main->menuDiversLibelles->trigger();
  retype(w.txt_libelle_client, QStringLiteral("Destinataire"));
  boxes.answer(MsgResult::No);
  // close() stands for the window system's request and takes the same question path as the button.
  w.close();
  EXPECT_EQ(shownBoxes(), QStringList{kQuestion});
  expectClosed(w);
  EXPECT_EQ(stored("libelle_client"), QStringLiteral("Client"));
}

// The first opening fills the boxes with "20". Renaming the table makes the next load fail, and
// the rename back inside the block restores the table for later tests.
TEST_F(SettingsDialogsTest, ARowThatCannotBeReadIsReportedAndTheBoxesKeepTheirTexts) {
  FormConfigTVA& w = open<FormConfigTVA>(&Form1::menuTVA);
  click(w.btn_fermer);
  {
    db->exec(QStringLiteral("RENAME TABLE configuration TO configuration_hidden"));
    boxes.answer(MsgResult::Ok);
    main->menuTVA->trigger();
    db->exec(QStringLiteral("RENAME TABLE configuration_hidden TO configuration"));
  }
  // Exactly one error box, whose text names the table.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("configuration")))
      << boxes.shown[0].text.toStdString();
  // After the failed read, the dialog stays open with the texts from the earlier opening, and
  // modifie is still 0.
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.txt_tauxtva1->text(), QStringLiteral("20"));
  EXPECT_EQ(w.modifie, 0);
}

// Yes at closing runs the same check as saving. The non-numeric rate is refused, yet the dialog
// closes and nothing is written, not even the valid currency.
TEST_F(SettingsDialogsTest, YesAtClosingWithARefusedCheckClosesAndWritesNothing) {
  const QStringList before = table();
  FormConfigDevise& w = open<FormConfigDevise>(&Form1::menuDevises);
  retype(w.txt_devise, QStringLiteral("USD"));
  retype(w.txt_taux_conversion, QStringLiteral("six"));
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  QTest::keyClick(w.txt_taux_conversion, Qt::Key_Escape);
  EXPECT_EQ(
      shownBoxes(),
      (QStringList{
          kQuestion,
          "[Erreur bloquante] Merci de saisir une valeur numérique dans le champ 'taux de conversion'"}));
  // shownBoxes() emptied boxes.shown, which proves both queued answers were used.
  EXPECT_EQ(boxes.shown.size(), 0u);
  expectClosed(w);
  EXPECT_EQ(table(), before);
  EXPECT_EQ(main->devise, QStringLiteral("EUR"));
  // The main window keeps its values from the stored row.
  EXPECT_DOUBLE_EQ(main->taux_conversion, 6.55957);

  // Reopening shows the stored currency and rate, not "USD" and "six".
  main->menuDevises->trigger();
  EXPECT_EQ(w.txt_devise->text(), QStringLiteral("EUR"));
  EXPECT_EQ(w.txt_taux_conversion->text(), QStringLiteral("6,55957"));
}

// An empty rate is refused on the save button with an exclamation box. The dialog stays open and
// modifie stays 1 from the retype, so a later close still asks.
TEST_F(SettingsDialogsTest, ARefusedCheckKeepsTheDialogOpenMarkedAsItWas) {
  FormConfigDevise& w = open<FormConfigDevise>(&Form1::menuDevises);
  retype(w.txt_taux_conversion, QString());
  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(
      shownBoxes(),
      QStringList{
          "[Erreur bloquante] Merci de saisir une valeur numérique dans le champ 'taux de conversion'"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.modifie, 1);
  EXPECT_EQ(stored("taux_conversion"), QStringLiteral("6,55957"));
}

// Covers one box per dialog whose text can hold "ř". The refusal must name that box's label and
// keep both the dialog and the typed text.
TEST_F(SettingsDialogsTest, ACharacterABackupCannotHoldIsRefusedNamingItsBoxAndTheDialogStays) {
  const QStringList before = table();
  auto& e = form<FormConfigEntete>();
  auto& d = form<FormConfigDevise>();
  auto& l = form<FormConfigLibelle>();
  auto& c = form<FormCalculatrice>();
  const struct {
    QString dialog;
    QWidget* box;
    const char* field;
  } cases[] = {
      {"FormConfigEntete", e.txt_entete2, "En-tête, ligne 2"},
      {"FormConfigEntete", e.txt_baspage, "Texte à afficher en bas de page (vue impression uniquement)"},
      {"FormConfigDevise", d.txt_autre_devise, "Devise secondaire"},
      {"FormConfigPolitesse", form<FormConfigPolitesse>().txt_politesse, "Ma Formule de politesse"},
      {"FormConfigLibelle", l.txt_libelle_client, "Configuration du libellé \"Client\""},
      {"FormCalculatrice", c.txt_fichier, "Chemin d'accès à la calculatrice"},
  };
  // Builds the expected refusal for a field label. fromUtf8 is used because the labels contain
  // accented characters.
  auto refusal = [](const char* field) {
    return QStringLiteral(
               "[Erreur bloquante] Le caractère « ř » du champ « %1 » ne peut pas être enregistré : "
               "une sauvegarde de la base ne pourrait pas le contenir.\n\nRemplacez-le par un "
               "autre caractère, puis recommencez.")
        .arg(QString::fromUtf8(field));
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.field);
    const Dialog dlg = dialog(k.dialog);
    dlg.entry->trigger();
    // The click focuses the box first. The text is captured after typing, so the comparison does
    // not depend on where the characters landed.
    QTest::mouseClick(k.box, Qt::LeftButton);
    type(k.box, QStringLiteral(" Dvořák"));
    const QString typed = textOf(k.box);
    ASSERT_TRUE(dlg.save->isVisible() && dlg.save->isEnabled());
    boxes.answer(MsgResult::Ok);
    click(dlg.save);
    EXPECT_EQ(shownBoxes(), QStringList{refusal(k.field)});
    EXPECT_TRUE(dlg.window->isVisible());
    EXPECT_EQ(textOf(k.box), typed);
    EXPECT_EQ(table(), before);
    // The dialog is still open after the refusal, so the test hides it and re-enables the main
    // window itself instead of closing through a question.
    dlg.window->hide();
    main->setEnabled(true);
  }

  // Yes at closing: the refusal keeps the dialog open with what was typed.
  const QString port = main->libelle_port;
  main->menuDiversLibelles->trigger();
  type(l.txt_libelle_port, QStringLiteral("Dvořák"));
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  click(l.btn_fermer);
  // The question comes first, then the refusal naming the port label; the Ok answers the refusal.
  EXPECT_EQ(shownBoxes(), (QStringList{kQuestion, refusal("Configuration du libellé \"Port\"")}));
  EXPECT_TRUE(l.isVisible());
  EXPECT_TRUE(l.txt_libelle_port->text().endsWith(QStringLiteral("Dvořák")));
  EXPECT_EQ(table(), before);
  EXPECT_EQ(main->libelle_port, port);
}

TEST_F(SettingsDialogsTest, ATextIsCheckedAsItsColumnWillHoldItInABackup) {
  // Every value of the configuration's line is followed by a separator; the page bottom is stored
  // on one line, each line break a blank.
  auto& e = form<FormConfigEntete>();
  // The first two typed texts are refused and nothing is stored. The third is accepted and stored
  // with its line break turned into a blank: "Merci #\n#; a bientot" becomes "Merci # #; a
  // bientot".
  auto& l = form<FormConfigLibelle>();
  const struct {
    const char* dialog;
    QWidget* box;
    const char* typed;
    const char* column;
    const char* stored;  // nullptr: refused, nothing stored
  } cases[] = {
      {"FormConfigEntete", e.txt_baspage, "Merci#;", "texte_baspage", nullptr},
      {"FormConfigLibelle", l.txt_libelle_port, "Port #;# livraison", "libelle_port", nullptr},
      {"FormConfigEntete", e.txt_baspage, "Merci #\n#; a bientot", "texte_baspage", "Merci # #; a bientot"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    const Dialog dlg = dialog(QString::fromUtf8(k.dialog));
    dlg.entry->trigger();
    retype(k.box, QString::fromUtf8(k.typed));
    // Taken per case, after the retype, because an accepted case writes to the table.
    const QStringList before = table();
    ASSERT_TRUE(dlg.save->isVisible() && dlg.save->isEnabled());
    boxes.answer(MsgResult::Ok);
    click(dlg.save);
    const QStringList shown = shownBoxes();
    // Whether refused or saved, exactly one box appears.
    ASSERT_EQ(shown.size(), 1);
    if (!k.stored) {
      EXPECT_TRUE(shown[0].startsWith(QStringLiteral("[Erreur bloquante] Le champ « "))) << shown[0].toStdString();
      EXPECT_EQ(table(), before);
      EXPECT_TRUE(dlg.window->isVisible());
    } else {
      EXPECT_EQ(shown, QStringList{kSaved});
      EXPECT_EQ(stored(k.column), QString::fromUtf8(k.stored));
      expectBackupWrites();
    }
    dlg.window->hide();
    main->setEnabled(true);
  }
}

// Texts of 300 characters and a 70-digit rate make the database refuse the statement. The flag
// column records the expected modifie, which stays 0 for the TVA rate because rate edits do not
// count.
TEST_F(SettingsDialogsTest, AStatementTheDatabaseRefusesIsReportedWithTheInputKept) {
  const QString tooLong(300, u'x');
  const QString longRate(70, u'1');
  struct Case {
    const char* dialog;
    int box;
    QString typed;
    int flag;  // the flag after the refused save: an edit of a rate does not count
  } cases[] = {
      {"FormConfigEntete", 1, tooLong, 1},
      {"FormConfigDevise", 0, tooLong, 1},
      {"FormConfigTVA", 3, longRate, 0},
      {"FormConfigLibelle", 0, tooLong, 1},
  };
  const QStringList before = table();
  for (const Case& c : cases) {
    const Dialog d = dialog(QString::fromLatin1(c.dialog));
    SCOPED_TRACE(d.name.toStdString());
    QWidget* box = d.boxes.at(c.box);
    d.entry->trigger();
    retype(box, c.typed);
    boxes.answer(MsgResult::Ok);
    click(d.save);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        QStringLiteral("L'opération a été refusée par la base de données :\n\n")));
    // Longer than the fixed prefix, so the database's own message follows it.
    EXPECT_GT(boxes.shown[0].text.size(), 60);
    boxes.shown.clear();
    EXPECT_TRUE(d.window->isVisible());
    EXPECT_EQ(textOf(box), c.typed);
    EXPECT_EQ(d.window->modifie, c.flag);
    // The refused statement left the table unchanged, and the typed text stays in the box.
    EXPECT_EQ(table(), before);

    // With the flag set, closing asks first. Yes re-runs the refused save, which gives two boxes,
    // and then No discards the edit so the dialog can close.
    if (c.flag == 1) {
      // Yes at closing meets the same refusal: the dialog stays open with what was typed.
      boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
      click(d.close);
      EXPECT_EQ(boxes.shown.size(), 2u);
      boxes.shown.clear();
      EXPECT_TRUE(d.window->isVisible());
      EXPECT_EQ(textOf(box), c.typed);
      boxes.answer(MsgResult::No);
      click(d.close);
      boxes.shown.clear();
    } else {
      // With the flag clear, closing asks nothing.
      click(d.close);
    }
    expectClosed(*d.window);
  }
  // The main window's copies kept their values.
  EXPECT_EQ(main->ligne1_entete, QStringLiteral("Votre Entreprise SARL"));
  EXPECT_EQ(main->devise, QStringLiteral("EUR"));
  EXPECT_DOUBLE_EQ(main->TauxTVA4, 2.1);
  EXPECT_EQ(main->libelle_port, QStringLiteral("Frais de port"));
  EXPECT_EQ(main->libelle_client, QStringLiteral("Client"));
}

// With no row, opening fills every box with empty text. Saving then updates zero rows and must
// report the row as missing instead of saved, leave the main window's value alone and insert
// nothing.
TEST_F(SettingsDialogsTest, ASaveWithNoRowToUpdateIsNotReportedAsDone) {
  db->exec(QStringLiteral("DELETE FROM configuration"));
  FormCalculatrice& w = open<FormCalculatrice>(&Form1::menuCalculatrice);
  EXPECT_EQ(w.txt_fichier->text(), QString());  // no row: every value empty
  const QString before = main->calculatrice;
  type(w.txt_fichier, QStringLiteral("/usr/bin/galculator"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_sauvegarder);
  EXPECT_EQ(shownBoxes(),
            QStringList{"[Erreur bloquante] La configuration est introuvable dans la base de données : "
                        "les modifications n'ont pas été enregistrées."});
  EXPECT_EQ(main->calculatrice, before);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM configuration")), QStringLiteral("0"));
}

// Row 2 is read last, so its rates fill the boxes, but saving writes to row 1. Row 1 therefore
// ends up holding 7 8 9 10.
TEST_F(SettingsDialogsTest, SeveralRowsShowTheLastReadAndTheSaveGoesToRowOne) {
  db->exec(
      QStringLiteral("INSERT INTO configuration (id_configuration, TauxTVA1, TauxTVA2, TauxTVA3, TauxTVA4) "
                     "VALUES (2, '7', '8', '9', '10')"));
  FormConfigTVA& w = open<FormConfigTVA>(&Form1::menuTVA);
  EXPECT_EQ(w.txt_tauxtva1->text(), QStringLiteral("7"));
  boxes.answer(MsgResult::Ok).answer(MsgResult::Ok);
  click(w.btn_appliquer);
  // Saving does not depend on modifie: each click writes and shows the saved message.
  click(w.btn_appliquer);  // twice without an edit: written and said both times
  EXPECT_EQ(shownBoxes(), (QStringList{kSaved, kSaved}));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT CONCAT_WS(' ', TauxTVA1, TauxTVA2, TauxTVA3, TauxTVA4) "
                                      "FROM configuration WHERE id_configuration = 1")),
            QStringLiteral("7 8 9 10"));
  EXPECT_DOUBLE_EQ(main->TauxTVA4, 10);
}

// Checks that every box of every dialog takes the keyboard focus when clicked.
TEST_F(SettingsDialogsTest, AClickInABoxGivesItTheKeyboard) {
  for (const Dialog& d : dialogs()) {
    SCOPED_TRACE(d.name.toStdString());
    d.entry->trigger();
    for (QWidget* box : d.boxes) {
      ASSERT_TRUE(box->isVisible() && box->isEnabled());
      // Moving the focus away first proves that the click itself gives the focus to the box.
      d.close->setFocus();
      // Through the window, as the screen delivers a click: to whatever is shown at that point.
      QTest::mouseClick(d.window->windowHandle(), Qt::LeftButton, {}, box->mapTo(d.window, QPoint(5, box->height() / 2)));
      EXPECT_EQ(d.window->focusWidget(), box) << textOf(box).toStdString();
    }
    click(d.close);
  }
}

// Two kinds of read failure, a hidden table and a stopped server, are tried on every dialog. Each
// opening during the failure must show a single unreadable message, disable saving and write
// nothing. After the failure ends, a fresh opening must enable saving again without raising any
// box.
TEST_F(SettingsDialogsTest, ARowThatCannotBeReadIsSaidOnceAndNothingIsSavedUntilItIsRead) {
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  const QStringList before = table();
  for (const ReadFailure& failure :
       {ReadFailure::hiddenTable(db, "configuration"), ReadFailure::serverStopped(db)}) {
    for (const Dialog& d : dialogs()) {
      SCOPED_TRACE(failure.name + " " + d.name.toStdString());
      // Drains any boxes left over from the previous iteration.
      shownBoxes();
      failure.start();
      boxes.answer(MsgResult::Ok);
      d.entry->trigger();
      // An edit typed meanwhile is neither saved by the button, which is disabled, nor offered at closing.
      d.boxes.back()->setFocus();
      type(d.boxes.back(), QStringLiteral("7"));
      EXPECT_TRUE(d.save->isVisible());
      EXPECT_FALSE(d.save->isEnabled());
      // Clicking the disabled button does nothing, and closing raises no question about the edit.
      click(d.save);
      click(d.close);
      failure.end();
      ASSERT_NO_FATAL_FAILURE(
          expectOneUnreadable(boxes, QStringLiteral("La configuration n'a pas pu être lue"), failure.says));
      boxes.shown.clear();
      expectClosed(*d.window);
      EXPECT_EQ(table(), before);

      // Read again, the dialog saves again.
      d.entry->trigger();
      // A successful read enables saving again.
      EXPECT_TRUE(d.save->isEnabled());
      click(d.close);
      EXPECT_TRUE(shownBoxes().isEmpty());
    }
  }
}
