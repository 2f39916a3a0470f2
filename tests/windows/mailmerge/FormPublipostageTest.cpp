/*
 * Tests the mail merge form through its widgets, as a user would drive it from the main window's
 * menu. The fixture fills the database with categories, clients, invoices and payments. Each test
 * opens the form, clicks buttons, ticks options or types dates, then checks the message boxes
 * recorded by `boxes` and the files left in the output folder. The two runner classes stand in for
 * the archiver call so a test can watch the buttons during a run or break a table partway through.
 * The `ReadFailure` cases make one table unreadable, or stop the server, around a single action.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "../../core/mailmerge/MergeFixture.h"
#include "AppFixture.h"
#include "core/mailmerge/ShellW.h"
#include "platform/Forms.h"
#include "windows/mailmerge/FormPublipostage.h"
#include "windows/shell/Form1.h"

using namespace MergeFixture;

namespace {

// Returns the rows of a QListWidget in display order, for the category list.
QStringList texts(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// While the archiver runs: the state of the run's buttons, and a click on each of them.
class WatchingRunner : public ProcessRunner {
 public:
  // Records whether both buttons are enabled, then clicks each while the run is still going, then
  // lets the base runner really run the archiver. A disabled button ignores the click; an enabled
  // one would start a nested run or close the form, which `calls` and the visibility checks would
  // catch.
  Outcome run(const QString& program, const QStringList& arguments, const QString& folder,
              int timeoutMs) override {
    FormPublipostage& w = form<FormPublipostage>();
    lancerEnabled.push_back(w.btn_lancer->isEnabled());
    fermerEnabled.push_back(w.btn_fermer->isEnabled());
    QTest::mouseClick(w.btn_lancer, Qt::LeftButton);
    QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
    ++calls;
    return ProcessRunner::run(program, arguments, folder, timeoutMs);
  }
  // One per archiver invocation; a packaged template costs two, one unpack and one pack.
  int calls = 0;
  std::vector<bool> lancerEnabled, fermerEnabled;
};

// Runs the archiver, once something else has happened first (the server stopped, a table made
// unreadable) on its first call.
class RunnerAfter : public ProcessRunner {
 public:
  // `first` is the action to perform before the first archiver run, such as `ReadFailure::start`.
  explicit RunnerAfter(std::function<void()> first) : first_(std::move(first)) {}
  Outcome run(const QString& program, const QStringList& arguments, const QString& folder,
              int timeoutMs) override {
    // `std::exchange` empties `first_` before calling it, so the action happens on the first call
    // only; later calls just run the archiver.
    if (first_) std::exchange(first_, nullptr)();
    return ProcessRunner::run(program, arguments, folder, timeoutMs);
  }

 private:
  std::function<void()> first_;
};

class FormPublipostageTest : public AppTest {
 protected:
  // Seeds three invoices of the same content for June and July and pays two of them almost fully.
  // The merge test relies on these amounts and dates.
  void SetUp() override {
    AppTest::SetUp();
    installCommandTemplates(desktop.programFolder());
    services = addCategory(*db, QStringLiteral("Services"));
    materiel = addCategory(*db, QStringLiteral("Matériel"));
    dupont = addClient(*db, {.societe = QStringLiteral("Dupont & Fils"),
                             .ville = QStringLiteral("Paris"),
                             .pays = QStringLiteral("France")});
    lefevre = addClient(*db, {.civilite = QStringLiteral("Mme."),
                              .nom = QStringLiteral("Lefèvre"),
                              .prenom = QStringLiteral("Hélène"),
                              .ville = QStringLiteral("L'Haÿ-les-Roses"),
                              .pays = QStringLiteral("France")});
    addClient(
        *db,
        {.nom = QStringLiteral("Martin"), .ville = QStringLiteral("Lyon"), .pays = QStringLiteral("Suisse")});
    const QString line = QStringLiteral("R;Vis;1;100;20;0|");  // 120,00 due
    owing = addInvoice(*db, {.idClient = dupont,
                             .numero = 12,
                             .date = QDate(2026, 6, 1),
                             .contenu = line,
                             .categorie = services});
    // 120,00 − 119,98 leaves 0,02 due on invoice 12, so the unpaid filter keeps it.
    addPayment(*db, owing, QStringLiteral("119,98"));
    const int paid = addInvoice(*db, {.idClient = lefevre,
                                      .numero = 13,
                                      .date = QDate(2026, 6, 30),
                                      .contenu = line,
                                      .categorie = materiel});
    // 120,00 − 119,99 leaves 0,01 due on invoice 13, which the merge test expects not to be
    // merged.
    addPayment(*db, paid, QStringLiteral("119,99"));
    // Dated in July, outside the June period the tests type, and with no category.
    addInvoice(*db, {.idClient = lefevre, .numero = 14, .date = QDate(2026, 7, 1), .contenu = line});
    // An account that a test can lock out, as a stopped server refuses the program.
    writeConfig(db->lockableAccount());
    // The main window must be shown so that opening the form can disable it.
    main = &form<Form1>();
    main->show();
    // Not created here; browsing with `desktop.nextFolder` set to it hands it to the form.
    output = desktop.folder.path() + QStringLiteral("/sortie");
  }
  // Uninstalls the runner first, because tests install runners that live on their own stack and
  // are gone after the test body.
  void TearDown() override {
    ProcessRunner::install(nullptr);
    AppTest::TearDown();
  }

  // Opening the form disables the main window until the form is closed.
  FormPublipostage& openFromMenu() {
    main->menuPublipostage->trigger();
    EXPECT_FALSE(main->isEnabled());
    return form<FormPublipostage>();
  }
  // Clicks a button where its caption starts (an option reacts on its mark and caption only).
  static void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
  }
  // Selects an item of a list by the keyboard.
  static void choose(QComboBox* combo, int index) {
    // Home goes to index 0, then each Down moves one item. For example, `choose(w.ListVille, 3)`
    // gives Paris, after Toutes les villes, L'Haÿ-les-Roses and Lyon. The assert fails fast if the
    // list is shorter.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentIndex(), index);
  }
  // Space toggles the current row's check mark, so ticking the same row twice unticks it.
  static void tick(QListWidget* list, int row) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
  }
  // Home puts the cursor on the first section so the typed day, month and year replace the shown
  // date.
  static void typeDate(QDateEdit* date, const char* text) {
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, QString::fromLatin1(text));
  }
  // Sets the fake dialog's answer before each browse click. An empty name acts as a cancelled file
  // dialog, which leaves that box as it was. The folder is always set to `output`.
  void chooseTemplates(FormPublipostage& w, const QString& label, const QString& letter) {
    desktop.nextFile = label;
    click(w.btn_parcourir_etiquette);
    desktop.nextFile = letter;
    click(w.btn_parcourir_lettre);
    desktop.nextFolder = output;
    click(w.btn_browse);
  }
  // Looks only at the last box shown; the assert stops the caller's check if none was shown.
  void expectBox(const QString& text, const QString& title, int style) {
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, text);
    EXPECT_EQ(boxes.shown.back().title, title);
    EXPECT_EQ(boxes.shown.back().style, style);
  }
  // Files only, sorted by name, so a directory in the output folder is not counted.
  QStringList written() const { return QDir(output).entryList(QDir::Files, QDir::Name); }
  // A template from the source tree's `xml` folder.
  static QString shipped(const char* name) {
    return sourceFolder() + QStringLiteral("/xml/") + QLatin1String(name);
  }

  Form1* main = nullptr;
  QString output;
  int services = 0, materiel = 0, dupont = 0, lefevre = 0, owing = 0;
};

}  // namespace

TEST_F(FormPublipostageTest, OpensOnEveryClientWithTheDefaults) {
  FormPublipostage& w = openFromMenu();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Publipostage"));
  // Distinct towns in alphabetical order, shown with a leading blank after the "all towns" entry.
  EXPECT_EQ(itemTexts(w.ListVille),
            (QStringList{QStringLiteral(" Toutes les villes"), QStringLiteral(" L'Haÿ-les-Roses"),
                         QStringLiteral(" Lyon"), QStringLiteral(" Paris")}));
  EXPECT_EQ(w.ListVille->itemData(1).toString(), QStringLiteral("L'Haÿ-les-Roses"));  // the key has no blank
  EXPECT_EQ(w.ListVille->currentIndex(), 0);
  // The countries come from the `pays` table, not from the clients, so they include countries no
  // client has.
  ASSERT_EQ(w.ListPays->count(), 11);
  EXPECT_EQ(w.ListPays->itemText(0), QStringLiteral("Tous les pays"));
  EXPECT_EQ(w.ListPays->itemText(1), QStringLiteral("Allemagne"));
  EXPECT_EQ(w.ListPays->currentIndex(), 0);
  EXPECT_TRUE(w.chk_particuliers->isChecked());
  EXPECT_TRUE(w.chk_societes->isChecked());
  EXPECT_TRUE(w.achat_categorie_non->isChecked());
  EXPECT_FALSE(w.ListCategories->isEnabled());
  EXPECT_EQ(w.ListCategories->count(), 0);
  EXPECT_TRUE(w.facture_off->isChecked());
  EXPECT_FALSE(w.date_debut->isEnabled());
  EXPECT_FALSE(w.chk_factures_nonpayees->isEnabled());
  EXPECT_EQ(w.date_debut->date(), QDate(2026, 1, 1));
  EXPECT_EQ(w.date_fin->date(), desktop.day);
  EXPECT_TRUE(w.txt_fichier_etiquette->isReadOnly());

  // Purchases: a fresh list each time, nothing ticked.
  click(w.achat_categorie_oui);
  EXPECT_TRUE(w.ListCategories->isEnabled());
  // Categories are sorted by name, so row 0 is Matériel and row 1 is Services.
  EXPECT_EQ(texts(w.ListCategories), (QStringList{QStringLiteral("Matériel"), QStringLiteral("Services")}));
  tick(w.ListCategories, 1);
  EXPECT_EQ(w.ListCategories->item(1)->checkState(), Qt::Checked);
  // Turning the option off empties the list; turning it back on rebuilds it with nothing ticked.
  click(w.achat_categorie_non);
  EXPECT_EQ(w.ListCategories->count(), 0);
  click(w.achat_categorie_oui);
  EXPECT_EQ(w.ListCategories->item(1)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(w.facture_off->isChecked());  // the two frames' options are apart

  // Invoices: the criteria come back with the values they had.
  click(w.facture_on);
  // Switching invoices on enables the period and unpaid criteria. Switching them off and on again
  // keeps the typed start date.
  typeDate(w.date_debut, "01/06/2026");
  EXPECT_TRUE(w.date_debut->isEnabled());
  EXPECT_TRUE(w.chk_factures_nonpayees->isEnabled());
  click(w.facture_off);
  click(w.facture_on);
  EXPECT_EQ(w.date_debut->date(), QDate(2026, 6, 1));

  // Closing re-enables the main window. Reopening shows the defaults again, both for the options
  // and for the start date.
  click(w.btn_fermer);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
  openFromMenu();
  EXPECT_TRUE(w.achat_categorie_non->isChecked());
  EXPECT_TRUE(w.facture_off->isChecked());
  EXPECT_EQ(w.date_debut->date(), QDate(2026, 1, 1));
}

TEST_F(FormPublipostageTest, BrowseButtonsFillTheirBoxes) {
  FormPublipostage& w = openFromMenu();
  chooseTemplates(w, QStringLiteral("/m/etiquette.sxw"), QStringLiteral("/m/lettre.xml"));
  EXPECT_EQ(w.txt_fichier_etiquette->text(), QStringLiteral("/m/etiquette.sxw"));
  EXPECT_EQ(w.txt_fichier_lettre->text(), QStringLiteral("/m/lettre.xml"));
  EXPECT_EQ(w.txt_repertoire->text(), output);
  EXPECT_EQ(desktop.folderTitles.back(), QStringLiteral("Sélectionnez le repertoire de destination"));

  // A cancelled file dialog keeps its box; a cancelled folder chooser empties its box.
  desktop.nextFile.clear();
  desktop.nextFolder.clear();
  click(w.btn_parcourir_etiquette);
  click(w.btn_parcourir_lettre);
  click(w.btn_browse);
  EXPECT_EQ(w.txt_fichier_etiquette->text(), QStringLiteral("/m/etiquette.sxw"));
  EXPECT_EQ(w.txt_fichier_lettre->text(), QStringLiteral("/m/lettre.xml"));
  EXPECT_TRUE(w.txt_repertoire->text().isEmpty());

  // Reset empties both template boxes.
  w.Reset();
  EXPECT_TRUE(w.txt_fichier_etiquette->text().isEmpty());
  EXPECT_TRUE(w.txt_fichier_lettre->text().isEmpty());
}

TEST_F(FormPublipostageTest, ChecksTheInputInOrderBeforeAnyRun) {
  FormPublipostage& w = openFromMenu();
  const QString label = shipped("etiquette.xml");
  const QString letter = shipped("lettre_relance.xml");
  // Each case gives input that passes every earlier check and fails only its own, so the list
  // follows the order in which the form checks.
  const struct {
    const char* expected;
    std::function<void()> input;
  } cases[] = {
      {"Merci d'indiquer au minimum un fichier modèle", [] {}},
      {"Les deux fichiers modèle ne peuvent pas être le même !", [&] { chooseTemplates(w, letter, letter); }},
      {"Merci d'indiquer le répertoire où seront générés les fichiers.",
       [&] {
         chooseTemplates(w, label, QString());
         desktop.nextFolder.clear();
         click(w.btn_browse);
       }},
      {"Veuillez sélectionner au minimum une catégorie",
       [&] {
         chooseTemplates(w, QString(), letter);
         click(w.achat_categorie_oui);
       }},
      {"Aucune catégorie n'est disponible. Veuillez choisir l'option 'Peu importe'",
       [&] {
         // With every category deleted, the rebuilt list is empty, which gets its own message
         // rather than "none ticked".
         chooseTemplates(w, QString(), letter);
         db->exec(QStringLiteral("DELETE FROM categorie"));
         click(w.achat_categorie_oui);
       }},
      {"Merci de sélectionner au minimum un type de client (particuliers et/ou sociétés)",
       [&] {
         chooseTemplates(w, label, letter);
         click(w.chk_particuliers);
         click(w.chk_societes);
       }},
  };
  // Reset clears the previous case's input; one OK answer is queued for the one expected box.
  for (const auto& c : cases) {
    w.Reset();
    c.input();
    boxes.answer(MsgResult::Ok);
    click(w.btn_lancer);
    expectBox(QString::fromUtf8(c.expected), QStringLiteral("Attention"), MsgStyle::Exclamation);
  }
  // Exactly one box per case: no check showed a second box and no run reached its end message.
  EXPECT_EQ(boxes.shown.size(), std::size(cases));
  EXPECT_TRUE(written().isEmpty());
}

TEST_F(FormPublipostageTest, MergesTheUnpaidInvoicesOfAPeriodThenThePurchasers) {
  FormPublipostage& w = openFromMenu();
  chooseTemplates(w, shipped("etiquette.xml"), shipped("lettre_relance.xml"));
  // Invoices dated 01/06 to 30/06 with something left to pay: only invoice 12 qualifies.
  click(w.facture_on);
  click(w.chk_factures_nonpayees);
  typeDate(w.date_debut, "01/06/2026");
  typeDate(w.date_fin, "30/06/2026");
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  expectBox(QStringLiteral("Le publipostage est effecuté."), QStringLiteral("Résultat de l'opération"),
            MsgStyle::Information);
  // Only 0,02 remains due on F000012; F000013 (0,01 due) and F000014 (July) are not merged.
  EXPECT_EQ(written(), (QStringList{QStringLiteral("etiquette_Dupont & Fils_F000012.xml"),
                                    QStringLiteral("lettre_relance_Dupont & Fils_F000012.xml")}));
  // The file name keeps the raw ampersand, while the XML letter escapes it as &amp;.
  const QByteArray letter = readAll(output + QStringLiteral("/lettre_relance_Dupont & Fils_F000012.xml"));
  EXPECT_TRUE(letter.contains(QStringLiteral("Reste à payer : 0,02 EUR").toUtf8())) << letter.toStdString();
  EXPECT_TRUE(letter.contains("Dupont &amp; Fils"));
  // The remaining amount of the merged invoice: 120,00 − 119,98 = 0,02.
  EXPECT_NEAR(w.reste_a_payer, 0.02, 1e-9);
  EXPECT_TRUE(w.btn_lancer->isEnabled());
  EXPECT_TRUE(w.isVisible());

  // Clients who bought in a ticked category, private persons only: Lefèvre, once.
  click(w.facture_off);
  click(w.achat_categorie_oui);
  tick(w.ListCategories, 0);  // Matériel
  click(w.chk_societes);
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  EXPECT_TRUE(written().contains(QStringLiteral("lettre_relance_Lefèvre.xml")));
  EXPECT_EQ(written().size(), 4);

  // Nothing selected: no document, and the end is still told.
  choose(w.ListPays, 2);  // Belgique
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  expectBox(QStringLiteral("Le publipostage est effecuté."), QStringLiteral("Résultat de l'opération"),
            MsgStyle::Information);
  EXPECT_EQ(written().size(), 4);
}

TEST_F(FormPublipostageTest, KeepsItsButtonsOutOfReachWhileTheArchiverWorksAndStopsOnAFailure) {
  // Installed before the form opens, so every archiver call of the run goes through it.
  WatchingRunner runner;
  ProcessRunner::install(&runner);
  const QString package = desktop.folder.path() + QStringLiteral("/modeles/etiquette.sxw");
  // A packaged template goes through the archiver, once to unpack it and once to pack each result.
  buildPackage(package, "<p>%NOM%</p>\r\n");
  FormPublipostage& w = openFromMenu();
  chooseTemplates(w, package, QString());
  // Paris has only Dupont & Fils, so one document is written.
  choose(w.ListVille, 3);  // Paris
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  expectBox(QStringLiteral("Le publipostage est effecuté."), QStringLiteral("Résultat de l'opération"),
            MsgStyle::Information);
  EXPECT_EQ(runner.calls, 2);  // one unpack and one pack: the clicks started no second run
  // Both buttons were disabled at each of the two archiver calls.
  EXPECT_EQ(runner.lancerEnabled, (std::vector<bool>{false, false}));
  EXPECT_EQ(runner.fermerEnabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.btn_fermer->isEnabled());
  EXPECT_EQ(written(), QStringList{QStringLiteral("etiquette_Dupont & Fils.sxw")});

  // A template that cannot be read stops the run with the reason.
  chooseTemplates(w, package + QStringLiteral(".absent"), QString());
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown.back().text.startsWith(QStringLiteral("Le publipostage est interrompu :")));
  // After a failure, Lancer is enabled again.
  EXPECT_TRUE(w.btn_lancer->isEnabled());
}

TEST_F(FormPublipostageTest, ClientsOfOneNameEachKeepTheirLetterAndTheEndIsToldOnlyWhenAllAreWritten) {
  // Together with the Martin added in SetUp, Lyon now has three clients named Martin.
  addClient(
      *db,
      {.nom = QStringLiteral("Martin"), .prenom = QStringLiteral("Jean"), .ville = QStringLiteral("Lyon")});
  addClient(
      *db,
      {.nom = QStringLiteral("Martin"), .prenom = QStringLiteral("Paul"), .ville = QStringLiteral("Lyon")});
  const QString letter = desktop.folder.path() + QStringLiteral("/modeles/lettre.xml");
  writeFile(letter, "<p>%PRENOM% %NOM%</p>\r\n");
  FormPublipostage& w = openFromMenu();
  chooseTemplates(w, QString(), letter);
  choose(w.ListVille, 2);  // Lyon: the three Martin
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  expectBox(QStringLiteral("Le publipostage est effecuté."), QStringLiteral("Résultat de l'opération"),
            MsgStyle::Information);
  // The same name gets _2 and _3 suffixes instead of overwriting. The SetUp Martin has no first
  // name, hence the leading blank in his letter.
  EXPECT_EQ(written(),
            (QStringList{QStringLiteral("lettre_Martin.xml"), QStringLiteral("lettre_Martin_2.xml"),
                         QStringLiteral("lettre_Martin_3.xml")}));
  EXPECT_EQ(readAll(output + QStringLiteral("/lettre_Martin.xml")), QByteArray("<p> Martin</p>\r\n"));
  EXPECT_EQ(readAll(output + QStringLiteral("/lettre_Martin_2.xml")), QByteArray("<p>Jean Martin</p>\r\n"));
  EXPECT_EQ(readAll(output + QStringLiteral("/lettre_Martin_3.xml")), QByteArray("<p>Paul Martin</p>\r\n"));

  // A letter that cannot be written: the run stops and does not say it is done.
  ASSERT_TRUE(QFile::remove(output + QStringLiteral("/lettre_Martin_3.xml")));
  ASSERT_TRUE(QDir().mkpath(output + QStringLiteral("/lettre_Martin_3.xml")));
  // Counts the boxes so far, to check the failure adds exactly one and no success box.
  const size_t shown = boxes.shown.size();
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  ASSERT_EQ(boxes.shown.size(), shown + 1);
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown.back().text.startsWith(QStringLiteral("Le publipostage est interrompu :")))
      << boxes.shown.back().text.toStdString();
  // The message names the file that could not be written.
  EXPECT_TRUE(boxes.shown.back().text.contains(QStringLiteral("lettre_Martin_3.xml")));
}

TEST_F(FormPublipostageTest, RecordsThatCannotBeReadAreToldOnceByWhatTheyAreAndNoDocumentIsWritten) {
  const QString clients = QStringLiteral("La liste des clients du publipostage n'a pas pu être lue");
  const QString invoices = QStringLiteral("La liste des factures du publipostage n'a pas pu être lue");
  // `overInvoices` switches to the June invoice period. `unpaidOnly` also reads the payments, and
  // a failure there is told as the invoice list.
  struct Case {
    const char* name;
    bool overInvoices;
    bool unpaidOnly;
    ReadFailure failure;
    QString what;
  } cases[] = {
      {"clients unreadable", false, false, ReadFailure::hiddenTable(db, "client"), clients},
      {"invoices unreadable", true, false, ReadFailure::hiddenTable(db, "facture"), invoices},
      {"payments unreadable", true, true, ReadFailure::hiddenTable(db, "versement"), invoices},
      {"server stopped", false, false, ReadFailure::serverStopped(db), clients},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the form, because the previous one closed it.
    FormPublipostage& w = openFromMenu();
    chooseTemplates(w, shipped("etiquette.xml"), shipped("lettre_relance.xml"));
    if (c.overInvoices) {
      click(w.facture_on);
      typeDate(w.date_debut, "01/06/2026");
      typeDate(w.date_fin, "30/06/2026");
    }
    if (c.unpaidOnly) click(w.chk_factures_nonpayees);
    // The failure starts only after the form and its choice lists are loaded, so only the run's
    // reads fail.
    c.failure.start();
    // Only the boxes of this run are counted.
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    click(w.btn_lancer);
    // Restores the database before the checks, so the next case and teardown can read.
    c.failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, c.what, c.failure.says));
    const QString& text = boxes.shown[0].text;
    // The single box ends by saying no document was generated.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nAucun document n'a été généré."))) << text.toStdString();
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(w.btn_lancer->isEnabled());
    click(w.btn_fermer);
  }
}

TEST_F(FormPublipostageTest, ARecordThatCannotBeReadMidRunStopsItNamingTheRecord) {
  const QString package = desktop.folder.path() + QStringLiteral("/modeles/etiquette.sxw");
  buildPackage(package, "<p>%NOM%</p>\r\n");
  // The first client's document is being written when the client file becomes unreadable.
  const ReadFailure hidden = ReadFailure::hiddenTable(db, "client");
  // `runner` is declared after `hidden`, so it is destroyed before it; TearDown uninstalls it
  // after the test body.
  RunnerAfter runner(hidden.start);
  ProcessRunner::install(&runner);
  FormPublipostage& w = openFromMenu();
  chooseTemplates(w, package, QString());
  boxes.answer(MsgResult::Ok);
  click(w.btn_lancer);
  hidden.end();
  ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
      boxes,
      QStringLiteral(
          "Le publipostage est interrompu :\n\nLa fiche du client à fusionner n'a pas pu être lue"),
      hidden.says));
  // The first client's document was written whole; no other is written from an empty record.
  EXPECT_EQ(written(), QStringList{QStringLiteral("etiquette_Dupont & Fils.sxw")});
}

// For each case, breaks one read while the form loads a choice list, then checks that one box was
// shown and that the list kept only its fixed entry.
TEST_F(FormPublipostageTest, AChoiceListThatCannotBeReadIsToldOnceAndShowsNoneOfItsRows) {
  enum Action { Opening, Purchases };
  struct Case {
    const char* name;
    Action action;
    ReadFailure failure;
    QString what;
  } cases[] = {
      {"towns unreadable", Opening, ReadFailure::hiddenTable(db, "client"),
       QStringLiteral("La liste des villes n'a pas pu être lue")},
      {"countries unreadable", Opening, ReadFailure::hiddenTable(db, "pays"),
       QStringLiteral("La liste des pays n'a pas pu être lue")},
      {"server stopped", Opening, ReadFailure::serverStopped(db),
       QStringLiteral("La liste des villes n'a pas pu être lue")},
      {"categories unreadable", Purchases, ReadFailure::hiddenTable(db, "categorie"),
       QStringLiteral("La liste des catégories n'a pas pu être lue")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormPublipostage* w = nullptr;
    // For Purchases the form opens before the failure, so only the category read fails. For
    // Opening the failure is already active while the form loads.
    if (c.action == Purchases) w = &openFromMenu();
    c.failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    if (c.action == Opening) w = &openFromMenu();
    if (c.action == Purchases) click(w->achat_categorie_oui);
    c.failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, c.what, c.failure.says));
    // With the server stopped the box names the towns, so the town list is checked for that case
    // too.
    if (c.action == Opening && c.what.contains(QStringLiteral("villes"))) {
      EXPECT_EQ(itemTexts(w->ListVille), QStringList{QStringLiteral(" Toutes les villes")});
    }
    // Only the fixed "all countries" entry remains, with none of the table's rows.
    if (c.what.contains(QStringLiteral("pays")))
      EXPECT_EQ(itemTexts(w->ListPays), QStringList{QStringLiteral("Tous les pays")});
    // The category list stays empty, and the loop closes the form before the next case.
    if (c.action == Purchases) EXPECT_EQ(w->ListCategories->count(), 0);
    click(w->btn_fermer);
  }
}
