/*
 * Drives printing from the main window's register end to end. The fixture installs a recording
 * preview so a test can read the operations a print produces. It can also uninstall that preview
 * to reach Qt's real preview dialog, which a 20 ms timer finds and drives while the click that
 * opened it is still waiting inside the dialog's loop. Data goes in through SQL: client 4,
 * documents built from numbered article rows, payments and configuration updates. Results are
 * checked through the recorded message boxes, the est_imprime column, and PDFs read back with the
 * pdftotext, pdfinfo and pdfimages command-line tools.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "AppFixture.h"
#include "core/printing/PrintOperations.h"
#include "platform/Forms.h"
#include "platform/PrintPreview.h"
#include "platform/PrintRenderer.h"
#include "windows/shell/Form1.h"

namespace {

// The preview replaced by a record of what it was given.
class RecordingPreview : public PrintPreview {
 public:
  // One call to show: the operations vector is copied into the record, so the test can read it
  // after the print has returned.
  struct Shown {
    std::vector<PrintOperation> operations;
    QString title;
  };
  void show(const std::vector<PrintOperation>& operations, const QString& title) override {
    shown.push_back({operations, title});
  }
  // Records in call order; one print is expected to add exactly one entry.
  std::vector<Shown> shown;
};

// Keeps the strings of Text operations only, in drawing order; tests match them whole, so leading
// spaces such as in " Livré - Posé" are part of the expected text.
QStringList textsOf(const std::vector<PrintOperation>& operations) {
  QStringList texts;
  for (const PrintOperation& o : operations) {
    if (o.type == PrintOperation::Type::Text) texts << o.text;
  }
  return texts;
}

// The text of one page of a PDF file, through pdftotext.
QString pdfText(const QString& path, int page) {
  // -layout keeps the printed columns apart, and -f and -l equal to `page` limit the output to
  // that page; "-" sends it to standard output. If the tool cannot run, the output is empty and
  // the calling checks fail.
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
           QString::number(page), path, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The left and top edges, in twips, of the first word `word` on a page of a PDF file; (-1, -1) when
// it is not there.
QPoint wordAt(const QString& path, int page, const QString& word) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
           QString::number(page), path, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  // pdftotext -bbox writes one word element per word, with its box in points; one point is 20
  // twips, so an xMin of 425 becomes 8500. The first matching word in the output wins.
  const QRegularExpression box(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
  for (auto it = box.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(3) == word)
      return QPoint(qRound(m.captured(1).toDouble() * 20), qRound(m.captured(2).toDouble() * 20));
  }
  return QPoint(-1, -1);
}

// Runs any PDF tool with up to 30 s to finish and returns only its standard output; the tests then
// count or match lines in it.
QString pdfTool(const QString& tool, const QStringList& arguments) {
  QProcess p;
  p.start(tool, arguments);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Every print in these tests reaches this recorder unless a test installs nullptr to get the
    // real preview window.
    PrintPreview::install(&preview);
    // Client 4 is a company whose rcs and tva columns reach the printout as "RCS: Lyon B 123" and
    // "TVA Intra: FR12123".
    db->exec(
        QStringLiteral("INSERT INTO client (id_client, date_creation, nom, societe, rcs, tva) VALUES "
                       "(4, '2005-07-04', '', 'Durand SA', 'Lyon B 123', 'FR12123')"));
  }
  void TearDown() override {
    // Removed before the fixture goes away, since the recorder it points to is a member of the
    // fixture.
    PrintPreview::install(nullptr);
    AppTest::TearDown();
  }

  // The placeholders are bound in order (id, numero, type, contenu). Carriage of 12,50 is added
  // into the totals, and the comment field prints as " Livré - Posé".
  void document(int id, const char* type, int numero, const QString& contenu) {
    db->exec(
        QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                       "date_creation, date_echeance, contenu, port, acompte, commentaires) "
                       "VALUES (?, ?, ?, 4, 'Durand SA;3 place Bellecour;69002;Lyon;;;;;', '2026-12-05', "
                       "'2027-01-05', ?, '12,50', '0', 'Livré#;R;#Posé')"),
        {id, numero, type, contenu});
  }
  // Each row is one unit at 10,000 with rate 20, which the totals count as 12,00. A 21-row invoice
  // spreads over 2 pages and a 41-row order over 3.
  static QString lines(int count) {
    QString contenu;
    for (int i = 1; i <= count; ++i) contenu += QStringLiteral("R%1;Article numéro %1;1;10,000;20;0|").arg(i);
    return contenu;
  }

  Form1& mainWindow() {
    Form1& f = form<Form1>();
    // Shown so that clicks land on laid-out rows and visualItemRect gives real positions.
    f.show();
    return f;
  }
  // Clicks the register's row of a document, as the user does.
  void clickRow(Form1& f, int id) {
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = f.List->topLevelItem(i);
      // Rows carry "<id>#" in column 0's UserRole data; document 2 is found as "2#".
      if (item->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        QTest::mouseClick(f.List->viewport(), Qt::LeftButton, {}, f.List->visualItemRect(item).center());
        // The click must also make the row current, since printing works on the current row.
        ASSERT_EQ(f.List->currentItem(), item);
        return;
      }
    }
    FAIL() << "no register row for document " << id;
  }
  // Looked up again on each call, because printing rebuilds the register and earlier item pointers
  // cannot be reused.
  QTreeWidgetItem* rowOf(Form1& f, int id) {
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        return f.List->topLevelItem(i);
      }
    }
    return nullptr;
  }
  // Clicks the print button with the real preview window, which prints its pages to `pdf` as the
  // print dialog does for "Print to File (PDF)"; gives the preview's title and page count.
  void printFromThePreview(Form1& f, const QString& pdf, QString* title = nullptr, int* pages = nullptr) {
    // With no recorder installed, the program opens a real QPrintPreviewDialog.
    PrintPreview::install(nullptr);
    QTimer poll;
    // The click below does not return until the modal dialog closes, so the timer, serviced by the
    // dialog's event loop, does the driving. It stops once it sees the dialog, prints every page
    // to `pdf`, then rejects the dialog so the click returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll.stop();
      if (title) *title = dialog->windowTitle();
      if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) {
        if (pages) *pages = widget->pageCount();
        dialog->printer()->setOutputFileName(pdf);
        widget->print();
      }
      dialog->reject();
    });
    // Started before the click, so the first tick can come while the dialog is already showing.
    poll.start(20);
    QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);
  }
  QString sourceFile(const QString& relative) {
    // Resolves `relative` against the parent of the schema file's directory, where the program's
    // resources are read from.
    return QFileInfo(QStringLiteral(BREVIX_SCHEMA_FILE)).absolutePath() + QStringLiteral("/../") + relative;
  }

  RecordingPreview preview;
};

}  // namespace

TEST_F(PrintRunTest, AnEmptyRegisterPrintsNothingButRereadsTheConfiguration) {
  Form1& f = mainWindow();
  // The configuration changes after the window has loaded it; the assertions below show that the
  // print button reads it again even when nothing gets printed.
  db->exec(
      QStringLiteral("UPDATE configuration SET devise = 'CHF', encart_avoir = 'NOTE DE CREDIT', logo = '', "
                     "calculatrice = '/usr/bin/true'"));
  // Queued before the click so the recorded box returns Ok at once instead of waiting.
  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Aucune piéce commerciale à imprimer !"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_TRUE(preview.shown.empty());
  EXPECT_EQ(f.devise, QStringLiteral("CHF"));
  EXPECT_EQ(f.encart_avoir, QStringLiteral("NOTE DE CREDIT"));
  // An empty logo setting falls back to Images/Logo.bmp in the desktop folder.
  EXPECT_EQ(f.logo, desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
  EXPECT_EQ(f.calculatrice, QStringLiteral(BREVIX_DEFAULT_CALCULATOR));
}

TEST_F(PrintRunTest, RowsButNoneSelectedPrintNothing) {
  document(1, "Devis", 1, lines(1));
  Form1& f = mainWindow();
  // Clearing both the selection and the current item leaves rows on screen with nothing chosen.
  f.List->clearSelection();
  f.List->setCurrentItem(nullptr);
  boxes.answer(MsgResult::Ok);
  f.menuImprimer->trigger();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Aucune piéce commerciale à imprimer !"));
  EXPECT_TRUE(preview.shown.empty());
  // A print that did not happen leaves the mark unset.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 1")), QString());
}

TEST_F(PrintRunTest, ThePrintButtonMarksTheDocumentPrintedAndShowsItsPages) {
  document(1, "Devis", 1, lines(1));
  document(2, "Facture", 12, lines(21));
  db->exec(
      QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                     "(2, '2026-12-06', 'Chèque', '100,00')"));
  Form1& f = mainWindow();
  clickRow(f, 2);
  // Before printing the row carries no printed icon; after the rebuild it does.
  EXPECT_TRUE(rowOf(f, 2)->icon(0).isNull());
  QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);

  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 2")),
            QStringLiteral("oui"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 1")), QString());
  // The register was rebuilt with the document shown printed; the first row is the newest.
  EXPECT_EQ(f.ligne_selectionnee, 1);
  ASSERT_NE(rowOf(f, 2), nullptr);
  EXPECT_FALSE(rowOf(f, 2)->icon(0).isNull());

  ASSERT_EQ(preview.shown.size(), 1u);
  const std::vector<PrintOperation>& ops = preview.shown[0].operations;
  EXPECT_EQ(preview.shown[0].title, QStringLiteral("Facture F000012"));
  // 21 rows need 2 pages, and the page headers below give each page number out of the total.
  EXPECT_EQ(pageCount(ops), 2);
  const QStringList texts = textsOf(ops);
  EXPECT_TRUE(texts.contains(QStringLiteral("Facture n° F000012 - Page 1/2")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Facture n° F000012 - Page 2/2")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Votre Entreprise SARL")));
  EXPECT_TRUE(texts.contains(QStringLiteral("RCS: Lyon B 123")));
  EXPECT_TRUE(texts.contains(QStringLiteral("TVA Intra: FR12123")));
  EXPECT_TRUE(texts.contains(QStringLiteral(" Livré - Posé")));
  EXPECT_TRUE(texts.contains(QStringLiteral("100,00")));  // the payments
  EXPECT_TRUE(texts.contains(QStringLiteral("164,50")));  // 21 x 12,00 + 12,50 - 100,00 remaining
  const auto logo = std::find_if(ops.begin(), ops.end(), [](const PrintOperation& o) {
    return o.type == PrintOperation::Type::Picture;
  });
  ASSERT_NE(logo, ops.end());
  // For a Picture operation the text field holds the picture's file path.
  EXPECT_EQ(logo->text, desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
}

TEST_F(PrintRunTest, TheFileMenuPrintsWithSettingsChangedElsewhere) {
  document(1, "Avoir", 3, lines(2));
  Form1& f = mainWindow();
  clickRow(f, 1);
  // Another workstation changes the credit-note caption and the politeness formula.
  db->exec(
      QStringLiteral("UPDATE configuration SET encart_avoir = 'NOTE DE CREDIT', politesse = 'Bien à vous.'"));
  f.menuImprimer->trigger();

  ASSERT_EQ(preview.shown.size(), 1u);
  const QStringList texts = textsOf(preview.shown[0].operations);
  EXPECT_TRUE(texts.contains(QStringLiteral("Avoir n° A000003 - Page 1/1")));
  EXPECT_TRUE(texts.contains(QStringLiteral("NOTE DE CREDIT")));
  EXPECT_TRUE(texts.contains(QStringLiteral(" Bien à vous.")));
  // This heading belongs to credit notes only.
  EXPECT_TRUE(texts.contains(QStringLiteral("Justification(s) de l'avoir")));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 1")),
            QStringLiteral("oui"));
}

TEST_F(PrintRunTest, APdfOfThePagesHoldsEachTextOnItsPage) {
  document(2, "Facture", 12, lines(21));
  // A real bitmap, so the PDF carries the logo.
  db->exec(QStringLiteral("UPDATE configuration SET logo = ?"),
           {sourceFile(QStringLiteral("resources/Images/Logo.bmp"))});
  Form1& f = mainWindow();
  clickRow(f, 2);
  QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);
  ASSERT_EQ(preview.shown.size(), 1u);
  const std::vector<PrintOperation>& ops = preview.shown[0].operations;

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("facture.pdf"));
  QString error;
  ASSERT_TRUE(PrintRenderer::writePdf(ops, pdf, &error)) << error.toStdString();
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Every PDF file begins with the bytes "%PDF-".
  EXPECT_TRUE(file.read(5) == "%PDF-");

  const QString info = pdfTool(QStringLiteral("pdfinfo"), {pdf});
  // pdfinfo gives the page count and names the A4 paper size.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("pts (A4)"))) << info.toStdString();
  // The logo on each page.
  EXPECT_EQ(
      pdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(QStringLiteral(" image ")),
      2);

  const QString page1 = pdfText(pdf, 1);
  const QString page2 = pdfText(pdf, 2);
  for (const char* t :
       {"Facture n° F000012 - Page 1/2", "Votre Entreprise SARL", "Date, le", "Durand SA", "RCS: Lyon B 123",
        "FACTURE", "DESIGNATION", "Article numéro 20", "LA FACTURE S'ETEND SUR PLUSIEURS PAGES",
        "(les totaux sont affichés à la dernière page)", "Merci de votre confiance."}) {
    EXPECT_TRUE(page1.contains(QString::fromUtf8(t))) << t;
  }
  for (const char* t : {"Facture n° F000012 - Page 2/2", "Article numéro 21", "TOTAUX", "VERSEMENTS RECUS",
                        "RESTE A PAYER", "264,50", "1735,01", "Merci de votre confiance."}) {
    EXPECT_TRUE(page2.contains(QString::fromUtf8(t))) << t;
  }
  // The totals appear on the last page only, and the carry-over notice only on the pages before
  // it.
  EXPECT_FALSE(page1.contains(QStringLiteral("RESTE A PAYER")));
  EXPECT_FALSE(page2.contains(QStringLiteral("S'ETEND SUR PLUSIEURS PAGES")));
  EXPECT_FALSE(page1.contains(QStringLiteral("Article numéro 21")));
  // Texts stand where the layout puts them, measured from the paper's corner.
  const QPoint title = wordAt(pdf, 1, QStringLiteral("Facture"));
  // In twips from the top-left corner of the paper; the y tolerance is wider, as text tools
  // measure word tops loosely.
  EXPECT_NEAR(title.x(), 8500, 20);
  EXPECT_NEAR(title.y(), 100, 60);
  const QPoint remaining = wordAt(pdf, 2, QStringLiteral("RESTE"));
  EXPECT_NEAR(remaining.x(), 6850, 20);
  EXPECT_NEAR(remaining.y(), 14400, 60);

  // A page drawn on an image carries ink where the title stands.
  const QImage image = PrintRenderer::pageImage(ops, 1, 96);
  // A4 is 210 by 297 mm, which at 96 dpi rounds to 794 by 1123 pixels.
  ASSERT_EQ(image.size(), QSize(794, 1123));
  bool ink = false;
  // One pixel at 96 dpi is 1440 / 96 = 15 twips, so the title area starting at twip 8500 begins at
  // pixel 566 across and pixel 6 down.
  for (int x = 8500 / 15; x < 11000 / 15 && !ink; ++x) {
    for (int y = 100 / 15; y < 300 / 15 && !ink; ++y) ink = image.pixelColor(x, y) != QColor(Qt::white);
  }
  EXPECT_TRUE(ink);
  // There is no page 3 in a 2-page document, so the image is null.
  EXPECT_TRUE(PrintRenderer::pageImage(ops, 3).isNull());
}

TEST_F(PrintRunTest, ALogoThatIsNotAPictureLeavesItsPlaceEmpty) {
  QTemporaryDir dir;
  QFile text(dir.filePath(QStringLiteral("logo.bmp")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("pas une image");
  text.close();
  // A missing file, a directory, a text file named like a bitmap, and an endless device: none of
  // them gives a picture.
  for (const QString& logo : {dir.filePath(QStringLiteral("absent.bmp")), dir.path(), text.fileName(),
                              QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(logo.toStdString());
    EXPECT_TRUE(PrintRenderer::readPicture(logo).isNull());
    PrintRecorder r;
    r.BeginDocument();
    // The logo is drawn with no picture behind it, and the text after it must still print.
    r.DrawPicture(logo, 300, 390);
    r.PrintText(QStringLiteral("Sans logo"), 300, 1450, QStringLiteral("Arial"), 12, PrintColour::kNavy,
                true);
    r.EndDocument();
    const QString pdf = dir.filePath(QStringLiteral("sans-logo.pdf"));
    ASSERT_TRUE(PrintRenderer::writePdf(r.operations(), pdf));
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Sans logo")));
    EXPECT_EQ(
        pdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).count(QStringLiteral(" image ")),
        0);
  }
  EXPECT_FALSE(PrintRenderer::readPicture(sourceFile(QStringLiteral("resources/Images/Logo.bmp"))).isNull());
  // Writing into a directory that does not exist fails, even with no operations.
  EXPECT_FALSE(PrintRenderer::writePdf({}, dir.filePath(QStringLiteral("absent/x.pdf"))));
}

TEST_F(PrintRunTest, ThePreviewShowsEveryPageAndPrintsThemToAFile) {
  // 41 rows give 3 pages, with row 41 alone on the last one.
  document(2, "Bon de commande", 4, lines(41));
  Form1& f = mainWindow();
  clickRow(f, 2);

  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("commande.pdf"));
  int pages = -1;
  QString title;
  printFromThePreview(f, pdf, &title, &pages);
  // The real preview reports the same page count the layout produced.
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(title, QStringLiteral("Aperçu avant impression - Bon de commande B000004"));

  EXPECT_TRUE(pdfTool(QStringLiteral("pdfinfo"), {pdf})
                  .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
  EXPECT_TRUE(pdfText(pdf, 3).contains(QStringLiteral("TOTAL TTC A PAYER")));
  EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("LE BON DE COMMANDE S'ETEND SUR PLUSIEURS PAGES")));
  const QPoint title1 = wordAt(pdf, 1, QStringLiteral("Bon"));
  EXPECT_NEAR(title1.x(), 7400, 20);
  EXPECT_NEAR(title1.y(), 100, 60);
  const QPoint row41 = wordAt(pdf, 3, QStringLiteral("R41"));
  // Row 41 heads the rows of page 3, near the left margin.
  EXPECT_NEAR(row41.x(), 375, 20);
  EXPECT_NEAR(row41.y(), 4100, 60);
}

TEST_F(PrintRunTest, AFileThatCannotBeWrittenIsReportedAndNothingIsPrinted) {
  document(2, "Facture", 4, lines(3));
  Form1& f = mainWindow();
  clickRow(f, 2);

  QTemporaryDir dir;
  // The parent directory does not exist, so the file cannot be created.
  const QString pdf = dir.filePath(QStringLiteral("absent/facture.pdf"));
  boxes.answer(MsgResult::Ok);
  printFromThePreview(f, pdf);

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("L'impression n'a pas pu commencer.\n\nLe fichier « %1 » ne peut pas être écrit.").arg(pdf));
  // Nothing was written to a file that could not be opened.
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintRunTest, QtsPrintingWindowsSpeakFrench) {
  // The recorder is removed for the whole test so Qt's own preview and print dialogs appear.
  PrintPreview::install(nullptr);  // the real preview window
  document(2, "Facture", 4, lines(3));
  Form1& f = mainWindow();
  clickRow(f, 2);

  QStringList seen;
  QTimer poll;
  // The ticks alternate between windows: the first sight of the preview clicks its print tool, the
  // next tick finds the print dialog and records its title and visible buttons, and the tick after
  // that, back on the preview, closes it and stops.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal)) {
      if (!seen.isEmpty()) {
        preview->reject();
        poll.stop();
        return;
      }
      seen << QStringLiteral("preview");
      // Wide enough for every tool of the bar to show.
      preview->resize(1400, 900);
      QCoreApplication::processEvents();
      for (QToolBar* bar : preview->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
          if (action->text() != QStringLiteral("Imprimer")) continue;
          QWidget* button = bar->widgetForAction(action);
          // A failed assertion here ends only this timer callback.
          ASSERT_TRUE(button && button->isVisible() && button->isEnabled());
          // Clicked once this check is done: the print dialog it opens is met by the next check.
          QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
          return;
        }
      }
      seen << QStringLiteral("no print button");
      preview->reject();
      poll.stop();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      seen << dialog->windowTitle();
      for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isVisible()) seen << b->text();
      }
      dialog->reject();
    }
  });
  poll.start(20);
  QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);
  EXPECT_EQ(seen.value(0), QStringLiteral("preview"));
  EXPECT_EQ(seen.value(1), QStringLiteral("Imprimer"));
  EXPECT_TRUE(seen.contains(QStringLiteral("Annuler")));
}

TEST_F(PrintRunTest, AReadThatDoesNotFinishOrARefusedMarkingIsSaidOnceAndNothingIsPrinted) {
  // An account the server can lock out, which serverStopped needs to simulate a stopped server.
  writeConfig(db->lockableAccount());
  document(2, "Facture", 12, lines(10));  // 120,00 with the VAT, 132,50 with the carriage
  db->exec(
      QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                     "(2, '2026-12-06', 'Chèque', '70,00')"));
  Form1& f = mainWindow();
  using Change = std::pair<std::function<void()>, std::function<void()>>;
  // Turns a ReadFailure into the same start and end pair used by the hand-written cases.
  const auto changeOf = [](const ReadFailure& failure) { return Change{failure.start, failure.end}; };
  const auto renamed = [&](const char* table) { return changeOf(ReadFailure::hiddenTable(db, table)); };
  struct Case {
    const char* name;
    Change change;       // made before the click, undone after
    const char* says;    // how the message starts; empty: no message, and the document prints
    const char* driver;  // what the message holds of the driver's words
  } cases[] = {
      {"configuration unreadable", renamed("configuration"),
       "La configuration n'a pas pu être lue pour l'impression :\n\n", "configuration' doesn't exist"},
      {"document unreadable", renamed("facture"),
       "La pièce commerciale n'a pas pu être lue pour l'impression :\n\n", "facture' doesn't exist"},
      {"client unreadable", renamed("client"),
       "La fiche du client de la pièce commerciale n'a pas pu être lue pour l'impression :\n\n",
       "client' doesn't exist"},
      {"payments unreadable", renamed("versement"),
       "Les versements de la facture n'ont pas pu être lus pour l'impression :\n\n",
       "versement' doesn't exist"},
      {"server stopped", changeOf(ReadFailure::serverStopped(db)),
       "La configuration n'a pas pu être lue pour l'impression :\n\n", "La base de données est injoignable."},
      {"marking refused",
       {[this] {
          db->exec(
              QStringLiteral("CREATE TRIGGER pas_imprime BEFORE UPDATE ON facture FOR EACH ROW "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'marquage refusé'"));
        },
        [this] { db->exec(QStringLiteral("DROP TRIGGER pas_imprime")); }},
       "L'opération a été refusée par la base de données :\n\n",
       "marquage refusé"},
      {"document deleted from another workstation",
       {[this] { db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 2")); },
        [this] { document(2, "Facture", 12, lines(10)); }},
       "Cette pièce commerciale n'existe plus.",
       ""},
      // The deposit prints as the document stores it: the deposit rows are not read.
      {"deposits unreadable", renamed("acompte"), "", ""},
  };
  // Each case starts from an unprinted document 2, a refreshed register and cleared records, so
  // results from one case do not carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(QStringLiteral("UPDATE facture SET est_imprime = ''"));
    QTest::mouseClick(f.btn_rafraichir, Qt::LeftButton);
    clickRow(f, 2);
    ASSERT_TRUE(f.btn_imprimer->isVisible());
    ASSERT_TRUE(f.btn_imprimer->isEnabled());
    boxes.shown.clear();
    preview.shown.clear();
    // The break is made after the row was chosen, so only the reads done by the print itself meet
    // it.
    c.change.first();
    // A box is answered only where one is expected to appear.
    if (*c.says) boxes.answer(MsgResult::Ok);
    QTest::mouseClick(f.btn_imprimer, Qt::LeftButton);
    // Undone before any assertion, so a fatal failure cannot leave the database broken.
    c.change.second();

    // The deposit case prints normally, with payments and client data intact.
    if (!*c.says) {
      EXPECT_TRUE(boxes.shown.empty());
      ASSERT_EQ(preview.shown.size(), 1u);
      const QStringList texts = textsOf(preview.shown[0].operations);
      EXPECT_TRUE(texts.contains(QStringLiteral("70,00")));  // the payments
      EXPECT_TRUE(texts.contains(QStringLiteral("62,50")));  // 132,50 less 70,00 paid
      EXPECT_TRUE(texts.contains(QStringLiteral("RCS: Lyon B 123")));
      EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 2")),
                QStringLiteral("oui"));
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.says)))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(c.driver)))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(preview.shown.empty());
    // A refused read or refused marking leaves the document unmarked and nothing shown.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 2")), QString());
  }
}
