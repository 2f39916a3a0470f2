/*
 * Drives the payment extraction window through the main window's menu with simulated clicks and
 * keystrokes, then checks the message boxes it raises and the bytes of the file it writes. The
 * fixture gives each test a temporary folder, a database account that can be locked out and a
 * shown main window; every test reaches the window through openFromMenu. Message boxes are read
 * from the base fixture's record after each click on the extraction button, and the file dialog's
 * result is set beforehand through desktop.nextFile. Tests that need data fill the database first
 * with ExportRows, before the window is opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "ExportRows.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/payments/FormExtraction.h"

namespace {

// Compared whole when the export has nothing more to say, and used as the prefix of the closing
// message when lines were left out.
const QString kSuccess = QStringLiteral("L'extraction a été effectuée avec succés.");

class FormExtractionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Every file path the tests build lives in this folder, so a folder that failed to be created
    // would make the file checks meaningless.
    ASSERT_TRUE(dir.isValid());
    // An account that a test can lock out, as a stopped server refuses the program.
    writeConfig(db->lockableAccount());
    main = &form<Form1>();
    main->show();
  }

  // Goes through the menu action rather than constructing the window, so the main window's own
  // opening code is exercised each time.
  FormExtraction& openFromMenu() {
    main->menuExtraction->trigger();
    QCoreApplication::processEvents();  // the window system activates the window shown
    return form<FormExtraction>();
  }
  // Ticks or unticks a box with a click on it.
  void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void typeFile(FormExtraction& w, const QString& file) {
    // Selecting all and deleting first makes the typed path replace whatever the box held, instead
    // of being appended to it.
    w.txt_fichier->selectAll();
    QTest::keyClick(w.txt_fichier, Qt::Key_Delete);
    QTest::keyClicks(w.txt_fichier, file);
  }
  QByteArray bytes(const QString& file) const {
    QFile f(file);
    // An unreadable or absent file yields a marker rather than empty bytes, so a comparison
    // against expected content fails with a telling value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
  }
  QString path(const char* name = "versements.csv") const { return dir.filePath(QString::fromUtf8(name)); }

  // An order deposit, an invoice's deposit and payment, an uncategorised invoice and a credit
  // note, in March 2026.
  void fixture() {
    ExportRows rows(*db);
    const int travaux = rows.category(QStringLiteral("Travaux"));
    const int b1 = rows.document(QStringLiteral("Bon de commande"), 1, QStringLiteral("Dupré SARL"),
                                 QStringLiteral("2026-03-02"), travaux);
    rows.deposit(b1, QStringLiteral("2026-03-02"), QStringLiteral("Chèque"), QStringLiteral("40,00"));
    const int f1 = rows.document(QStringLiteral("Facture"), 1, QStringLiteral("Martin Paul"),
                                 QStringLiteral("2026-03-03"), travaux);
    rows.payment(f1, QStringLiteral("2026-03-09"), QStringLiteral("Espèces"), QStringLiteral("60,00"));
    rows.deposit(f1, QStringLiteral("2026-03-04"), QStringLiteral("Virement"), QStringLiteral("25,00"));
    const int f2 = rows.document(QStringLiteral("Facture"), 2, QStringLiteral("Sans Catégorie"),
                                 QStringLiteral("2026-03-03"));
    rows.payment(f2, QStringLiteral("2026-03-09"), QStringLiteral("Chèque"), QStringLiteral("1,00"));
    rows.document(QStringLiteral("Avoir"), 1, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-31"), 0,
                  QStringLiteral("R;Remise;1;100;19,6;10|"), QString::number(f1));
  }

  Form1* main = nullptr;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(FormExtractionTest, TheMenuOpensTheWindowWithItsDefaultsEachTime) {
  FormExtraction& w = openFromMenu();
  // While the extraction window is open the main window is disabled, and closing it must enable it
  // again.
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Extraction des versements"));
  EXPECT_EQ(w.grp_rubrique->title(), QStringLiteral("Configuration de l'extraction"));
  EXPECT_EQ(
      (QStringList{w.chk_extraire_avoirs->text(), w.chk_extraire_factures->text(), w.chk_extraire_bdc->text(),
                   w.chk_inclure_versements->text(), w.chk_inclure_acomptes->text()}),
      (QStringList{"Extraire Avoirs", "Extraire Factures", "Extraire Bons de commande", "Inclure Versements",
                   "Inclure Acomptes"}));
  EXPECT_EQ(w.btn_parcourir->text(), QStringLiteral("&Parcourir"));
  EXPECT_EQ(w.btn_extraction->text(), QStringLiteral("&Lancer l'extraction dans le fichier sélectionné"));
  EXPECT_EQ(w.btn_fermer->text(), QStringLiteral("&Fermer"));

  const QList<QCheckBox*> boxes = {w.chk_extraire_avoirs, w.chk_extraire_factures, w.chk_extraire_bdc,
                                   w.chk_inclure_versements, w.chk_inclure_acomptes};
  // The second round checks that changing every field, closing and reopening brings back all the
  // defaults rather than the last values typed.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first opening" : "opened again after changes");
    EXPECT_EQ(w.DTPicker1->text(), QStringLiteral("01/12/2026"));  // the first day of today's month
    EXPECT_EQ(w.DTPicker2->text(), QStringLiteral("14/12/2026"));  // today
    for (QCheckBox* box : boxes) EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    EXPECT_TRUE(w.txt_fichier->text().isEmpty());

    // Dates are typed as bare digits, day then month then year, and the check on the next line
    // confirms the picker read them that way.
    typeDate(w.DTPicker1, "05112026");
    EXPECT_EQ(w.DTPicker1->date(), QDate(2026, 11, 5));
    for (QCheckBox* box : boxes) click(box);
    for (QCheckBox* box : boxes) EXPECT_FALSE(box->isChecked());
    typeFile(w, path());
    click(w.btn_fermer);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(main->isEnabled());
    openFromMenu();
  }
}

TEST_F(FormExtractionTest, TheChecksRunInTheirOrderAndWriteNothing) {
  struct Case {
    const char* name;
    std::vector<QCheckBox * FormExtraction::*> untick;
    const char* debut;  // typed into DTPicker1, nullptr to keep the default
    bool file;
    const char* message;
  };
  const QString file = path();
  // The cases are chosen to show which check reports first when several would fail: nothing to
  // extract beats reversed dates, which beat a missing file.
  const Case cases[] = {
      {"only the credit notes, nothing included",
       {&FormExtraction::chk_extraire_factures, &FormExtraction::chk_extraire_bdc,
        &FormExtraction::chk_inclure_versements, &FormExtraction::chk_inclure_acomptes},
       nullptr,
       true,
       "Rien à extraire !"},
      {"no kind of document",
       {&FormExtraction::chk_extraire_avoirs, &FormExtraction::chk_extraire_factures,
        &FormExtraction::chk_extraire_bdc},
       nullptr,
       true,
       "Rien à extraire !"},
      {"nothing included, the dates reversed and no file: the first check speaks",
       {&FormExtraction::chk_inclure_versements, &FormExtraction::chk_inclure_acomptes},
       "15122026",
       false,
       "Rien à extraire !"},
      {"the dates reversed and no file",
       {},
       "15122026",
       false,
       "La date de début est plus grande que votre date de fin !"},
      {"no file", {}, "14122026", false, "Merci de séléctionner un fichier pour l'extraction."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormExtraction& w = openFromMenu();
    // Each member pointer is applied to the window just opened, so the case list stays valid
    // across openings.
    for (auto box : c.untick) click(w.*box);
    if (c.debut) typeDate(w.DTPicker1, c.debut);
    if (c.file) typeFile(w, file);
    // Clearing the record makes index 0 the box raised by this case's click alone.
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    click(w.btn_extraction);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    // Any failed check must stop before the file is created, and the window stays open so the user
    // can correct the fields.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(w.isVisible());
    click(w.btn_fermer);
  }
}

TEST_F(FormExtractionTest, BrowseFillsTheFileBoxAndACancelKeepsIt) {
  FormExtraction& w = openFromMenu();
  // The browse dialog returns this path; an empty value acts as a cancel, and a cancel must keep
  // the previously chosen path.
  desktop.nextFile = path();
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier->text(), path());
  desktop.nextFile.clear();  // the dialog cancelled
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier->text(), path());
}

TEST_F(FormExtractionTest, AnExportWritesThePeriodAndSaysSo) {
  fixture();
  FormExtraction& w = openFromMenu();
  typeDate(w.DTPicker1, "01032026");
  typeDate(w.DTPicker2, "31032026");
  desktop.nextFile = path();
  click(w.btn_parcourir);

  boxes.answer(MsgResult::Ok);
  click(w.btn_extraction);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kSuccess);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Résultat de l'opération"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);
  const QByteArray header =
      "Num\xE9ro;Type pi\xE8"
      "ce;Categorie;Client;Date;Type de paiement;Mode de paiement;Montant TTC;Facture li\xE9"
      "e;\r\n";
  // Orders come first, then invoice deposits and payments, then credit notes; the uncategorised
  // invoice's payment of 1,00 gives no line. The credit note's 107,64 is the total of its single
  // line, as checked by calcul_total below, and it names its linked invoice.
  EXPECT_EQ(bytes(path()),
            header +
                "B000001;Bon de commande;;Dupr\xE9 SARL;02/03/2026;Acompte;Ch\xE8que;40,00;;\r\n"
                "F000001;Facture;Travaux;Martin Paul;04/03/2026;Acompte;Virement;25,00;;\r\n"
                "F000001;Facture;Travaux;Martin Paul;09/03/2026;Versement;Esp\xE8"
                "ces;60,00;;\r\n"
                "A000001;Avoir;;Martin Paul;31/03/2026;Avoir;;107,64;F000001;\r\n");
  // The mask keeps the owner, group and other bits and drops Qt's separate user bits, so the file
  // must be readable and writable by its owner only, with nothing for group or others.
  EXPECT_EQ(QFile::permissions(path()) & QFileDevice::Permissions(0x7077),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_TRUE(w.isVisible());

  // Orders ticked without their deposits give no line; the file is replaced without a question.
  click(w.chk_inclure_acomptes);
  boxes.answer(MsgResult::Ok);
  click(w.btn_extraction);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, kSuccess);
  EXPECT_EQ(bytes(path()), header +
                               "F000001;Facture;Travaux;Martin Paul;09/03/2026;Versement;Esp\xE8"
                               "ces;60,00;;\r\n"
                               "A000001;Avoir;;Martin Paul;31/03/2026;Avoir;;107,64;F000001;\r\n");
  // Worked total of the credit note's line: 100 less 10 leaves 90, plus 19.6 % of 90, that is
  // 17.64, giving 107.64.
  EXPECT_DOUBLE_EQ(w.calcul_total(QStringLiteral("R;Remise;1;100;19,6;10|")), 100 - 10 + 90 * 0.196);
}

TEST_F(FormExtractionTest, AFileThatCannotBeWrittenIsReportedAndNoSuccessIsShown) {
  fixture();
  FormExtraction& w = openFromMenu();
  typeDate(w.DTPicker1, "01032026");
  typeDate(w.DTPicker2, "31032026");
  // The folder in this path does not exist, so opening the file for writing fails.
  const QString unwritable = path("dossier absent/versements.csv");
  typeFile(w, unwritable);
  boxes.answer(MsgResult::Ok);
  click(w.btn_extraction);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("L'extraction n'a pas été effectuée : le fichier « %1 » ne peut pas être écrit.\n\n")
          .arg(unwritable)))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  // A failed write must not leave a file behind under the requested name.
  EXPECT_FALSE(QFile::exists(unwritable));
}

TEST_F(FormExtractionTest, LinesLeftOutAreNamedInTheClosingMessage) {
  ExportRows rows(*db);
  // The first client name holds a letter the file's encoding cannot store, so that credit note is
  // left out and named by its number in the closing message.
  rows.document(QStringLiteral("Avoir"), 3, QStringLiteral("Łukasz Nowak"), QStringLiteral("2026-12-02"));
  rows.document(QStringLiteral("Avoir"), 4, QStringLiteral("Nowak"), QStringLiteral("2026-12-03"));
  FormExtraction& w = openFromMenu();
  typeFile(w, path());
  boxes.answer(MsgResult::Ok);
  click(w.btn_extraction);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            kSuccess + QStringLiteral("\n\n1 ligne n'a pas été écrite : elle contient un caractère "
                                      "que le fichier ne peut pas représenter (A000003)."));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Résultat de l'opération"));
  // A closing message that lists left-out lines keeps the success title but uses the exclamation
  // style.
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  // A credit note with no lines and no linked invoice is written with a total of 0 and the word
  // aucune in place of the invoice number.
  EXPECT_TRUE(bytes(path()).endsWith("\r\nA000004;Avoir;;Nowak;03/12/2026;Avoir;;0;aucune;\r\n"));
}

TEST_F(FormExtractionTest, AReadThatFailsIsToldOnceByWhatItIsAndTheFileStaysAsItWas) {
  fixture();
  struct Case {
    const char* name;
    std::vector<QCheckBox * FormExtraction::*> untick;
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"order deposits unreadable",
       {},
       ReadFailure::hiddenTable(db, "acompte"),
       "Les acomptes des bons de commande n'ont pas pu être lus"},
      {"invoice payments unreadable",
       {&FormExtraction::chk_extraire_bdc},
       ReadFailure::hiddenTable(db, "versement"),
       "Les acomptes et versements des factures n'ont pas pu être lus"},
      {"credit notes unreadable",
       {&FormExtraction::chk_extraire_bdc, &FormExtraction::chk_extraire_factures},
       ReadFailure::hiddenTable(db, "facture"),
       "Les avoirs n'ont pas pu être lus"},
      {"server stopped",
       {},
       ReadFailure::serverStopped(db),
       "Les acomptes des bons de commande n'ont pas pu être lus"},
  };
  // Each case first writes a known file, so that a failed read can be shown to leave the previous
  // export untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile previous(path());
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("previous export\r\n");
    previous.close();
    FormExtraction& w = openFromMenu();
    typeDate(w.DTPicker1, "01032026");
    typeDate(w.DTPicker2, "31032026");
    // Unticking the kinds read earlier lets the failure of a later read be reached; with nothing
    // unticked, a stopped server is reported by the first read, the order deposits.
    for (auto box : c.untick) click(w.*box);
    typeFile(w, path());
    // The failure is set up only after the fields are filled and is lifted right after the click,
    // so only the export's own reads meet it.
    c.failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    click(w.btn_extraction);
    c.failure.end();
    // Wrapped so that a failed assertion inside ends this case before boxes.shown[0] is indexed
    // below.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    const QString& text = boxes.shown[0].text;
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nL'extraction n'a pas été effectuée."))) << text.toStdString();
    EXPECT_EQ(bytes(path()), QByteArray("previous export\r\n"));
    // Listing hidden files as well shows that no temporary or partial file remains beside the
    // original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("versements.csv")});
    EXPECT_TRUE(w.isVisible());
    click(w.btn_fermer);
  }
}

TEST_F(FormExtractionTest, AnExportWhoseConnectionIsKilledPartwaySaysSoAndLeavesNoFile) {
  ExportRows rows(*db);
  const int invoice = rows.document(QStringLiteral("Facture"), 1, QStringLiteral("Martin Paul"),
                                    QStringLiteral("2026-12-01"));
  // Thousands of credit notes of this month, whose linked invoice is read note by note.
  rows.creditNotes(5000, QStringLiteral("2026-12-02"), invoice);
  FormExtraction& w = openFromMenu();
  typeFile(w, path());

  // Another workstation ends the export's connection while it reads the linked invoices.
  KillWhileRunning other(QStringLiteral("SELECT numero_facture FROM facture WHERE id_facture"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_extraction);
  QString why;
  // Without a confirmed kill the rest of the test would prove nothing, so it stops here and prints
  // the reason given.
  ASSERT_TRUE(other.killed(&why)) << why.toStdString();

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral(
      "Les avoirs n'ont pas pu être lus :\n\nLa lecture des lignes a été interrompue avant leur fin.")))
      << boxes.shown[0].text.toStdString();
  EXPECT_NE(boxes.shown[0].text, kSuccess);
  // An export cut off partway must not leave the target file or any leftover file in the folder.
  EXPECT_FALSE(QFile::exists(path()));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}
