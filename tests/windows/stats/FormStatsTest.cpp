/*
 * Drives the statistics window the way a user does: each test seeds categories, documents,
 * payments and deposits through StatsRows, opens the window from the main window's toolbar, then
 * clicks its tabs and buttons with real mouse and key events. Results are read from several
 * places: the dashboard page written to result.html in the html folder, the text browser showing
 * it, the chart calls captured by ChartRecorder, the image label, and the message boxes the
 * fixture answers. The window that form<FormStats>() returns is the same one on each opening.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <functional>

#include "AppFixture.h"
#include "ChartRecorder.h"
#include "StatsRows.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/stats/FormStats.h"

namespace {

class FormStatsTest : public AppTest {
 protected:
  // Creates the html folder with an empty page, vide.html, before the main window exists. It then
  // writes the configuration and shows Form1, so that opening the statistics window can disable
  // it.
  void SetUp() override {
    AppTest::SetUp();
    html = desktop.folder.path() + QStringLiteral("/html");
    QDir().mkpath(html);
    QFile vide(html + QStringLiteral("/vide.html"));
    ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
    vide.write("<html><head><title></title></head><body></body></html>\n");
    vide.close();
    // An account that a test can lock out, as a stopped server refuses the program.
    writeConfig(db->lockableAccount());
    main = &form<Form1>();
    main->show();
    rows = std::make_unique<StatsRows>(*db);
  }

  // Triggers each toolbar action titled &Statistiques, as a click would, and returns the window.
  // The tabs test keeps the returned reference across a close and a second call, so it relies on
  // getting the same window back.
  FormStats& openFromToolbar() {
    for (QAction* a : main->Toolbar1->actions()) {
      if (a->text() == QStringLiteral("&Statistiques")) a->trigger();
    }
    return form<FormStats>();
  }
  static void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  // Tabs are numbered from 1 here, so tab 1 is index 0. The click lands on the tab's centre so
  // that it goes through the tab bar's own mouse handling, which changes nothing when the tab is
  // already current.
  static void clickTab(FormStats& w, int tab) {
    QTest::mouseClick(w.TabStrip1, Qt::LeftButton, {}, w.TabStrip1->tabRect(tab - 1).center());
  }
  // Selects the whole edit text first, so the keystrokes replace the year instead of appending to
  // it: typing 2009 over 2008 gives 2009, not 20082009. No Enter is pressed.
  static void typeYear(QComboBox* box, const char* year) {
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QString::fromUtf8(year));
  }
  // Reads the page the window last wrote. When result.html cannot be opened, for instance because
  // a folder has its name, it returns an empty array.
  QByteArray pageFile() {
    QFile f(html + QStringLiteral("/result.html"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Counts the cells with the bold yellow style and removes the two such cells that are not days:
  // a December page with 33 of them gives 31. An empty page gives -2.
  static int dayRows(const QByteArray& page) {
    return int(page.count("<td class=td_tableau align=center bgcolor=#FFCC25><b>")) - 2;
  }

  ChartRecorder chart;
  QString html;
  Form1* main = nullptr;
  std::unique_ptr<StatsRows> rows;
};

}  // namespace

TEST_F(FormStatsTest, TheToolbarOpensTheCurrentMonthAndYearAndFermerReturnsToTheMainWindow) {
  rows->category(QStringLiteral("Travaux"));
  rows->category(QStringLiteral("Entretien"));
  rows->document(QStringLiteral("Facture"), 0, QStringLiteral("2007-05-01"));
  rows->document(QStringLiteral("Devis"), 0, QStringLiteral("2009-01-01"));
  rows->document(QStringLiteral("Facture"), 0, QStringLiteral("2008-12-31"));
  rows->document(QStringLiteral("Avoir"), 0, QStringLiteral("2009-07-01"));

  FormStats& w = openFromToolbar();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(main->isEnabled());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Statistiques"));
  EXPECT_EQ(w.TabStrip1->tabText(0), QStringLiteral("Tableau de bord journalier"));
  EXPECT_EQ(w.TabStrip1->tabText(1), QStringLiteral("Chiffre d'affaire"));
  EXPECT_EQ(w.frm_tdbj->title(), QStringLiteral("Tableau de bord mensuel"));
  EXPECT_EQ(w.frm_ca->title(), QStringLiteral("Chiffre d'affaire"));
  EXPECT_EQ((QStringList{w.Label1->text(), w.Label2->text(), w.Label3->text(), w.Label4->text()}),
            (QStringList{QStringLiteral("Choisissez le mois:"), QStringLiteral("et l'année:"),
                         QStringLiteral("Choisissez l'année à afficher:"),
                         QStringLiteral("Choisissez la catégorie:")}));
  EXPECT_EQ(
      (QStringList{w.btn_afficher->text(), w.btn_ca_afficher->text(), w.btn_ca_enregistrer->text(),
                   w.btn_fermer->text()}),
      (QStringList{QStringLiteral("&Afficher le tableau"), QStringLiteral("&Afficher"),
                   QStringLiteral("&Enregistrer le graphique dans un fichier"), QStringLiteral("&Fermer")}));

  EXPECT_EQ(itemTexts(w.cb_mois),
            (QStringList{QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
                         QStringLiteral("Avril"), QStringLiteral("Mai"), QStringLiteral("Juin"),
                         QStringLiteral("Juillet"), QStringLiteral("Août"), QStringLiteral("Septembre"),
                         QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")}));
  EXPECT_EQ(w.cb_mois->currentText(), QStringLiteral("Décembre"));  // the fake desktop's 14/12/2026
  const QStringList years{QStringLiteral("2007"), QStringLiteral("2008"), QStringLiteral("2009")};
  EXPECT_EQ(itemTexts(w.cb_annee), years);
  EXPECT_EQ(itemTexts(w.cb_ca_annee), years);
  // 2026 is not an item of the list, yet it is the current text: the year boxes are editable and
  // start on the desktop's current year.
  EXPECT_EQ(w.cb_annee->currentText(), QStringLiteral("2026"));
  EXPECT_EQ(w.cb_ca_annee->currentText(), QStringLiteral("2026"));
  // Index 0 is the entry for all categories; the named ones follow in alphabetical order,
  // Entretien before Travaux even though Travaux was made first.
  EXPECT_EQ(itemTexts(w.cb_ca_id_categorie),
            (QStringList{QStringLiteral("Toutes les catégories"), QStringLiteral("Entretien"),
                         QStringLiteral("Travaux")}));
  EXPECT_EQ(w.cb_ca_id_categorie->currentIndex(), 0);

  // The dashboard of the month, written and shown; the chart of the year.
  EXPECT_TRUE(w.frm_tdbj->isVisible());
  EXPECT_FALSE(w.frm_ca->isVisible());
  const QByteArray page = pageFile();
  EXPECT_TRUE(page.startsWith("<html><head><style>\r\n"));
  EXPECT_EQ(dayRows(page), 31);
  EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord de Décembre 2026:")));
  EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("Total journée")));
  EXPECT_TRUE(
      chart.calls.contains(QStringLiteral("addTitle(Chiffre d'affaire par mois pour l'année 2026 (Toutes "
                                          "catégories confondues), arialbd.ttf, 11)")));
  ASSERT_FALSE(w.statsimg->pixmap().isNull());
  EXPECT_EQ(w.statsimg->pixmap().size(), QSize(835, 315));

  click(w.btn_fermer);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
}

// With no document there is no year to list, yet the dashboard and the chart still come up for the
// desktop's December 2026.
TEST_F(FormStatsTest, WithoutDocumentsTheYearListsAreEmptyAndTheCurrentMonthIsStillShown) {
  FormStats& w = openFromToolbar();
  EXPECT_EQ(w.cb_annee->count(), 0);
  EXPECT_EQ(w.cb_ca_annee->count(), 0);
  EXPECT_EQ(dayRows(pageFile()), 31);
  // The file's bytes are checked here, not the browser's text. The literal is split after the
  // escape so that the following c is not read as one more hex digit of it.
  EXPECT_TRUE(
      pageFile().contains("Tableau de bord de D\xE9"
                          "cembre 2026:"));
  EXPECT_TRUE(
      chart.calls.contains(QStringLiteral("addTitle(Chiffre d'affaire par mois pour l'année 2026 (Toutes "
                                          "catégories confondues), arialbd.ttf, 11)")));
}

// A payment of 100 and a deposit of 50 on the same day add up: the row for the 29th shows 150,00
// twice, then the payment's 100,00 alone. Amounts stored without decimals come out as 100,00.
TEST_F(FormStatsTest, AfficherLeTableauShowsTheChosenMonth) {
  const int travaux = rows->category(QStringLiteral("Travaux"));
  const int invoice = rows->document(QStringLiteral("Facture"), travaux);
  rows->payment(invoice, QStringLiteral("2008-02-29"), QStringLiteral("Espèces"), QStringLiteral("100"));
  rows->deposit(invoice, QStringLiteral("2008-02-29"), QStringLiteral("Chèque"), QStringLiteral("50"));
  FormStats& w = openFromToolbar();

  w.cb_mois->setCurrentIndex(w.cb_mois->findText(QStringLiteral("Février")));
  w.cb_annee->setCurrentIndex(w.cb_annee->findText(QStringLiteral("2008")));
  click(w.btn_afficher);
  const QByteArray page = pageFile();
  // 2008 is a leap year, so February has 29 rows.
  EXPECT_EQ(dayRows(page), 29);
  EXPECT_TRUE(
      page.contains("<td class=td_tableau align=center bgcolor=#FFCC25><b>29</b></td>\r\n"
                    "<td class=td_tableau align=center>150,00</td>\r\n"
                    "<td class=td_tableau align=center bgcolor=#8AAAD9><b>150,00</b></td>\r\n"
                    "<td class=td_tableau align=center>100,00</td>\r\n"));
  EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord de Février 2008:")));
  EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("150,00")));

  // A year typed in the box.
  typeYear(w.cb_annee, "2009");
  click(w.btn_afficher);
  // The year is taken from the edit text even when it is typed rather than chosen; 2009 is not a
  // leap year, so there are 28 rows.
  EXPECT_EQ(dayRows(pageFile()), 28);
  EXPECT_TRUE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord de Février 2009:")));
}

// The start balance is cleared and the start month set to 11/2026 before opening. Opening writes
// 0,00 back into the main window's field, and the page starts a row with 0,00.
TEST_F(FormStatsTest, TheStartingBalanceLeftEmptyBecomesZeroInTheMainWindowsCopy) {
  main->solde_caisse_depart.clear();
  main->solde_caisse_mois = QStringLiteral("11");
  main->solde_caisse_annee = QStringLiteral("2026");
  FormStats& w = openFromToolbar();
  EXPECT_EQ(main->solde_caisse_depart, QStringLiteral("0,00"));
  EXPECT_TRUE(pageFile().contains("<tr><td class=td_tableau align=center>0,00</td>\r\n"));
  // With that start, ResultatCaisse_moisprec answers 0,00 for 12/2026 but the configuration
  // message for 11/2026, the start month itself.
  EXPECT_EQ(w.ResultatCaisse_moisprec(QStringLiteral("12"), QStringLiteral("2026")), QStringLiteral("0,00"));
  EXPECT_EQ(w.ResultatCaisse_moisprec(QStringLiteral("11"), QStringLiteral("2026")),
            QStringLiteral("mois/année départ caisse mal configurées"));
  EXPECT_EQ(w.ResultatCaisse(QStringLiteral("12"), QStringLiteral("2026")), QStringLiteral("0,00"));
}

// The recorder is cleared before each Afficher, so a title found afterwards comes from that click.
// The brackets hold the category's name, or the all-categories wording at index 0.
TEST_F(FormStatsTest, AfficherDrawsTheChosenYearAndCategory) {
  const int travaux = rows->category(QStringLiteral("Travaux"));
  rows->document(QStringLiteral("Facture"), travaux, QStringLiteral("2009-03-01"));
  FormStats& w = openFromToolbar();
  clickTab(w, 2);
  ASSERT_TRUE(w.frm_ca->isVisible());

  chart.clear();
  w.cb_ca_annee->setCurrentIndex(w.cb_ca_annee->findText(QStringLiteral("2009")));
  w.cb_ca_id_categorie->setCurrentIndex(w.cb_ca_id_categorie->findText(QStringLiteral("Travaux")));
  click(w.btn_ca_afficher);
  EXPECT_TRUE(chart.calls.contains(
      QStringLiteral("addTitle(Chiffre d'affaire par mois pour l'année 2009 (Travaux), arialbd.ttf, 11)")));

  chart.clear();
  w.cb_ca_id_categorie->setCurrentIndex(0);
  click(w.btn_ca_afficher);
  EXPECT_TRUE(
      chart.calls.contains(QStringLiteral("addTitle(Chiffre d'affaire par mois pour l'année 2009 (Toutes "
                                          "catégories confondues), arialbd.ttf, 11)")));
}

TEST_F(FormStatsTest, TheTabsShowTheirFramesAndKeepTheirQuirksAcrossReopening) {
  FormStats& w = openFromToolbar();
  // Pairs of (dashboard frame shown, chart frame shown), compared after each click.
  auto shown = [&w] { return std::pair{w.frm_tdbj->isVisible(), w.frm_ca->isVisible()}; };
  EXPECT_EQ(shown(), std::pair(true, false));
  clickTab(w, 2);  // the chart frame, in front
  EXPECT_TRUE(w.frm_ca->isVisible());
  clickTab(w, 1);
  EXPECT_EQ(shown(), std::pair(true, false));
  clickTab(w, 1);  // the tab already shown: nothing changes
  EXPECT_EQ(shown(), std::pair(true, false));
  clickTab(w, 2);
  EXPECT_EQ(shown(), std::pair(false, true));

  // Closed on the chart tab, it reopens on the dashboard with the chart tab still selected.
  click(w.btn_fermer);
  openFromToolbar();
  // The tab bar still has index 1 while the dashboard frame is shown, so clicking tab 2, which is
  // already current, changes nothing. Only going through tab 1 brings the chart frame back.
  EXPECT_EQ(w.TabStrip1->currentIndex(), 1);
  EXPECT_EQ(shown(), std::pair(true, false));
  clickTab(w, 2);
  EXPECT_EQ(shown(), std::pair(true, false));
  clickTab(w, 1);
  clickTab(w, 2);
  EXPECT_EQ(shown(), std::pair(false, true));
}

TEST_F(FormStatsTest, TheChartIsSavedAsBmpWhateverTheNameAndTheDialogProposesTheLastName) {
  Chart::install({});  // the real drawing
  FormStats& w = openFromToolbar();
  clickTab(w, 2);

  // The dialog answers with a .jpg name, yet the bytes written are a bitmap, as the BM signature
  // and the header fields show.
  const QString jpg = desktop.folder.path() + QStringLiteral("/graphique.jpg");
  // nextFile is what the fake save dialog returns, and boxes.answer queues the reply to the next
  // message box; both are set before the click.
  desktop.nextFile = jpg;
  boxes.answer(MsgResult::Ok);
  click(w.btn_ca_enregistrer);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Image enregistrée"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Opération réussie"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);
  QFile saved(jpg);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  ASSERT_GT(bytes.size(), 26);
  EXPECT_TRUE(bytes.startsWith("BM"));
  // Reads a little-endian 32-bit value; each byte goes through quint8 so a byte above 127 is not
  // sign-extended. In a BMP header the width is at offset 18 and the height at 22, and the height
  // is negative when rows run top-down, hence abs.
  auto le32 = [&bytes](int at) {
    return qint32(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16 |
                  quint8(bytes[at + 3]) << 24);
  };
  EXPECT_EQ(le32(18), 835);
  EXPECT_EQ(std::abs(le32(22)), 315);
  EXPECT_EQ(QImage(jpg, "BMP").size(), QSize(835, 315));

  // Cancelled: nothing saved, no message; the dialog proposed the name chosen before.
  saved.close();
  QFile::remove(jpg);
  // An empty name stands for a cancelled dialog. proposedNames holds the name each dialog opened
  // with: empty the first time, then the .jpg chosen before.
  desktop.nextFile.clear();
  click(w.btn_ca_enregistrer);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(QFile::exists(jpg));
  EXPECT_EQ(desktop.proposedNames, (std::vector<QString>{QString(), jpg}));

  // A file that cannot be written is said so.
  desktop.nextFile = desktop.folder.path() + QStringLiteral("/absent/graphique.bmp");
  boxes.answer(MsgResult::Ok);
  click(w.btn_ca_enregistrer);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("absent/graphique.bmp")));
}

// Renaming the acompte table makes every statement that reads it fail; the name is restored at the
// end of the test.
TEST_F(FormStatsTest, ARefusedStatementIsReportedAndNoFigureIsShown) {
  FormStats& w = openFromToolbar();
  ASSERT_TRUE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord")));
  db->exec(QStringLiteral("RENAME TABLE acompte TO acompte_cache"));

  boxes.answer(MsgResult::Ok);
  click(w.btn_afficher);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("acompte"))) << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(w.web->toPlainText().trimmed().isEmpty());

  clickTab(w, 2);
  boxes.answer(MsgResult::Ok);
  click(w.btn_ca_afficher);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  // The chart's read fails too and leaves no pixmap, so saving has nothing to write: it shows an
  // error box and creates no file.
  EXPECT_TRUE(w.statsimg->pixmap().isNull());

  // Nothing to save then.
  desktop.nextFile = desktop.folder.path() + QStringLiteral("/graphique.bmp");
  boxes.answer(MsgResult::Ok);
  click(w.btn_ca_enregistrer);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].title, QStringLiteral("Erreur bloquante"));
  EXPECT_FALSE(QFile::exists(desktop.nextFile));
  db->exec(QStringLiteral("RENAME TABLE acompte_cache TO acompte"));
}

// A folder named result.html makes the page impossible to write. The browser then shows no
// dashboard, neither January's nor December's, and no message box is raised.
TEST_F(FormStatsTest, APageThatCannotBeWrittenShowsTheEmptyPageNotTheMonthBefore) {
  FormStats& w = openFromToolbar();
  ASSERT_TRUE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord de Décembre 2026:")));
  // The page's name is taken by a folder: the file cannot be written.
  ASSERT_TRUE(QFile::remove(html + QStringLiteral("/result.html")));
  ASSERT_TRUE(QDir().mkpath(html + QStringLiteral("/result.html")));
  w.cb_mois->setCurrentIndex(0);
  click(w.btn_afficher);
  EXPECT_FALSE(w.web->toPlainText().contains(QStringLiteral("Tableau de bord")));
  EXPECT_TRUE(boxes.shown.empty());
}

// Each case breaks one read, does one action while it is broken, and expects exactly one message
// naming what could not be read, together with the failure's own text. For a stopped server at
// opening, that one message is about the categories list.
TEST_F(FormStatsTest, AReadThatFailsIsToldOnceByWhatItIsAndNothingOfItIsShown) {
  rows->category(QStringLiteral("Travaux"));
  rows->document(QStringLiteral("Facture"), 0, QStringLiteral("2026-12-01"));
  enum Action { Opening, Dashboard, Chart };
  const ReadFailure stopped = ReadFailure::serverStopped(db);
  const QString dashboard = QStringLiteral("Le tableau de bord de Décembre 2026 n'a pas pu être lu");
  const QString turnover = QStringLiteral("Le chiffre d'affaire de l'année 2026 n'a pas pu être lu");
  struct Case {
    const char* name;
    Action action;
    ReadFailure failure;
    QString what;
  } cases[] = {
      {"categories unreadable at the opening", Opening, ReadFailure::hiddenTable(db, "categorie"),
       QStringLiteral("La liste des catégories n'a pas pu être lue")},
      {"years unreadable at the opening", Opening, ReadFailure::hiddenTable(db, "facture"),
       QStringLiteral("La liste des années n'a pas pu être lue")},
      {"payments unreadable at the opening", Opening, ReadFailure::hiddenTable(db, "versement"), dashboard},
      {"server stopped at the opening", Opening, stopped,
       QStringLiteral("La liste des catégories n'a pas pu être lue")},
      {"deposits unreadable for the dashboard", Dashboard, ReadFailure::hiddenTable(db, "acompte"),
       dashboard},
      {"server stopped for the dashboard", Dashboard, stopped, dashboard},
      {"payments unreadable for the chart", Chart, ReadFailure::hiddenTable(db, "versement"), turnover},
      {"server stopped for the chart", Chart, stopped, turnover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormStats* w = nullptr;
    boxes.shown.clear();
    // For the dashboard and chart cases, the window is first opened while everything reads, so the
    // checks below see the failure remove a page and a chart that were there.
    if (c.action != Opening) {
      w = &openFromToolbar();
      ASSERT_TRUE(boxes.shown.empty());
      ASSERT_TRUE(w->web->toPlainText().contains(QStringLiteral("Tableau de bord de Décembre 2026:")));
      ASSERT_FALSE(w->statsimg->pixmap().isNull());
      if (c.action == Chart) clickTab(*w, 2);
    }
    c.failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    if (c.action == Opening) w = &openFromToolbar();
    if (c.action == Dashboard) click(w->btn_afficher);
    if (c.action == Chart) click(w->btn_ca_afficher);
    // The failure is ended before the checks, so the Fermer click and the next case run against a
    // working database.
    c.failure.end();

    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, c.what, c.failure.says));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    // No page, chart or list stands for what could not be read.
    if (c.action != Chart) EXPECT_FALSE(w->web->toPlainText().contains(QStringLiteral("Tableau de bord")));
    if (c.action != Dashboard) {
      EXPECT_TRUE(w->statsimg->pixmap().isNull());
      EXPECT_TRUE(w->picture().isNull());
    }
    // A list is checked as empty only when its own read is the one that failed.
    if (c.what.startsWith(QStringLiteral("La liste des catégories"))) EXPECT_EQ(w->cb_ca_id_categorie->count(), 0);
    if (c.what.startsWith(QStringLiteral("La liste des années"))) EXPECT_EQ(w->cb_annee->count(), 0);
    click(w->btn_fermer);
  }
}
