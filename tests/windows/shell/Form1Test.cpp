/*
 * Drives the main window Form1 through its start, its toolbar and menus, and its handling of
 * database failures. Each test builds the window through form<T>() and then reads its public
 * fields and widgets. Message boxes are answered ahead of time with boxes.answer, and afterwards
 * boxes.shown is checked for their title, text and style. Started programs, opened links and quits
 * are checked through the lists and counters that desktop keeps. Tests that loop over cases call
 * TearDown and SetUp, or closeProgram, between cases so each case meets a newly started window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/settings/FormConnexion.h"
#include "windows/settings/FormVersion.h"
#include "windows/shell/Form1.h"

namespace {

// Collects the header text of each column in column order, so the whole header can be compared in
// one expectation.
QStringList headerTitles(QTreeWidget* list) {
  QStringList titles;
  for (int i = 0; i < list->columnCount(); ++i) titles << list->headerItem()->text(i);
  return titles;
}

class Form1Test : public AppTest {};

}  // namespace

TEST_F(Form1Test, StartsConnectedWithTheConfigurationCached) {
  // Empties the second rate, the calculator and the logo so the test sees what Form1 falls back
  // on. The comma decimal '19,6' is expected to read as 19.6 and the empty rate as 0, while the
  // third rate keeps its stored 5.5.
  db->exec(QStringLiteral("UPDATE configuration SET TauxTVA1 = '19,6', TauxTVA2 = '', calculatrice = '', logo = ''"));
  Form1& f = form<Form1>();
  // A normal start shows no message box at all.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(f.cnx.isOpen());
  EXPECT_EQ(f.selectref_affiche, 1);
  EXPECT_EQ(f.ordre_tri, 1);
  EXPECT_DOUBLE_EQ(f.TauxTVA1, 19.6);
  EXPECT_DOUBLE_EQ(f.TauxTVA2, 0);
  EXPECT_DOUBLE_EQ(f.TauxTVA3, 5.5);
  EXPECT_DOUBLE_EQ(f.taux_conversion, 6.55957);
  EXPECT_EQ(f.devise, QStringLiteral("EUR"));
  EXPECT_EQ(f.libelle_port, QStringLiteral("Frais de port"));
  EXPECT_EQ(f.calculatrice, QStringLiteral(BREVIX_DEFAULT_CALCULATOR));
  // An empty logo falls back to Images/Logo.bmp under desktop.folder.
  EXPECT_EQ(f.logo, desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
  EXPECT_EQ(f.cnx_base, db->name());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Brevix - Votre Gestion de devis, bons de commande et factures"));
  EXPECT_EQ(headerTitles(f.List),
            (QStringList{"Numéro", "Type", "Catégorie", "Client", "Date", "Bases HT", "Remise", "TVA", "Port",
                         "Total TTC", "Acompte", "Versement", "Reste à payer"}));
  // Column 4, the date, is centred; column 12, the balance due, is right-aligned.
  EXPECT_EQ(f.List->headerItem()->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(f.List->headerItem()->textAlignment(12) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // The row limit starts at 200, and delete stays disabled until a deletable row is selected.
  EXPECT_EQ(f.txt_limite->text(), QStringLiteral("200"));
  EXPECT_FALSE(f.btn_supprimer->isEnabled());
}

TEST_F(Form1Test, ToolbarAndMenusCarryEveryEntry) {
  Form1& f = form<Form1>();
  const QList<QAction*> buttons = f.Toolbar1->actions();
  // Sixteen entries, separators included, so the indexes below are positions in the toolbar.
  ASSERT_EQ(buttons.size(), 16);
  // Separator positions are counted from 1, as Toolbar1_ButtonClick counts them, hence the i - 1.
  for (int i : {5, 7, 9, 12, 14, 16}) EXPECT_TRUE(buttons[i - 1]->isSeparator()) << i;
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("Créer un &devis"));
  // The trailing spaces in the descriptions are part of the expected text.
  EXPECT_EQ(buttons[0]->property("description").toString(), QStringLiteral("Créer un devis  "));
  EXPECT_EQ(buttons[5]->property("description").toString(), QStringLiteral("Rechercher    "));
  EXPECT_EQ(buttons[10]->text(), QStringLiteral("M&es références"));
  EXPECT_EQ(buttons[14]->toolTip(), QStringLiteral("Cliquez-ici pour quitter"));

  QStringList menus;
  // Each menu becomes one line of the form "title: entry, entry", so a missing, extra or reordered
  // entry fails the single comparison below.
  for (QAction* m : f.menuBar()->actions()) {
    QStringList entries;
    for (QAction* e : m->menu()->actions()) entries << e->text();
    menus << m->text() + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
  }
  EXPECT_EQ(menus, (QStringList{
                       "&Fichier: &Sauvegarde de la base, &Restauration de la base, &Imprimer, &Quitter",
                       "&Configuration: &En-tête et bas de page, &Divers Libellés, &Devises et taux de conversion, "
                       "&Taux TVA, &Mode de paiement, &Catégories des factures, &Formule de politesse, "
                       "&Calculatrice, &Connexion à la base de donnée, &Solde caisse de départ",
                       "&Fonctions avancées: &Extraction des versements, &Publipostage, &Sorties d'espèces",
                       "&Aide: Documentation, Version du logiciel, Visiter le site Brevix"}));
}

TEST_F(Form1Test, FailedConnectionsShowTheConnectionWindow) {
  // Each settings copy differs from the working one in a single field, so every case fails for one
  // reason only.
  const ConnectionSettings good = db->settings();
  ConnectionSettings wrongPassword = good;
  wrongPassword.password = QStringLiteral("not-the-password");
  ConnectionSettings stoppedServer = good;
  stoppedServer.port = QStringLiteral("1");  // nothing listens there
  SilentServer otherProgram;
  ConnectionSettings wrongServer = good;
  wrongServer.port = otherProgram.port();  // takes the connection, never answers

  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {
      {"missing file", [&] { QFile::remove(ConfigFile::path()); }},
      {"four fields", [&] { writeRawConfig("127.0.0.1|3306|brevix|user\r\n"); }},
      {"wrong password", [&] { writeConfig(wrongPassword); }},
      {"stopped server", [&] { writeConfig(stoppedServer); }},
      {"another program on the port", [&] { writeConfig(wrongServer); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // The previous case ended with TearDown and SetUp, so only this case's boxes are counted, and
    // one Ok is queued for the failure message.
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    Form1& f = form<Form1>();
    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageRequest& box = boxes.shown[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Echec de connexion à la base\n\n"))) << box.text.toStdString();
    // The fixed prefix is 30 characters long, so a length above 32 shows that the driver's own
    // detail follows it.
    EXPECT_GT(box.text.size(), 32);
    // Neither the wrong password nor the right one may appear in the message.
    EXPECT_FALSE(box.text.contains(QStringLiteral("not-the-password")));
    EXPECT_FALSE(box.text.contains(good.password));
    // The driver's messages, one a line.
    for (const QString& line : box.text.split(u'\n')) {
      // indexOf returns -1 when the text is absent, so a result of at most 0 means the driver's
      // prefix appears only at the start of a line.
      EXPECT_LE(line.indexOf(QStringLiteral("QODBC:")), 0) << box.text.toStdString();
    }
    EXPECT_EQ(box.title, QStringLiteral("Résultat de l'opération"));
    EXPECT_EQ(box.style, MsgStyle::Critical);
    // On failure the main window stays hidden with nothing from the configuration cached, yet its
    // list already has its 13 columns, and the connection window is shown in its place.
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.cnx.isOpen());
    EXPECT_TRUE(f.devise.isEmpty());
    EXPECT_DOUBLE_EQ(f.TauxTVA1, 0);
    EXPECT_TRUE(f.calculatrice.isEmpty());
    EXPECT_EQ(f.List->columnCount(), 13);
    EXPECT_TRUE(form<FormConnexion>().isVisible());

    // Closing the connection window is what brings the main window up.
    form<FormConnexion>().btn_fermer_Click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isEnabled());
    // The main window then opens as at a normal start: maximized and laid out for that size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(f.isMaximized());
    EXPECT_EQ(f.frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    // The list takes 90% of the window width, the share MainLayout uses; 2 pixels allow for
    // rounding.
    EXPECT_NEAR(f.List->width(), 0.9 * f.frameGeometry().width(), 2);
    // Resets the program so the next case starts from the working configuration.
    TearDown();
    SetUp();
  }
}

TEST_F(Form1Test, WarnsOfASmallScreenAndCarriesOn) {
  struct Case {
    QSize screen;
    bool warns;
  } cases[] = {{{1024, 768}, false}, {{1024, 600}, true}, {{800, 768}, true}};
  for (const Case& c : cases) {
    desktop.screen = c.screen;
    boxes.shown.clear();
    // An answer is queued only when a box is expected, so an unexpected box still shows up in the
    // count below.
    if (c.warns) boxes.answer(MsgResult::Ok);
    Form1& f = form<Form1>();
    ASSERT_EQ(boxes.shown.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
      EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
      EXPECT_EQ(boxes.shown[0].text,
                QStringLiteral("Attention !\nVotre résolution d'écran est inférieure au minimum  requis par le "
                               "logiciel Brevix\nMerci de passer votre résolution d'écran en 1024x768 minimum"));
    }
    // The warning never stops the start: the connection is open in every case.
    EXPECT_TRUE(f.cnx.isOpen());
    TearDown();
    SetUp();
  }
}

TEST_F(Form1Test, CalculatorStartsOnlyAnExistingProgram) {
  Form1& f = form<Form1>();
  f.calculatrice = QStringLiteral("/bin/true");
  // Button 13 is the calculator.
  f.Toolbar1_ButtonClick(13);
  // A path that does not exist must not be started, whatever characters it holds.
  f.calculatrice = desktop.folder.path() + QStringLiteral("/no-such-calculator; rm -rf /");
  f.Toolbar1_ButtonClick(13);
  // Clicking a separator's position does nothing.
  f.Toolbar1_ButtonClick(5);  // a separator
  // Only the existing program was started, and none of the clicks quit.
  ASSERT_EQ(desktop.started.size(), 1u);
  EXPECT_EQ(desktop.started[0], QStringLiteral("/bin/true"));
  EXPECT_EQ(desktop.quits, 0);
}

TEST_F(Form1Test, HelpMenuShowsTheNoticeOpensTheDocumentationAndTheSite) {
  Form1& f = form<Form1>();
  boxes.answer(MsgResult::Ok);
  // The notice is shown before each attempt to open the documentation.
  f.menuDocumentation->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Adobe acrobat Reader doit être installé pour voir la documentation"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Information"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);
  EXPECT_TRUE(desktop.opened.empty());  // no DOCUMENTATION.pdf in this folder

  QFile pdf(desktop.folder.path() + QStringLiteral("/DOCUMENTATION.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.close();
  // The notice comes again, so it needs a second answer.
  boxes.answer(MsgResult::Ok);
  f.menuDocumentation->trigger();
  f.menuVisiter->trigger();
  ASSERT_EQ(desktop.opened.size(), 2u);
  EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(pdf.fileName()));
  EXPECT_EQ(desktop.opened[1], QUrl(QStringLiteral(BREVIX_WEB_ADDRESS)));

  f.menuVersion->trigger();
  // The version window disables the main window while it is open.
  EXPECT_FALSE(f.isEnabled());
  FormVersion& about = form<FormVersion>();
  EXPECT_TRUE(about.isVisible());
  EXPECT_EQ(about.windowTitle(), QStringLiteral("Version du logiciel installé"));
  EXPECT_EQ(about.Label1->text(), QStringLiteral("04/07/2005 - Version 1.0"));
  about.btn_fermer_Click();
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(about.isVisible());
  about.close();  // the window system's close acts like its own button
  EXPECT_TRUE(f.isEnabled());
}

TEST_F(Form1Test, QuittingUnloadsEveryWindow) {
  Form1& f = form<Form1>();
  // Quitting while the version window is still open must unload it as well as Form1, and must quit
  // exactly once.
  f.menuVersion->trigger();
  f.menuQuitter->trigger();
  EXPECT_EQ(desktop.quits, 1);
  EXPECT_FALSE(Forms::isLoaded<Form1>());
  EXPECT_FALSE(Forms::isLoaded<FormVersion>());
}

TEST_F(Form1Test, ARefreshAfterTheConnectionWasEndedListsTheRows) {
  // Two quotes numbered 1 and 2, so the status bar has a count to show.
  for (int id : {1, 2}) {
    db->exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                            "date_creation, date_echeance, contenu, port, acompte) "
                            "VALUES (?, ?, 'Devis', 0, 'Client;;;;;;;;', '2026-11-03', '2026-11-03', '', '0', '0')"),
             {id, id});
  }
  Form1& f = form<Form1>();
  QTest::mouseClick(f.btn_rafraichir, Qt::LeftButton);
  EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("2 élément(s)"));
  // Ends the shared server connection behind the window's back; the next refresh is expected to
  // list both rows again without any message.
  TestDatabase::killShared();
  QTest::mouseClick(f.btn_rafraichir, Qt::LeftButton);
  EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("2 élément(s)"));
  EXPECT_EQ(f.List->topLevelItemCount(), 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Form1Test, WindowsOpenedWhileTheDatabaseIsUnreachableSaySoOnce) {
  // The window connects with an account the test can lock, so after the lock and the killed
  // connection the windows cannot reach the database.
  writeConfig(db->lockableAccount());
  Form1& f = form<Form1>();
  db->lockAccount(true);
  TestDatabase::killShared();
  // The client file and the catalogue fill themselves when first met, then are refreshed.
  for (int button : {10, 11}) {
    SCOPED_TRACE(button);
    // Opening a window from the toolbar disables the main one, so it is enabled again before each
    // click.
    f.setEnabled(true);
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    // Button 10 opens the client file and button 11 the catalogue.
    f.Toolbar1_ButtonClick(button);
    // Exactly one box per window, however many reads inside it fail.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("\n\nLa base de données est injoignable.\n")))
        << boxes.shown[0].text.toStdString();
  }
}

TEST_F(Form1Test, WhatTheStartCannotReadIsSaidOnce) {
  // When both tables are hidden, only the configuration failure is reported: it is read first, and
  // one failure is all the start reports.
  struct Case {
    const char* name;
    QStringList tables;
    const char* what;
    const char* says;
  } cases[] = {
      {"configuration unreadable", {"configuration"}, "La configuration n'a pas pu être lue",
       "configuration' doesn't exist"},
      {"register unreadable", {"facture"}, "La liste des pièces commerciales n'a pas pu être lue",
       "facture' doesn't exist"},
      {"both unreadable", {"configuration", "facture"}, "La configuration n'a pas pu être lue",
       "configuration' doesn't exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case meets a program just started.
    closeProgram();
    boxes.shown.clear();
    // The tables are hidden only while Form1 is built, and are restored before the expectations
    // run.
    for (const QString& t : c.tables) ReadFailure::hiddenTable(db, t).start();
    boxes.answer(MsgResult::Ok);
    Form1& f = form<Form1>();
    for (const QString& t : c.tables) ReadFailure::hiddenTable(db, t).end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), QString::fromUtf8(c.says)));
    // A failed read is not a failed connection, so the connection stays open.
    EXPECT_TRUE(f.cnx.isOpen());
  }
}
