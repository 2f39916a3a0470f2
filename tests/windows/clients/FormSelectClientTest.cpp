/*
 * Tests the client picker opened from the quote and order editors, with four private persons and
 * two companies stored, plus one invoice for client 1. The helpers read the picker's tree
 * (first-column text, keys under Qt::UserRole, picture letters under UserRole + 1) and its five
 * detail labels. They choose an entry by making it current. Each test opens an editor through the
 * main toolbar (button 1 gives FormDevis, button 2 gives FormBonDeCommande) and presses its client
 * button. It then checks the list for each search text and option, the details shown, and what the
 * editor holds once the picker hands back. Read failures are started and ended around one picker
 * action, and the single message they raise is checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "../documents/EditorFixture.h"
#include "windows/clients/FormSelectClient.h"
#include "windows/catalogue/FormSelectRef.h"
#include "platform/Twips.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"

namespace {

class FormSelectClientTest : public EditorTest {
 protected:
  // Clients 1 to 4 have a title and names and appear under Particuliers; 5 and 6 have only the
  // last field and appear under Sociétés. Only client 1 gets an address, so only its details fill
  // every label.
  void SetUp() override {
    EditorTest::SetUp();
    client(1, "Mr.", "Martin", "Jean", "");
    client(2, "Mme.", "Martinez", "Ana", "");
    client(3, "Mlle.", "d'Arc", "Jeanne", "");
    // The C++ literal holds one backslash, so the stored name is Sl\ash; the search cases use it
    // to check backslashes in the typed pattern.
    client(4, "Mr.", "Sl\\ash", "Bob", "");
    client(5, "", "", "", "Zeta SARL");
    client(6, "", "", "", "Alpha SA");
    db->exec(
        QStringLiteral("UPDATE client SET adresse = '1 rue de la Paix', code_postal = '75002', "
                       "ville = 'Paris' WHERE id_client = 1"));
    // Client 1 bought for 24,00 (2 x 10,000 at 20 %).
    document({.id = 1, .type = "Facture", .idClient = 1, .contenu = "R;D;2;10,000;20;0|"});
    main();  // started, connected
  }

  static FormSelectClient& picker() { return form<FormSelectClient>(); }

  // Reads rows in tree order, so comparisons check the order of the list as well as its content.
  static QStringList listed() {
    QStringList texts;
    for (int i = 0; i < picker().ListClient->topLevelItemCount(); ++i)
      texts << picker().ListClient->topLevelItem(i)->text(0);
    return texts;
  }
  // Label order is company, name, address, postcode, town, matching the five empty strings of
  // noDetails.
  static QStringList details() {
    const FormSelectClient& p = picker();
    return {p.lbl_societe->text(), p.lbl_nom_prenom->text(), p.lbl_adresse->text(), p.lbl_cp->text(),
            p.lbl_ville->text()};
  }
  static QStringList noDetails() { return {"", "", "", "", ""}; }
  // QList::value(0) gives nullptr when no row matches exactly, which choose asserts against.
  static QTreeWidgetItem* entry(const char* text) {
    const auto found = picker().ListClient->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    return found.value(0);
  }
  // Chooses an entry as a click does.
  static void choose(const char* text) {
    QTreeWidgetItem* e = entry(text);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_NE(e, nullptr) << text;
    picker().ListClient->setCurrentItem(e);
  }
  // Pending events are processed first so that an activation queued by the picker's closing is
  // seen.
  static QWidget* activeWindow() {
    QCoreApplication::processEvents();
    return QApplication::activeWindow();
  }
};

using EditorOf = std::function<DocumentEditor&()>;
// std::ref<DocumentEditor> turns the derived form into a reference_wrapper of the base, which the
// std::function unwraps into DocumentEditor&. The lambda fetches the form only when called.
const EditorOf kQuote = [] { return std::ref<DocumentEditor>(form<FormDevis>()); };
const EditorOf kOrder = [] { return std::ref<DocumentEditor>(form<FormBonDeCommande>()); };

}  // namespace

// Leaves the picker on Sociétés with a search text and a stale label, then checks that the
// editor's button opens it fresh, with the editor and the reference picker disabled but still
// visible.
TEST_F(FormSelectClientTest, TheEditorOpensItForANewSearch) {
  // Whatever the last use left, the picker opens on every private person.
  FormSelectClient& p = picker();
  p.societes->click();
  p.txt_search->setText(QStringLiteral("Z"));
  p.lbl_ville->setText(QStringLiteral("Ancienne"));

  main().Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  quote.btn_selection_client->click();

  EXPECT_TRUE(p.isVisible());
  EXPECT_FALSE(quote.isEnabled());
  EXPECT_FALSE(form<FormSelectRef>().isEnabled());
  EXPECT_TRUE(form<FormSelectRef>().isVisible());
  EXPECT_EQ(p.type_piece, QStringLiteral("Devis"));
  EXPECT_EQ(p.windowTitle(), QStringLiteral("Sélectionneur de client"));
  EXPECT_EQ(p.btn_annuler->text(), QStringLiteral("&Annuler"));
  EXPECT_EQ(p.btn_selectionner->text(), QStringLiteral("&Sélectionner"));
  EXPECT_EQ((QStringList{p.particuliers->text(), p.societes->text()}),
            (QStringList{"Particuliers", "Sociétés"}));
  EXPECT_TRUE(p.txt_search->text().isEmpty());
  EXPECT_TRUE(p.particuliers->isChecked());
  EXPECT_FALSE(p.societes->isChecked());
  EXPECT_EQ(listed(), (QStringList{"d'Arc Jeanne", "Martin Jean", "Martinez Ana", "Sl\\ash Bob"}));
  EXPECT_EQ(details(), noDetails());
  EXPECT_TRUE(p.ListClient->selectedItems().isEmpty());

  // Keys and pictures: a man "H", a woman "F", a company "S".
  QStringList keys;
  QStringList pictures;
  for (int i = 0; i < p.ListClient->topLevelItemCount(); ++i) {
    keys << p.ListClient->topLevelItem(i)->data(0, Qt::UserRole).toString();
    pictures << p.ListClient->topLevelItem(i)->data(0, Qt::UserRole + 1).toString();
  }
  // Keys follow list order: d'Arc is client 3, hence "#3" first. The pictures follow the titles
  // Mlle., Mr., Mme., Mr.
  EXPECT_EQ(keys, (QStringList{"#3", "#1", "#2", "#4"}));
  EXPECT_EQ(pictures, (QStringList{"F", "H", "F", "H"}));
  // Under Sociétés the first row is Alpha SA, whose picture is "S".
  p.societes->click();
  EXPECT_EQ(p.ListClient->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), QStringLiteral("S"));
}

// Each case clicks an option, then sets the text, so the list comes from that pair whatever the
// previous case left. The texts holding quotes list nothing, showing they are matched as data. "_"
// matches any one first letter, so every person is listed.
TEST_F(FormSelectClientTest, SearchesByFirstLettersWithTheTypedTextAsABoundPattern) {
  FormSelectClient& p = picker();
  p.Reset();
  struct Case {
    bool particuliers;
    const char* typed;
    QStringList listed;
  } cases[] = {
      {true, "", {"d'Arc Jeanne", "Martin Jean", "Martinez Ana", "Sl\\ash Bob"}},
      {true, "mar", {"Martin Jean", "Martinez Ana"}},  // letter case as the database compares
      {true, "Martine", {"Martinez Ana"}},
      {true, "tin", {}},  // the first letters only
      {true, "d'Arc", {"d'Arc Jeanne"}},
      // A typed "%" or "_" keeps its pattern meaning.
      {true, "%tin", {"Martin Jean", "Martinez Ana"}},
      {true, "M_rt", {"Martin Jean", "Martinez Ana"}},
      {true, "_", {"d'Arc Jeanne", "Martin Jean", "Martinez Ana", "Sl\\ash Bob"}},
      // A backslash matches itself and cannot cancel the final "%".
      {true, "Sl\\", {"Sl\\ash Bob"}},
      {true, "Sl\\a", {"Sl\\ash Bob"}},
      {true, "\\", {}},
      {true, "x' OR '1'='1", {}},
      {true, "Alpha", {}},
      {false, "", {"Alpha SA", "Zeta SARL"}},
      {false, "z", {"Zeta SARL"}},
      {false, "%SA", {"Alpha SA", "Zeta SARL"}},
      {false, "Martin", {}},
      {false, "') OR 1=1 -- ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.particuliers ? "Particuliers: " : "Sociétés: ") + c.typed);
    (c.particuliers ? p.particuliers : p.societes)->click();
    p.txt_search->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(listed(), c.listed);
  }
  // No message box across all cases: none of the odd texts led to a failed read.
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormSelectClientTest, ShowsTheChosenClientUntilAnOptionIsClicked) {
  FormSelectClient& p = picker();
  p.Reset();
  choose("Martin Jean");
  EXPECT_EQ(details(), (QStringList{"", "Martin Jean", "1 rue de la Paix", "75002", "Paris"}));

  // Each key typed narrows the list at once; the details stay.
  QTest::keyClicks(p.txt_search, QStringLiteral("Marti"));
  EXPECT_EQ(listed(), (QStringList{"Martin Jean", "Martinez Ana"}));
  // "Martine" hides Martin Jean from the list, yet the details chosen from it remain.
  QTest::keyClicks(p.txt_search, QStringLiteral("ne"));
  EXPECT_EQ(listed(), (QStringList{"Martinez Ana"}));
  EXPECT_EQ(details(), (QStringList{"", "Martin Jean", "1 rue de la Paix", "75002", "Paris"}));

  // An option keeps the search text, reloads the list and empties the details.
  p.societes->click();
  EXPECT_EQ(p.txt_search->text(), QStringLiteral("Martine"));
  EXPECT_EQ(listed(), QStringList{});
  EXPECT_EQ(details(), noDetails());
  p.txt_search->clear();
  choose("Zeta SARL");
  // For a company the name label holds a single space, while the address labels stay empty.
  EXPECT_EQ(details(), (QStringList{"Zeta SARL", " ", "", "", ""}));
  p.particuliers->click();
  EXPECT_EQ(details(), noDetails());
}

// Case 1 selects with the button in the quote editor; case 2 double-clicks in the order editor.
// Either way the editor gets key "#1", and its total follows from the stored invoice: 2 × 10,000 =
// 20,00, plus 20 % = 24,00.
TEST_F(FormSelectClientTest, SelectingPutsTheClientIntoTheEditorServedAndHandsBackToIt) {
  struct Case {
    int toolbarButton;
    EditorOf editor;
    EditorOf other;
    const char* kind;
    bool doubleClick;
  } cases[] = {
      {1, kQuote, kOrder, "Devis", false},
      {2, kOrder, kQuote, "BonDeCommande", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The previous case leaves the main window disabled (checked below), so it is enabled again
    // before its toolbar is clicked.
    main().setEnabled(true);
    main().Toolbar1_ButtonClick(c.toolbarButton);
    DocumentEditor& editor = c.editor();
    FormSelectRef& references = form<FormSelectRef>();
    ASSERT_EQ(editor.clientKey(), QStringLiteral("#RIEN"));
    ASSERT_EQ(editor.lbl_total_achat->text(), QStringLiteral("0.00"));
    // Recorded before selecting so the other editor can be shown to keep its client.
    const QString otherClient = c.other().clientKey();

    editor.btn_selection_client->click();
    FormSelectClient& p = picker();
    EXPECT_EQ(p.type_piece, QString::fromUtf8(c.kind));
    choose("Martin Jean");
    if (c.doubleClick) {
      QTreeWidgetItem* e = entry("Martin Jean");
      const QPoint at = p.ListClient->visualItemRect(e).center();
      // A click precedes the double-click, as a real mouse gives them, on the centre of the
      // entry's row.
      QTest::mouseClick(p.ListClient->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(p.ListClient->viewport(), Qt::LeftButton, {}, at);
    } else {
      p.btn_selectionner->click();
    }

    EXPECT_EQ(editor.clientKey(), QStringLiteral("#1"));
    EXPECT_EQ(editor.lbl_total_achat->text(), QStringLiteral("24,00"));  // follows by itself
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_TRUE(references.isEnabled());
    EXPECT_TRUE(references.isVisible());
    EXPECT_EQ(activeWindow(), &editor);
    // The main window stays disabled while an editor is open.
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(c.other().clientKey(), otherClient);  // the other editor is not touched
    leave(editor);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// The order editor starts on client #2 so that cancelling can be seen to keep it.
TEST_F(FormSelectClientTest, CancelOrNoEntryLeavesTheEditorsClientAsItWas) {
  main().Toolbar1_ButtonClick(2);
  FormBonDeCommande& order = form<FormBonDeCommande>();
  order.client->setCurrentIndex(indexOfKey(order.client, "#2"));
  order.btn_selection_client->click();
  FormSelectClient& p = picker();

  // Nothing selected: nothing happens and the picker stays open.
  p.btn_selectionner->click();
  EXPECT_TRUE(p.isVisible());
  EXPECT_FALSE(order.isEnabled());
  // A text matching no one empties the list, and selecting still does nothing.
  p.txt_search->setText(QStringLiteral("nobody"));
  p.btn_selectionner->click();
  EXPECT_TRUE(p.isVisible());

  p.txt_search->clear();
  choose("Martin Jean");
  p.btn_annuler->click();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(order.clientKey(), QStringLiteral("#2"));
  EXPECT_TRUE(order.isEnabled());
  EXPECT_TRUE(form<FormSelectRef>().isEnabled());
  EXPECT_EQ(activeWindow(), &order);

  // The window system's close acts as "&Annuler".
  order.btn_selection_client->click();
  choose("Martin Jean");
  // close() goes through the window's close event, which the picker handles as Annuler.
  p.close();
  EXPECT_FALSE(p.isVisible());
  EXPECT_EQ(order.clientKey(), QStringLiteral("#2"));
  EXPECT_TRUE(order.isEnabled());
  EXPECT_TRUE(form<FormSelectRef>().isEnabled());
}

// The reference picker, hidden beforehand, is still disabled while the client picker is open.
// Afterwards it is enabled again but not shown, and the quote becomes the active window.
TEST_F(FormSelectClientTest, WithTheReferencePickerHiddenTheEditorAloneTakesTheFocus) {
  main().Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  quote.btn_references->click();  // hidden by the user
  FormSelectRef& references = form<FormSelectRef>();
  ASSERT_FALSE(references.isVisible());

  quote.btn_selection_client->click();
  EXPECT_FALSE(references.isEnabled());
  choose("d'Arc Jeanne");
  picker().btn_selectionner->click();
  EXPECT_EQ(quote.clientKey(), QStringLiteral("#3"));
  EXPECT_FALSE(references.isVisible());
  EXPECT_TRUE(references.isEnabled());
  EXPECT_EQ(activeWindow(), &quote);
}

TEST_F(FormSelectClientTest, AClientStoredSinceTheEditorFilledItsListIsFoundAfterARereading) {
  main().Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  client(9, "Mme.", "Nouvelle", "Eve", "");
  // Client 9 was stored after the quote filled its client list, so it is not there yet.
  ASSERT_EQ(indexOfKey(quote.client, "#9"), -1);

  quote.btn_selection_client->click();
  choose("Nouvelle Eve");
  picker().btn_selectionner->click();
  EXPECT_EQ(quote.clientKey(), QStringLiteral("#9"));
  // After selecting, the list has been read again: the new client is found by key and shown in the
  // list's own text form.
  EXPECT_EQ(quote.client->currentText(), QStringLiteral("(P)-Mme.,Nouvelle,Eve"));

  // A client deleted meanwhile cannot be chosen: the client chosen before stays.
  client(10, "Mr.", "Parti", "Paul", "");
  quote.btn_selection_client->click();
  choose("Parti Paul");
  // Deleted between choosing and selecting, so the row read on selecting is missing; the editor
  // keeps "#9" and is enabled again.
  db->exec(QStringLiteral("DELETE FROM client WHERE id_client = 10"));
  picker().btn_selectionner->click();
  EXPECT_EQ(quote.clientKey(), QStringLiteral("#9"));
  EXPECT_TRUE(quote.isEnabled());
}

// Each case starts a failure, does one action (typing a letter, clicking Sociétés or choosing an
// entry), then ends the failure. It expects exactly one message, with the given text and the
// failure's own words.
TEST_F(FormSelectClientTest, AListOrAClientThatCannotBeReadIsSaidOnceAndNothingUnreadIsShown) {
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  FormSelectClient& p = picker();
  // Shown directly, without an editor, so only the picker's own reads are exercised.
  p.show();
  const ReadFailure hidden = ReadFailure::hiddenTable(db, "client");
  const ReadFailure stopped = ReadFailure::serverStopped(db);
  struct Case {
    const char* name;
    const char* action;  // "letter" typed, "option" clicked, "entry" chosen
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"table unreadable, letter typed", "letter", hidden, "La liste des clients n'a pas pu être lue"},
      {"server stopped, letter typed", "letter", stopped, "La liste des clients n'a pas pu être lue"},
      {"table unreadable, option clicked", "option", hidden, "La liste des clients n'a pas pu être lue"},
      {"table unreadable, entry chosen", "entry", hidden, "La fiche du client n'a pas pu être lue"},
      {"server stopped, entry chosen", "entry", stopped, "La fiche du client n'a pas pu être lue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString action = QLatin1String(c.action);
    p.Reset();
    // Asserted before the failure starts, so an empty list afterwards can only come from the
    // failure.
    ASSERT_EQ(listed(), (QStringList{"d'Arc Jeanne", "Martin Jean", "Martinez Ana", "Sl\\ash Bob"}));
    // Earlier messages are cleared so only this case's message is counted.
    boxes.shown.clear();
    c.failure.start();
    // The answer is queued before the action because the message box appears during it.
    boxes.answer(MsgResult::Ok);
    if (action == QLatin1String("letter")) QTest::keyClick(p.txt_search, Qt::Key_M);
    if (action == QLatin1String("option")) QTest::mouseClick(p.societes, Qt::LeftButton);
    if (action == QLatin1String("entry")) choose("Martin Jean");
    c.failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    // No client of another search is offered, and no detail that was not read.
    if (action != QLatin1String("entry")) EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(details(), noDetails());
  }
}
