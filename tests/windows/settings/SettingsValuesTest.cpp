/*
 * Drives the configuration dialogs opened from the main window's menu by typing and clicking. For
 * each value it checks three places: the configuration row with id 1, the main window's copy of
 * it, and the dialog's own boxes. Every save is answered in advance through boxes.answer, and
 * shownBoxes drains the recorded messages so each check sees only what appeared since the last
 * one. Reopening a dialog through its menu trigger reloads it from the row, which is how the tests
 * tell what was typed from what was stored. The last test opens a new quote to show the saved
 * values reaching another window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QToolBar>

#include "SettingsFixture.h"
#include "core/NumberText.h"
#include "windows/documents/FormDevis.h"
#include "windows/settings/FormCalculatrice.h"
#include "windows/settings/FormConfigDevise.h"
#include "windows/settings/FormConfigEntete.h"
#include "windows/settings/FormConfigLibelle.h"
#include "windows/settings/FormConfigPolitesse.h"
#include "windows/settings/FormConfigTVA.h"

namespace {

// Adds helpers for the header dialog's logo preview and for pressing toolbar buttons by position.
class SettingsValuesTest : public SettingsTest {
 protected:
  // A 176 x 70 picture of one colour, saved as a BMP file in the program's folder.
  QString picture(const QString& name, const QColor& colour) {
    // 176 x 70 is also the size the header test expects of the preview's contents area.
    QImage image(176, 70, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = desktop.folder.path() + u'/' + name;
    // QImage::save does not create folders, so a name with a subfolder such as Images/ only works
    // if that folder already exists under the desktop folder.
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
  // Samples pixel (10, 10), well inside a one-colour 176 x 70 picture; an invalid QColor stands
  // for "no pixmap shown", so it never equals a real colour.
  static QColor previewColour(const FormConfigEntete& w) {
    const QPixmap shown = w.img_logo->pixmap();
    return shown.isNull() ? QColor() : shown.toImage().pixelColor(10, 10);
  }
  // Clicks a button of the main window's toolbar.
  void toolbar(int index) {
    // index counts from 1 as the tests do: toolbar(1) takes action 0 and toolbar(13) takes action
    // 12. Clicking the action's widget goes through the toolbar as a user would.
    QAction* action = main->Toolbar1->actions().at(index - 1);
    QTest::mouseClick(main->Toolbar1->widgetForAction(action), Qt::LeftButton);
  }
};

}  // namespace

TEST_F(SettingsValuesTest, HeaderStoresTheDefaultLogoWithSlashesAndTheFooterOnOneLine) {
  FormConfigEntete& w = open<FormConfigEntete>(&Form1::menuLogo);
  // An emptied logo box makes the save fall back to the default picture path, which is then both
  // stored and copied to the main window.
  retype(w.txt_fichier_logo, QString());
  retype(w.txt_entete1, QStringLiteral("Menuiserie Dupré"));
  retype(w.txt_entete5, QString());
  retype(w.txt_encart_avoir, QStringLiteral("AVOIR N°"));
  retype(w.txt_baspage, QStringLiteral("SARL au capital de 8 000 €\nRCS Paris\nTVA FR00 000000000"));
  // Queued before the click, because the save shows a single confirmation box that consumes this
  // answer.
  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  EXPECT_EQ(shownBoxes(), QStringList{kSaved});
  // Applying clears the modified flag but keeps the dialog open.
  EXPECT_EQ(w.modifie, 0);
  EXPECT_TRUE(w.isVisible());

  const QString defaultLogo = desktop.folder.path() + QStringLiteral("/Images/Logo.bmp");
  // Each entry pairs the row's value with the main window's copy; ligne2_entete and encart_devis
  // were not typed, so they hold the fresh database's values.
  struct Column {
    const char* column;
    QString stored;
    QString copy;
  } columns[] = {
      {"logo", defaultLogo, main->logo},
      {"ligne1_entete", "Menuiserie Dupré", main->ligne1_entete},
      {"ligne2_entete", "1 rue de la République", main->ligne2_entete},
      {"ligne5_entete", "", main->ligne5_entete},
      {"encart_devis", "DEVIS", main->encart_devis},
      {"encart_avoir", "AVOIR N°", main->encart_avoir},
      {"texte_baspage", "SARL au capital de 8 000 € RCS Paris TVA FR00 000000000", main->texte_baspage},
  };
  for (const Column& c : columns) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(stored(c.column), c.stored);
    // The footer is the only column whose copy differs from the row: the row joins the lines with
    // spaces, and the copy is checked just below.
    if (QLatin1String(c.column) != QLatin1String("texte_baspage")) {
      EXPECT_EQ(c.copy, c.stored);
    }
  }
  // The main window keeps the footer's line breaks; the empty box stays empty until reopened.
  EXPECT_EQ(main->texte_baspage, QStringLiteral("SARL au capital de 8 000 €\nRCS Paris\nTVA FR00 000000000"));
  EXPECT_EQ(w.txt_fichier_logo->text(), QString());

  // Closing a dialog whose changes were applied asks nothing.
  click(w.btn_fermer);
  EXPECT_TRUE(boxes.shown.empty());
  // Reopening reloads the boxes from the row, so the logo box now shows the default path and the
  // footer its one-line form.
  main->menuLogo->trigger();
  EXPECT_EQ(w.txt_fichier_logo->text(), defaultLogo);
  EXPECT_EQ(w.txt_baspage->toPlainText(),
            QStringLiteral("SARL au capital de 8 000 € RCS Paris TVA FR00 000000000"));
}

TEST_F(SettingsValuesTest, HeaderKeepsATypedPathForTheMainWindowAndStoresItWithSlashes) {
  FormConfigEntete& w = open<FormConfigEntete>(&Form1::menuLogo);
  retype(w.txt_fichier_logo, QStringLiteral("C:\\Images\\logo.bmp"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  // Backslashes become slashes only in the row; the main window's copy keeps the path exactly as
  // typed.
  EXPECT_EQ(stored("logo"), QStringLiteral("C:/Images/logo.bmp"));
  EXPECT_EQ(main->logo, QStringLiteral("C:\\Images\\logo.bmp"));
}

TEST_F(SettingsValuesTest, HeaderPreviewsFollowTheBoxesAndTheChosenLogo) {
  // Images/Logo.bmp is the default picture, so red is what an empty stored logo previews; blue and
  // green are files chosen later.
  const QString red = picture(QStringLiteral("Images/Logo.bmp"), Qt::red);
  const QString blue = picture(QStringLiteral("bleu.bmp"), Qt::blue);
  const QString green = picture(QStringLiteral("vert.bmp"), Qt::green);
  // Has a picture's extension but text content, to show that a failed load leaves the earlier
  // preview in place.
  QFile notAPicture(desktop.folder.path() + QStringLiteral("/faux.bmp"));
  ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
  notAPicture.write("pas une image");
  notAPicture.close();

  FormConfigEntete& w = open<FormConfigEntete>(&Form1::menuLogo);
  EXPECT_EQ(w.txt_fichier_logo->text(), red);  // the stored logo is empty: the default picture
  EXPECT_EQ(previewColour(w), QColor(Qt::red));
  EXPECT_EQ(w.img_logo->contentsRect().size(), QSize(176, 70));

  // A header line shows in its preview at once.
  retype(w.txt_entete2, QStringLiteral("2 place de l'Église"));
  // A header line updates its label on each keystroke; the first line's label is larger than the
  // others, 12 points against 9.75.
  EXPECT_EQ(w.lbl_entete2->text(), QStringLiteral("2 place de l'Église"));
  EXPECT_EQ(w.lbl_entete1->font().pointSizeF(), 12);
  EXPECT_EQ(w.lbl_entete2->font().pointSizeF(), 9.75);
  EXPECT_EQ(w.modifie, 1);
  main->menuLogo->trigger();  // reloaded: clean again
  EXPECT_EQ(w.lbl_entete2->text(), QStringLiteral("1 rue de la République"));
  EXPECT_EQ(w.modifie, 0);

  // A path typed by hand changes the preview, and a file that is no picture leaves it.
  retype(w.txt_fichier_logo, blue);
  // Typing a path by hand changes the preview but leaves modifie at 0, unlike the browsed file
  // further down.
  EXPECT_EQ(previewColour(w), QColor(Qt::blue));
  // This file cannot be loaded, so the blue preview stays.
  retype(w.txt_fichier_logo, notAPicture.fileName());
  EXPECT_EQ(previewColour(w), QColor(Qt::blue));
  EXPECT_EQ(w.modifie, 0);

  // Browsing: a cancelled dialog changes nothing; a chosen file is shown and marks the dialog.
  desktop.nextFile.clear();
  // An empty nextFile plays a cancelled file dialog: the box, the preview and the flag all stay as
  // they were.
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier_logo->text(), notAPicture.fileName());
  EXPECT_EQ(previewColour(w), QColor(Qt::blue));
  EXPECT_EQ(w.modifie, 0);
  // A chosen file fills the box, changes the preview and sets modifie to 1.
  desktop.nextFile = green;
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier_logo->text(), green);
  EXPECT_EQ(previewColour(w), QColor(Qt::green));
  EXPECT_EQ(w.modifie, 1);

  // Escape on a modified dialog asks first. Yes answers the question and Ok the save confirmation,
  // so the answers are queued in the order the boxes appear.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  QTest::keyClick(w.txt_encart_bdc, Qt::Key_Escape);
  EXPECT_EQ(shownBoxes(), (QStringList{kQuestion, kSaved}));
  EXPECT_EQ(stored("logo"), green);
  EXPECT_EQ(main->logo, green);
}

TEST_F(SettingsValuesTest, CurrencyStoresTheRateWithACommaAndTheExampleFollowsTheTyping) {
  FormConfigDevise& w = open<FormConfigDevise>(&Form1::menuDevises);
  retype(w.txt_devise, QStringLiteral("CHF"));
  // The example rebuilds on every change; until the rate and the other currency are retyped it
  // shows the fresh database's values.
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1 CHF = 6,55957 FRF"));
  // Typed with a point; the row stores a comma, while the box and the example keep the point until
  // the dialog is reopened.
  retype(w.txt_taux_conversion, QStringLiteral("6.55957"));
  retype(w.txt_autre_devise, QStringLiteral("€"));
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1 CHF = 6.55957 €"));
  retype(w.txt_devise_details, QStringLiteral("Francs suisses"));
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1 CHF = 6.55957 €"));

  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  EXPECT_EQ(shownBoxes(), QStringList{kSaved});
  EXPECT_EQ(stored("devise"), QStringLiteral("CHF"));
  EXPECT_EQ(stored("devise_details"), QStringLiteral("Francs suisses"));
  EXPECT_EQ(stored("autre_devise"), QStringLiteral("€"));
  EXPECT_EQ(stored("taux_conversion"), QStringLiteral("6,55957"));
  EXPECT_EQ(main->devise, QStringLiteral("CHF"));
  EXPECT_EQ(main->devise_details, QStringLiteral("Francs suisses"));
  EXPECT_EQ(main->autre_devise, QStringLiteral("€"));
  // The main window holds the rate as a double.
  EXPECT_DOUBLE_EQ(main->taux_conversion, 6.55957);
  // The box keeps what was typed until the next opening.
  EXPECT_EQ(w.txt_taux_conversion->text(), QStringLiteral("6.55957"));
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1 CHF = 6.55957 €"));
  click(w.btn_fermer);
  main->menuDevises->trigger();
  // Once reopened, the example is built from the stored comma form.
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1 CHF = 6,55957 €"));

  // Empty labels and a negative rate are accepted.
  for (QLineEdit* label : {w.txt_devise, w.txt_autre_devise}) retype(label, QString());
  retype(w.txt_taux_conversion, QStringLiteral("-2"));
  // The example is "1 " + currency + " = " + rate + " " + other currency; with both labels empty
  // this gives "1  = -2 ", with two spaces and a trailing one.
  EXPECT_EQ(w.lbl_exemple->text(), QStringLiteral("1  = -2 "));
  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  // -2 has no decimal part, so the stored text has no comma.
  EXPECT_EQ(stored("taux_conversion"), QStringLiteral("-2"));
  EXPECT_EQ(stored("devise"), QString());
  EXPECT_DOUBLE_EQ(main->taux_conversion, -2);
}

TEST_F(SettingsValuesTest, VatRatesAreCheckedInOrderThenStoredWithCommas) {
  FormConfigTVA& w = open<FormConfigTVA>(&Form1::menuTVA);
  QLineEdit* const rates[] = {w.txt_tauxtva1, w.txt_tauxtva2, w.txt_tauxtva3, w.txt_tauxtva4};
  // Each case fills the four boxes; message is the refusal expected from the first box that is not
  // a number. Case one fails on box 1 although box 2 is also bad, so the checks run from box 1 to
  // box 4 and stop at the first failure. An empty box counts as not a number, as cases one and two
  // show.
  struct Case {
    std::array<const char*, 4> typed;
    const char* message;  // nullptr: saved
  } cases[] = {
      {{"", "abc", "", ""}, "Merci de saisir une valeur numérique dans le champ 'taux de TVA N°1'"},
      {{"20", "", "abc", "1"}, "Merci de saisir une valeur numérique dans le champ 'taux de TVA N°2'"},
      {{"20", "10", "5 %", "1"}, "Merci de saisir une valeur numérique dans le champ 'taux de TVA N°3'"},
      {{"20", "10", "5,5", "1,2,3"}, "Merci de saisir une valeur numérique dans le champ 'taux de TVA N°4'"},
      {{"19.6", "5.5", "0", "-1"}, nullptr},
      {{"5.5", "5.5", "20", "10"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed[0]);
    for (int i = 0; i < 4; ++i) retype(rates[i], QString::fromUtf8(c.typed[i]));
    // Read before the click so a refused save can be shown to leave both the row and the main
    // window's copy untouched.
    const QStringList before{stored("TauxTVA1"), stored("TauxTVA2"), stored("TauxTVA3"), stored("TauxTVA4")};
    const double copyBefore = main->TauxTVA1;
    boxes.answer(MsgResult::Ok);
    click(w.btn_appliquer);
    // A refused case stores none of the rates, not even the valid boxes before the bad one.
    if (c.message) {
      EXPECT_EQ(shownBoxes(),
                QStringList{QStringLiteral("[Erreur bloquante] ") + QString::fromUtf8(c.message)});
      EXPECT_EQ((QStringList{stored("TauxTVA1"), stored("TauxTVA2"), stored("TauxTVA3"), stored("TauxTVA4")}),
                before);
      EXPECT_DOUBLE_EQ(main->TauxTVA1, copyBefore);
    } else {
      EXPECT_EQ(shownBoxes(), QStringList{kSaved});
      for (int i = 0; i < 4; ++i) {
        // The expected stored text is NumberText::typed applied to what was typed.
        EXPECT_EQ(stored(QStringLiteral("TauxTVA%1").arg(i + 1).toLatin1().constData()),
                  NumberText::typed(QString::fromUtf8(c.typed[i])));
      }
    }
    // Neither a refusal nor a save closes the dialog.
    EXPECT_TRUE(w.isVisible());
  }
  // The last rates saved, in their order, unsorted.
  EXPECT_EQ((std::array<double, 4>{main->TauxTVA1, main->TauxTVA2, main->TauxTVA3, main->TauxTVA4}),
            (std::array<double, 4>{5.5, 5.5, 20, 10}));
  EXPECT_EQ(w.txt_tauxtva1->text(), QStringLiteral("5.5"));
  click(w.btn_fermer);
  EXPECT_TRUE(boxes.shown.empty());
  main->menuTVA->trigger();
  // The box still shows the typed "5.5" until reopening loads the stored "5,5".
  EXPECT_EQ(w.txt_tauxtva1->text(), QStringLiteral("5,5"));
}

TEST_F(SettingsValuesTest, PolitenessFormulaSavesOnEnterAndReachesOnlyTheRow) {
  FormConfigPolitesse& w = open<FormConfigPolitesse>(&Form1::menuConfigFormule);
  EXPECT_TRUE(w.Label2->text().startsWith(QStringLiteral("La formule de politesse apparaît en bas")));
  const QString copy = main->politesse;
  retype(w.txt_politesse, QStringLiteral("Merci de votre confiance, à très bientôt !"));
  boxes.answer(MsgResult::Ok);
  // Return in the box saves just as the apply button does.
  QTest::keyClick(w.txt_politesse, Qt::Key_Return);
  EXPECT_EQ(shownBoxes(), QStringList{kSaved});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(stored("politesse"), QStringLiteral("Merci de votre confiance, à très bientôt !"));
  // The main window's copy is unchanged: this dialog's save writes only to the row.
  EXPECT_EQ(main->politesse, copy);

  // Unsaved text is dropped without a question.
  retype(w.txt_politesse, QString());
  // Escape closes without the save question, even though the box was changed.
  QTest::keyClick(w.txt_politesse, Qt::Key_Escape);
  expectClosed(w);
  EXPECT_EQ(stored("politesse"), QStringLiteral("Merci de votre confiance, à très bientôt !"));

  // An empty formula is stored empty.
  main->menuConfigFormule->trigger();
  retype(w.txt_politesse, QString());
  boxes.answer(MsgResult::Ok);
  click(w.btn_appliquer);
  // LENGTH returning 0 tells a stored empty string from NULL, whose LENGTH is NULL.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT LENGTH(politesse) FROM configuration")), QStringLiteral("0"));
}

TEST_F(SettingsValuesTest, CaptionsAreStoredAsTypedEmptyIncluded) {
  FormConfigLibelle& w = open<FormConfigLibelle>(&Form1::menuDiversLibelles);
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Configuration du libellé \"Client\":"));
  EXPECT_EQ(w.Label4->text(), QStringLiteral("Configuration du libellé \"Port\":"));
  EXPECT_EQ(w.Image1->pixmap().size(), QSize(294, 104));
  EXPECT_EQ(w.Image2->pixmap().size(), QSize(294, 104));
  struct Case {
    const char* client;
    const char* port;
  } cases[] = {{"Destinataire", "Transport d'œuvre"}, {"", ""}};
  for (const Case& c : cases) {
    retype(w.txt_libelle_client, QString::fromUtf8(c.client));
    retype(w.txt_libelle_port, QString::fromUtf8(c.port));
    boxes.answer(MsgResult::Ok);
    click(w.btn_appliquer);
    EXPECT_EQ(shownBoxes(), QStringList{kSaved});
    EXPECT_EQ(w.modifie, 0);
    EXPECT_EQ(stored("libelle_client"), QString::fromUtf8(c.client));
    EXPECT_EQ(stored("libelle_port"), QString::fromUtf8(c.port));
    EXPECT_EQ(main->libelle_client, QString::fromUtf8(c.client));
    EXPECT_EQ(main->libelle_port, QString::fromUtf8(c.port));
  }
}

TEST_F(SettingsValuesTest, CalculatorPathIsStoredWithSlashesAndStartsOnlyWhenItNamesAProgram) {
  FormCalculatrice& w = open<FormCalculatrice>(&Form1::menuCalculatrice);
  EXPECT_EQ(w.txt_fichier->text(), QString());  // the stored path is empty: no default here

  // Browsing fills the box; closing then stores nothing and asks nothing.
  desktop.nextFile = QStringLiteral("/usr/bin/galculator");
  // A browse fills the box; the cancelled browse right after keeps the earlier path.
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier->text(), QStringLiteral("/usr/bin/galculator"));
  desktop.nextFile.clear();
  click(w.btn_parcourir);
  EXPECT_EQ(w.txt_fichier->text(), QStringLiteral("/usr/bin/galculator"));
  // The browsed path is neither stored nor asked about when closing.
  click(w.btn_fermer);
  expectClosed(w);
  EXPECT_EQ(stored("calculatrice"), QString());

  struct Case {
    QString typed;
    QString stored;
    bool starts;
  } cases[] = {
      {"C:\\Outils\\calc.exe", "C:/Outils/calc.exe", false},
      {desktop.folder.path() + "/calculette", desktop.folder.path() + "/calculette", true},
      {desktop.folder.path() + "/absente", desktop.folder.path() + "/absente", false},
      {"", "", false},
  };
  QFile program(desktop.folder.path() + QStringLiteral("/calculette"));
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.write("#!/bin/sh\n");
  program.close();
  program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Reopened on each round so the box starts from the path the previous round stored.
    main->menuCalculatrice->trigger();
    retype(w.txt_fichier, c.typed);
    boxes.answer(MsgResult::Ok);
    // This dialog saves through btn_sauvegarder, and its confirmation has a title, text and style
    // of its own.
    click(w.btn_sauvegarder);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Information);
    EXPECT_EQ(shownBoxes(), QStringList{"[Résultat de l'opération] Sauvegarde effectuée."});
    EXPECT_EQ(stored("calculatrice"), c.stored);
    EXPECT_EQ(main->calculatrice, c.stored);
    click(w.btn_fermer);
    EXPECT_TRUE(boxes.shown.empty());

    desktop.started.clear();
    // Toolbar button 13 launches the stored calculator path; desktop.started records what would
    // have been started.
    toolbar(13);
    EXPECT_EQ(desktop.started, c.starts ? std::vector<QString>{c.stored} : std::vector<QString>{});
  }
  main->menuCalculatrice->trigger();
  // The last case stored an empty path, so the reopened box is empty.
  EXPECT_EQ(w.txt_fichier->text(), QString());
}

TEST_F(SettingsValuesTest, ANewQuoteShowsWhatTheDialogsSaved) {
  FormConfigEntete& header = open<FormConfigEntete>(&Form1::menuLogo);
  retype(header.txt_entete1, QStringLiteral("Menuiserie Dupré"));
  retype(header.txt_encart_devis, QStringLiteral("PROPOSITION"));
  // Closing the modified header asks first; Yes saves and Ok confirms, giving the question and the
  // first kSaved in the list below.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  click(header.btn_fermer);

  FormConfigLibelle& captions = open<FormConfigLibelle>(&Form1::menuDiversLibelles);
  retype(captions.txt_libelle_client, QStringLiteral("Destinataire"));
  retype(captions.txt_libelle_port, QStringLiteral("Livraison"));
  boxes.answer(MsgResult::Ok);
  click(captions.btn_appliquer);
  click(captions.btn_fermer);

  FormConfigTVA& vat = open<FormConfigTVA>(&Form1::menuTVA);
  retype(vat.txt_tauxtva1, QStringLiteral("5.5"));
  boxes.answer(MsgResult::Ok);
  click(vat.btn_appliquer);
  click(vat.btn_fermer);

  FormConfigDevise& currency = open<FormConfigDevise>(&Form1::menuDevises);
  retype(currency.txt_devise_details, QStringLiteral("Francs suisses"));
  retype(currency.txt_devise, QStringLiteral("CHF"));
  boxes.answer(MsgResult::Ok);
  click(currency.btn_appliquer);
  click(currency.btn_fermer);
  EXPECT_EQ(shownBoxes(), (QStringList{kQuestion, kSaved, kSaved, kSaved, kSaved}));

  // Toolbar button 1 opens a new quote, which reads the values saved above.
  toolbar(1);
  FormDevis& quote = form<FormDevis>();
  ASSERT_TRUE(quote.isVisible());
  EXPECT_EQ(quote.lbl_entete1->text(), QStringLiteral("Menuiserie Dupré"));
  EXPECT_EQ(quote.lbl_encart->text(), QStringLiteral("PROPOSITION"));
  EXPECT_EQ(quote.lbl_client->text(), QStringLiteral("Destinataire"));
  EXPECT_EQ(quote.lbl_port->text(), QStringLiteral("Livraison"));
  // The first VAT choice shows the stored comma form of the typed 5.5.
  EXPECT_EQ(quote.tva->itemText(0), QStringLiteral("5,5"));
  EXPECT_EQ(quote.lbl_devise->text(), QStringLiteral("CHF"));
  // The currency details are shown after a fixed leading sentence.
  EXPECT_EQ(quote.lbl_devise_details->text(), QStringLiteral("Tous nos tarifs sont en Francs suisses"));
}
