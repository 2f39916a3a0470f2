/*
 * Tests how the main window's register and toolbar open the four document editors, and what each
 * editor shows once open. Stored rows are opened by double-click, Enter or the modify button, and
 * new documents by toolbar buttons 1 to 4 (quote, order, invoice, credit note). Each test writes
 * its rows straight into the database with the fixture's helpers, then drives the windows and
 * checks visibility, loaded lists and message boxes. The failure tests hide a table or stop the
 * server only around one opening or one keystroke, then expect exactly one message and no list
 * entries that were not read.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "EditorFixture.h"
#include "core/DocumentKind.h"
#include "windows/documents/FormAvoir.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"

namespace {

// Adds row selection without opening, so a test can choose how the open is triggered.
class EditorOpeningTest : public EditorTest {
 protected:
  // Finds the row by its key "<id>#" in column 0's user data, not by position. A missing id leaves
  // the selection as it was, and if several rows match, the last one stays selected.
  void selectRow(int id) {
    Form1& f = main();
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        f.List->setCurrentItem(f.List->topLevelItem(i));
      }
    }
  }
  // True when any of the four editors has been created; the tests use false as proof that nothing
  // was opened.
  bool anEditorIsLoaded() {
    return Forms::isLoaded<FormDevis>() || Forms::isLoaded<FormBonDeCommande>() || Forms::isLoaded<FormFacture>() ||
           Forms::isLoaded<FormAvoir>();
  }
};

}  // namespace

// Each of the three open triggers, used on a register with no rows, must leave the main window
// enabled and create no editor.
TEST_F(EditorOpeningTest, AnEmptyRegisterOpensNothing) {
  Form1& f = main();
  // Precondition: a fresh database lists nothing, so no row can be current.
  ASSERT_EQ(f.List->topLevelItemCount(), 0);
  f.List_DblClick();
  QTest::keyClick(f.List, Qt::Key_Return);
  f.btn_modifier->click();
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(anEditorIsLoaded());
}

// The stored type is lower-case "devis", which matches no editor role.
TEST_F(EditorOpeningTest, AKindWithoutAnEditorOpensNothing) {
  document({.id = 3, .type = "devis"});  // no editor serves this spelling
  Form1& f = main();
  f.Refresh_ListItems();
  for (int id : {3}) {
    selectRow(id);
    f.List_DblClick();
    EXPECT_TRUE(f.isEnabled()) << id;
  }
  EXPECT_FALSE(anEditorIsLoaded());

  // A row whose document was deleted meanwhile opens nothing either, and says so.
  document({.id = 4});
  f.Refresh_ListItems();
  db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 4"));
  selectRow(4);
  // Queues the answer for the one message box this opening is expected to show.
  boxes.answer(MsgResult::Ok);
  f.List_DblClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cette pièce commerciale n'existe plus."));
  EXPECT_TRUE(f.isEnabled());
  EXPECT_FALSE(anEditorIsLoaded());
}

// Both the modify button and Enter open the selected row, using its kind to pick the editor.
TEST_F(EditorOpeningTest, ModifyButtonAndEnterOpenTheSelectedRow) {
  document({.id = 1, .type = "Bon de commande"});
  document({.id = 2});
  Form1& f = main();
  f.Refresh_ListItems();
  selectRow(1);
  f.btn_modifier->click();
  EXPECT_FALSE(f.isEnabled());
  // Document 1 is expected at position 2 and document 2 at position 1, so this value follows the
  // row's place in the register, not the document id.
  EXPECT_EQ(f.ligne_selectionnee, 2);
  FormBonDeCommande& o = form<FormBonDeCommande>();
  EXPECT_TRUE(o.isVisible());
  EXPECT_EQ(o.id_piece, QStringLiteral("1"));
  // Empties and hides the order editor and re-enables the main window before the second opening.
  leave(o);

  selectRow(2);
  QTest::keyClick(f.List, Qt::Key_Return);
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(f.ligne_selectionnee, 1);
  EXPECT_EQ(form<FormDevis>().id_piece, QStringLiteral("2"));
  EXPECT_TRUE(boxes.shown.empty());
}

// One editor instance per kind is reused across cases run in order, so the "new ... after a
// transformed one" cases catch read-only state that carries over.
TEST_F(EditorOpeningTest, ButtonsFollowTheDocumentsState) {
  document({.id = 1, .type = "Devis"});
  document({.id = 2, .type = "Devis", .numero = 2, .transforme = "Bon de commande"});
  document({.id = 3, .type = "Bon de commande"});
  document({.id = 4, .type = "Bon de commande", .numero = 2, .transforme = "Facture"});

  // Expected visibility of each control that depends on state, plus the exact text of the
  // transformed notice.
  struct Shown {
    bool nouveauClient;
    bool enregistrer;
    bool ajouter;
    bool supprimer;
    bool versCommande;
    bool versFacture;
    const char* notice;
  };
  // The order editor has no button to turn it into an order, so its caller passes nullptr and that
  // check is skipped.
  auto check = [](DocumentEditor& e, QPushButton* versCommande, QPushButton* versFacture, const Shown& s) {
    EXPECT_EQ(!e.btn_nouveauclient->isHidden(), s.nouveauClient);
    EXPECT_EQ(!e.Frame_nouveauclient->isHidden(), s.nouveauClient);
    EXPECT_EQ(!e.btn_enregistrer->isHidden(), s.enregistrer);
    EXPECT_EQ(!e.btn_ajouter->isHidden(), s.ajouter);
    EXPECT_EQ(!e.btn_supprimer->isHidden(), s.supprimer);
    if (versCommande) {
      EXPECT_EQ(!versCommande->isHidden(), s.versCommande);
    }
    EXPECT_EQ(!versFacture->isHidden(), s.versFacture);
    EXPECT_EQ(e.lbl_transforme->text(), QString::fromUtf8(s.notice));
    // The save button keeps its label in every state; only its visibility changes.
    EXPECT_EQ(e.btn_enregistrer->text(), QStringLiteral("&Enregistrer"));
    // What stays available on any document.
    for (QWidget* w : std::initializer_list<QWidget*>{e.client, e.btn_selection_client, e.btn_references,
                                                      e.port, e.commentaires, e.btn_annuler, e.reference}) {
      EXPECT_FALSE(w->isHidden());
    }
  };

  struct Case {
    const char* name;
    int id;  // 0: a new document from the toolbar
    bool order;
    Shown shown;
  } cases[] = {
      {"new quote", 0, false, {true, true, true, true, false, false, ""}},
      {"stored quote", 1, false, {false, true, true, true, true, true, ""}},
      {"transformed quote",
       2,
       false,
       {false, false, false, false, false, false,
        "Ce devis a été transformé, il ne peut donc pas être édité."}},
      {"new quote after a transformed one", 0, false, {true, true, true, true, false, false, ""}},
      {"new order", 0, true, {true, true, true, true, false, false, ""}},
      {"stored order", 3, true, {false, true, true, true, false, true, ""}},
      {"transformed order",
       4,
       true,
       {false, false, false, false, false, false,
        "Ce Bon de commande a été transformé, il ne peut donc pas être édité."}},
      {"new order after a transformed one", 0, true, {true, true, true, true, false, false, ""}},
  };
  // Case order matters: each new document follows a transformed one of the same kind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.id == 0) {
      main().setEnabled(true);
      // Toolbar button 1 starts a new quote and 2 a new order.
      main().Toolbar1_ButtonClick(c.order ? 2 : 1);
    } else {
      // Stored cases go through the register, as a double-click would.
      openStored(c.id);
    }
    EXPECT_FALSE(main().isEnabled());
    if (c.order) {
      FormBonDeCommande& o = form<FormBonDeCommande>();
      check(o, nullptr, o.btn_transformer_facture, c.shown);
      // A transformed order still shows its deposit and category.
      EXPECT_FALSE(o.acompte->isHidden());
      EXPECT_FALSE(o.categorie->isHidden());
      leave(o);
    } else {
      FormDevis& d = form<FormDevis>();
      check(d, d.btn_transformer_bondecommande, d.btn_transformer_facture, c.shown);
      // A stored quote shows the one line of the default content "R;D;1;10,000;20;0|"; a new one
      // shows none.
      EXPECT_EQ(d.ListDevis->topLevelItemCount(), c.id == 0 ? 0 : 1);
      leave(d);
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// Read-only hides the add button but does not remove the Enter path in the quantity field.
TEST_F(EditorOpeningTest, ATransformedQuoteCanStillBeChangedOnScreen) {
  document({.id = 2, .transforme = "Facture"});
  openStored(2);
  FormDevis& d = form<FormDevis>();
  ASSERT_TRUE(d.btn_ajouter->isHidden());
  enter(d, "R", "2", "5", "20");
  // The stored line plus this one gives 2.
  QTest::keyClick(d.qte, Qt::Key_Return);  // Enter still adds a line
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 2);
}

TEST_F(EditorOpeningTest, AnInvoiceRowOpensTheInvoiceEditor) {
  document({.id = 1, .type = "Facture", .numero = 3});
  // document() does not set a payment mode, so it is written here to check that it reaches the
  // editor.
  db->exec(QStringLiteral("UPDATE facture SET mode_paiement = 'Chèque' WHERE id_facture = 1"));
  Form1& f = main();
  f.Refresh_ListItems();
  selectRow(1);
  QTest::keyClick(f.List, Qt::Key_Return);
  FormFacture& invoice = form<FormFacture>();
  EXPECT_TRUE(invoice.isVisible());
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(invoice.id_piece, QStringLiteral("1"));
  // The expected value of 1 marks the editor as opened on a stored document rather than a new one.
  EXPECT_EQ(invoice.mode_modification, 1);
  EXPECT_EQ(invoice.mode_paiement_piece, QStringLiteral("Chèque"));
  EXPECT_EQ(invoice.ListDevis->topLevelItemCount(), 1);
  leave(invoice);

  // The row is still current, so a double-click reopens the same invoice editor instance with its
  // modify title.
  f.List_DblClick();
  EXPECT_TRUE(invoice.isVisible());
  EXPECT_EQ(invoice.lbl_titre->text(), QStringLiteral("MODIFIER UNE FACTURE"));
  leave(invoice);
}

TEST_F(EditorOpeningTest, ACreditNoteRowOpensTheCreditNoteEditor) {
  // "VIDE" in the transformed field is expected to show as the entry meaning no linked invoice.
  document({.id = 2, .type = "Avoir", .transforme = "VIDE"});
  Form1& f = main();
  f.Refresh_ListItems();
  selectRow(2);
  f.List_DblClick();
  FormAvoir& note = form<FormAvoir>();
  EXPECT_TRUE(note.isVisible());
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(note.id_piece, QStringLiteral("2"));
  EXPECT_EQ(note.lbl_titre->text(), QStringLiteral("MODIFIER UN AVOIR"));
  EXPECT_EQ(note.FactureLiee->currentText(), QStringLiteral("Aucune Facture liée"));
  leave(note);
}

TEST_F(EditorOpeningTest, ANewQuoteOpenedWhileTheDatabaseIsUnreachableSaysSoOnce) {
  // Points the program at an account the test can lock, so new connections can be refused on
  // demand.
  writeConfig(db->lockableAccount());
  client(1, "", "", "", "ACME");
  Form1& f = main();
  ASSERT_TRUE(boxes.shown.empty());
  // The server turns every new connection away and the program's connection is gone.
  db->lockAccount(true);
  // Drops the program's open connection, so the next read has to reconnect and hits the locked
  // account.
  TestDatabase::killShared();

  boxes.answer(MsgResult::Ok);
  f.Toolbar1_ButtonClick(1);
  // The editor, the reference picker and the deposit windows all met the failure: one message.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral(
      "La liste des clients n'a pas pu être lue :\n\nLa base de données est injoignable.\n")))
      << boxes.shown[0].text.toStdString();
  // The server's own error text is appended after the fixed explanation.
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("locked"))) << boxes.shown[0].text.toStdString();
  FormDevis& d = form<FormDevis>();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.isEnabled());

  // The server is back: the user leaves the editor and opens it again, without restarting.
  db->lockAccount(false);
  boxes.shown.clear();
  // Cancel asks a question first; answering Yes lets it close the editor and re-enable the main
  // window.
  boxes.answer(MsgResult::Yes);
  QTest::mouseClick(d.btn_annuler, Qt::LeftButton);
  EXPECT_TRUE(f.isEnabled());
  f.Toolbar1_ButtonClick(1);
  // The single box is the cancel question, so the reopening read its lists without any error.
  ASSERT_EQ(boxes.shown.size(), 1u);  // the cancel question only
  // The client list is read again after the earlier failure: the placeholder, then ACME.
  EXPECT_EQ(itemTexts(d.client), (QStringList{QStringLiteral(" - Veuillez sélectionner -"), QStringLiteral("(S)-ACME")}));
}

// Only a quote or order with a non-empty transformed field is read-only; a credit note's field
// ("RIEN", "VIDE", "7") never locks it.
TEST_F(EditorOpeningTest, OnlyATransformedQuoteOrOrderOpensReadOnly) {
  client(1, "", "", "", "ACME");
  struct Case {
    const char* type;
    const char* transforme;
    bool readOnly;
  } cases[] = {{"Devis", "Facture", true},      {"Bon de commande", "Facture", true}, {"Devis", "", false},
               {"Facture", "", false},          {"Avoir", "RIEN", false},            {"Avoir", "VIDE", false},
               {"Avoir", "7", false}};
  // Each case gets its own id and number, starting at 20, so stored documents never collide.
  int id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.transforme);
    document({.id = id, .type = c.type, .numero = id, .transforme = c.transforme});
    openStored(id);
    // Maps the stored type to its editor kind, whose typeFacture is the role the editor is
    // registered under.
    const EditorKind* kind = EditorKinds::byType(QString::fromUtf8(c.type));
    ASSERT_TRUE(kind);
    auto* editor = Forms::byRole<DocumentEditor>(kind->typeFacture);
    ASSERT_TRUE(editor && editor->isVisible());
    for (QPushButton* b : {editor->btn_enregistrer, editor->btn_ajouter, editor->btn_supprimer}) {
      EXPECT_EQ(b->isVisible(), !c.readOnly) << b->text().toStdString();
      // Read-only hides these buttons but leaves them enabled.
      EXPECT_TRUE(b->isEnabled());
    }
    leave(*editor);
    ++id;
  }
}

// Stored comments mark line breaks with "#;r;#" or "#;R;#". Invoices and credit notes turn both
// into newlines ("un\ndeux\ntrois"), while quotes and orders turn only "#;R;#", leaving
// "un#;r;#deux\ntrois".
TEST_F(EditorOpeningTest, InvoicesAndCreditNotesFindTheCommentsLineBreakWhateverItsCase) {
  client(1, "", "", "", "ACME");
  struct Case {
    const char* type;
    const char* shown;
  } cases[] = {{"Facture", "un\ndeux\ntrois"}, {"Avoir", "un\ndeux\ntrois"}, {"Devis", "un#;r;#deux\ntrois"},
               {"Bon de commande", "un#;r;#deux\ntrois"}};
  int id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    document({.id = id, .type = c.type, .numero = id, .commentaires = "un#;r;#deux#;R;#trois"});
    openStored(id);
    auto* editor = Forms::byRole<DocumentEditor>(QString::fromUtf8(c.type));
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->commentaires->toPlainText(), QString::fromUtf8(c.shown));
    leave(*editor);
    ++id;
  }
}

// Each editor kind is crossed with each failure: a hidden client table, a hidden category table,
// or a stopped server.
TEST_F(EditorOpeningTest, AListThatCannotBeReadAtAnOpeningIsSaidOnceAndShowsNoneOfItsEntries) {
  writeConfig(db->lockableAccount());
  client(1, "", "", "", "ACME");
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux')"));
  Form1& f = main();
  f.show();
  struct Kind {
    int button;
    const char* type;
    // The editor exposes its category list through its own subclass, so each kind that has one
    // supplies a cast.
    std::function<QComboBox*(DocumentEditor&)> categories;  // nullptr: the editor has no category list
  } kinds[] = {
      {1, "Devis", nullptr},
      {2, "Bon de commande", [](DocumentEditor& e) { return static_cast<FormBonDeCommande&>(e).categorie; }},
      {3, "Facture", [](DocumentEditor& e) { return static_cast<FormFacture&>(e).categorie; }},
      {4, "Avoir", nullptr},
  };
  struct Case {
    const char* name;
    bool ofCategories;
    ReadFailure failure;
    const char* what;  // nullptr: whichever read met the stopped server first
  } cases[] = {
      {"clients unreadable", false, ReadFailure::hiddenTable(db, "client"),
       "La liste des clients n'a pas pu être lue"},
      {"categories unreadable", true, ReadFailure::hiddenTable(db, "categorie"),
       "La liste des catégories n'a pas pu être lue"},
      {"server stopped", false, ReadFailure::serverStopped(db), nullptr},
  };
  const QStringList noClient{QStringLiteral(" - Veuillez sélectionner -")};
  for (const Kind& k : kinds) {
    for (const Case& c : cases) {
      // A category failure is only meaningful for editors with a category list.
      if (c.ofCategories && !k.categories) continue;
      SCOPED_TRACE(std::string(k.type) + ", " + c.name);
      // A first opening lists the client and the category: the next one must not show them unread.
      f.Toolbar1_ButtonClick(k.button);
      DocumentEditor& e = *Forms::byRole<DocumentEditor>(QString::fromUtf8(k.type));
      ASSERT_EQ(itemTexts(e.client), (QStringList{noClient[0], QStringLiteral("(S)-ACME")}));
      if (k.categories) ASSERT_EQ(itemTexts(k.categories(e)), QStringList{QStringLiteral("Travaux")});
      leave(e);
      ASSERT_TRUE(boxes.shown.empty());

      // The failure lasts only for the one opening between start() and end().
      c.failure.start();
      boxes.answer(MsgResult::Ok);
      f.Toolbar1_ButtonClick(k.button);
      c.failure.end();
      // Checks for exactly one box carrying the given explanation and the failure's own error
      // text; with a stopped server, whichever read failed first names the list.
      ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
      EXPECT_TRUE(e.isVisible());
      // An unreadable client list leaves only the placeholder, while a category failure leaves the
      // clients listed.
      if (!c.ofCategories) EXPECT_EQ(itemTexts(e.client), noClient);
      if (c.ofCategories) EXPECT_EQ(itemTexts(e.client), (QStringList{noClient[0], QStringLiteral("(S)-ACME")}));
      // The category list must be empty when its own read failed, or when the server stopped for
      // an editor that has one.
      if (c.ofCategories || (k.categories && !c.what)) EXPECT_TRUE(itemTexts(k.categories(e)).isEmpty());
      boxes.shown.clear();
      leave(e);
    }
  }
}

// Choosing a client reads their invoices: a purchase total for three kinds, and a list of linkable
// invoices for the credit note.
TEST_F(EditorOpeningTest, TheInvoicesOfAChosenClientThatCannotBeReadAreSaidOnceAndGiveNoFigure) {
  writeConfig(db->lockableAccount());
  client(1, "", "", "", "ACME");
  // One line of quantity 2 at 10,000 with rate 20: 2 × 10 = 20 before tax, 24 after 20 %, which is
  // the later expected "24,00".
  document({.id = 1, .type = "Facture", .idClient = 1, .contenu = "R;D;2;10,000;20;0|"});
  Form1& f = main();
  f.show();
  struct Kind {
    int button;
    const char* type;
  } kinds[] = {{1, "Devis"}, {2, "Bon de commande"}, {3, "Facture"}, {4, "Avoir"}};
  for (const Kind& k : kinds) {
    for (const ReadFailure& failure :
         {ReadFailure::hiddenTable(db, "facture"), ReadFailure::serverStopped(db)}) {
      SCOPED_TRACE(std::string(k.type) + ", " + failure.name);
      const bool creditNote = QLatin1String(k.type) == QLatin1String("Avoir");
      f.Toolbar1_ButtonClick(k.button);
      DocumentEditor& e = *Forms::byRole<DocumentEditor>(QString::fromUtf8(k.type));
      ASSERT_TRUE(boxes.shown.empty());
      failure.start();
      boxes.answer(MsgResult::Ok);
      // The client chosen with the keyboard.
      e.client->setFocus();
      QTest::keyClick(e.client, Qt::Key_Down);
      // Only the invoice read triggered by the selection happens under the failure.
      failure.end();
      ASSERT_EQ(e.client->currentText(), QStringLiteral("(S)-ACME"));
      const QString what = creditNote ? QStringLiteral("La liste des factures du client n'a pas pu être lue")
                                      : QStringLiteral("Le total des achats du client n'a pas pu être lu");
      ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, what, failure.says));
      if (creditNote) {
        // The invoice F000001 is not offered as if the client had none; the fixed entries stay.
        EXPECT_EQ(itemTexts(static_cast<FormAvoir&>(e).FactureLiee),
                  (QStringList{"- Sélectionnez -", "Aucune Facture liée"}));
      } else {
        // No purchase total stands for invoices that were not read.
        EXPECT_EQ(e.lbl_total_achat->text(), QString());
      }
      // Clears the recorded box so that the successful rerun below can expect none.
      boxes.shown.clear();
      leave(e);
      // Read again, the figure is the client's.
      f.Toolbar1_ButtonClick(k.button);
      e.client->setFocus();
      QTest::keyClick(e.client, Qt::Key_Down);
      if (!creditNote) EXPECT_EQ(e.lbl_total_achat->text(), QStringLiteral("24,00"));
      // Three entries: the two fixed ones plus the client's one invoice.
      if (creditNote) EXPECT_EQ(static_cast<FormAvoir&>(e).FactureLiee->count(), 3);
      EXPECT_TRUE(boxes.shown.empty());
      leave(e);
    }
  }
}

// A stored document opened while the client table is hidden must still open, with one message and
// an empty client list.
TEST_F(EditorOpeningTest, AStoredDocumentWhoseClientsCannotBeReadIsSaidOnceAndShowsNoListNotRead) {
  client(1, "", "", "", "ACME");
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux'), (4, 'Ventes')"));
  struct Case {
    const char* type;
    bool categories;
  } cases[] = {{"Devis", false}, {"Bon de commande", true}, {"Facture", true}, {"Avoir", false}};
  int id = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    document({.id = id, .type = c.type, .numero = id, .idCategorie = 3});
    {
      // The table is hidden only for this scope and restored when gone is destroyed, before the
      // checks below.
      HiddenTable gone(db, "client");
      boxes.answer(MsgResult::Ok);
      openStored(id);
    }
    DocumentEditor& e = *Forms::byRole<DocumentEditor>(QString::fromUtf8(c.type));
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes,
                                                QStringLiteral("La liste des clients n'a pas pu être lue"),
                                                QStringLiteral("client' doesn't exist")));
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(itemTexts(e.client), QStringList{QStringLiteral(" - Veuillez sélectionner -")});
    // The category list is expected empty as well, although only the client table was hidden
    // during the opening.
    if (c.categories) {
      QComboBox* list = QLatin1String(c.type) == QLatin1String("Facture") ? static_cast<FormFacture&>(e).categorie
                                                                         : static_cast<FormBonDeCommande&>(e).categorie;
      EXPECT_TRUE(itemTexts(list).isEmpty());
    }
    boxes.shown.clear();
    leave(e);
    // Distinct ids keep each kind's stored document separate.
    ++id;
  }
}
