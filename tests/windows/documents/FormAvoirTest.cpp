/*
 * Exercises the credit note editor against the invoice editor it shares a base with, driving real
 * toolbar buttons, pickers and clicks on a fixture database that holds two clients and three
 * invoices. The linked-invoice list (FactureLiee) gets the most checks: how it is filled from the
 * chosen client, what survives a refresh or a new client pick, and what is written to the
 * transforme column on save. Other checks cover importing lines from the linked invoice through
 * FormSelectContenu, and what the user sees when a read or an insert fails. Each test closes its
 * editor with leave() so the main window is usable again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <QTreeWidget>

#include "EditorFixture.h"
#include "windows/clients/FormSelectClient.h"
#include "windows/documents/FormAvoir.h"
#include "windows/documents/FormFacture.h"
#include "windows/documents/FormSelectContenu.h"

namespace {

// Toolbar indices passed to Toolbar1_ButtonClick to open a new invoice and a new credit note
// editor.
constexpr int kCreerFacture = 3;
constexpr int kCreerAvoir = 4;

class FormAvoirTest : public EditorTest {
 protected:
  // Client 1 owns invoices 11 (number 3, with two content lines) and 12 (number 1); client 2 owns
  // invoice 13 (number 2). The tests below expect these ids and numbers in the linked-invoice
  // lists.
  void SetUp() override {
    EditorTest::SetUp();
    client(1, "", "", "", "ACME");
    client(2, "M.", "Martin", "Jean", "");
    document({.id = 11, .type = "Facture", .numero = 3, .idClient = 1,
              .contenu = "A;Vis;3;10,000;20;0|B;Ecrou;1;12,340;5,5;10|"});
    document({.id = 12, .type = "Facture", .numero = 1, .idClient = 1});
    document({.id = 13, .type = "Facture", .numero = 2, .idClient = 2});
  }
  FormAvoir& newCreditNote() {
    main().Toolbar1_ButtonClick(kCreerAvoir);
    return form<FormAvoir>();
  }
  // Selects by item data key such as "#1"; if the key is absent, findData returns -1 and
  // setCurrentIndex(-1) leaves the combo with no selection, so a mistyped key fails the later text
  // checks rather than here.
  static void choose(QComboBox* combo, const QString& key) { combo->setCurrentIndex(combo->findData(key)); }
  static QString linked(const FormAvoir& a) { return a.FactureLiee->currentText(); }
  // The column name is pasted into the SQL text while the id is bound, so only literal column
  // names should be passed in.
  QString column(const char* name, int id) {
    return db->scalar(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?").arg(QLatin1String(name)), {id});
  }
  // Highest id in facture, i.e. the row the last successful save inserted.
  int lastId() { return db->scalar(QStringLiteral("SELECT MAX(id_facture) FROM facture")).toInt(); }
};

}  // namespace

// Runs the same script on both editors so that each visible difference (labels, decimals, hidden
// frames) is pinned in one table.
TEST_F(FormAvoirTest, TheInvoiceAndCreditNoteEditorsDifferOnlyWhereTheyShould) {
  struct Case {
    int button;
    const char* title;
    const char* caption;
    const char* notice;
    const char* totalCaption;
    const char* comments;
    // The invoice shows price and line total with three decimals, the credit note with two; both
    // give 25 excluding VAT and 30 including it.
    QStringList htRow;  // 2 × 12.5 excluding VAT at 20 %
    QStringList figures;
    bool carriage, discountTotal, purchaseTotal, newClient, secondCurrency, linkedInvoice;
  } cases[] = {
      {kCreerFacture, "NOUVELLE FACTURE", "Nouvelle Facture", "FACTURE", "RESTE A PAYER",
       "Commentaires / Description des prestations",
       {"12,500", "25,000"}, {"25,00", "30,00", "30,00", ""}, true, true, true, true, false, false},
      {kCreerAvoir, "NOUVEL AVOIR", "Nouvel avoir", "AVOIR", "TOTAL TTC AVOIR",
       "Justification pour l'émission de l'avoir",
       {"12,50", "25,00"}, {"25,00", "30,00", "30,00", "196,79"}, false, false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    main().Toolbar1_ButtonClick(c.button);
    // Both forms derive from DocumentEditor, so the same field checks apply to either through one
    // reference.
    DocumentEditor& e = c.button == kCreerAvoir ? static_cast<DocumentEditor&>(form<FormAvoir>())
                                                : static_cast<DocumentEditor&>(form<FormFacture>());
    ASSERT_TRUE(e.isVisible());
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(e.lbl_titre->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(e.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(e.lbl_encart->text(), QString::fromUtf8(c.notice));
    EXPECT_EQ(e.lbl_total->text(), QString::fromUtf8(c.totalCaption));
    EXPECT_EQ(e.btn_enregistrer->text(), QStringLiteral("&Enregistrer"));
    bool commentsShown = false;
    for (const QLabel* l : e.findChildren<QLabel*>()) {
      if (l->text() == QString::fromUtf8(c.comments)) commentsShown = true;
    }
    EXPECT_TRUE(commentsShown);
    enter(e, "R", "2", "12.5", "20");
    e.btn_ajouter->click();
    // Columns 3 and 4 of the first grid row hold the unit price and the line total.
    EXPECT_EQ(rowCells(e, 0).mid(3, 2), c.htRow);
    EXPECT_EQ((QStringList{e.bases_ht->text(), e.totaux->text(), e.total_ttc_devis->text()}), c.figures.mid(0, 3));
    if (c.secondCurrency) {
      EXPECT_EQ(e.total_fr->text(), c.figures.at(3));
    }
    EXPECT_EQ(e.port->isVisible(), c.carriage);
    EXPECT_EQ(e.total_remise->isVisible(), c.discountTotal);
    EXPECT_EQ(e.lbl_total_achat->isVisible(), c.purchaseTotal);
    EXPECT_EQ(e.Frame_nouveauclient->isVisible(), c.newClient);
    EXPECT_EQ(e.total_fr->isVisible(), c.secondCurrency);
    // The credit note form is fetched in both cases: for the invoice case its linked-invoice list
    // must not be visible.
    EXPECT_EQ(form<FormAvoir>().FactureLiee->isVisible(), c.linkedInvoice);
    leave(e);
  }
}

// Before any client is picked the list holds only its two fixed entries; after client 1, that
// client's invoices follow, sorted by number (F000001 before F000003) and not by id.
TEST_F(FormAvoirTest, TheLinkedInvoiceListFollowsTheClient) {
  FormAvoir& a = newCreditNote();
  EXPECT_EQ(itemTexts(a.FactureLiee), (QStringList{"- Sélectionnez -", "Aucune Facture liée"}));
  choose(a.client, QStringLiteral("#1"));
  EXPECT_EQ(itemTexts(a.FactureLiee), (QStringList{"- Sélectionnez -", "Aucune Facture liée", "F000001", "F000003"}));
  EXPECT_EQ(linked(a), QStringLiteral("- Sélectionnez -"));

  // The same client chosen again in the picker keeps the invoice chosen.
  choose(a.FactureLiee, QStringLiteral("#11"));
  // Cancelling the picker leaves client 1 in place, so the refresh must keep invoice 11 chosen.
  QTest::mouseClick(a.btn_selection_client, Qt::LeftButton);
  FormSelectClient& picker = form<FormSelectClient>();
  EXPECT_EQ(picker.type_piece, QStringLiteral("Avoir"));
  picker.btn_annuler_Click();
  a.RefreshFactureLiee();
  EXPECT_EQ(linked(a), QStringLiteral("F000003"));
  // "Aucune Facture liée" is not kept; another client falls back too.
  choose(a.FactureLiee, QStringLiteral("#VIDE"));
  a.RefreshFactureLiee();
  EXPECT_EQ(linked(a), QStringLiteral("- Sélectionnez -"));
  choose(a.FactureLiee, QStringLiteral("#11"));
  choose(a.client, QStringLiteral("#2"));
  EXPECT_EQ(itemTexts(a.FactureLiee), (QStringList{"- Sélectionnez -", "Aucune Facture liée", "F000002"}));
  EXPECT_EQ(linked(a), QStringLiteral("- Sélectionnez -"));

  // The picker's button wants an invoice.
  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Aucun contenu à récupérer pour le choix sélectionné."));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
  EXPECT_TRUE(a.isEnabled());
  leave(a);

  // A stored credit note: its stored link is imposed at every refresh.
  struct Case {
    const char* transforme;
    const char* shown;
  } cases[] = {{"", "Aucune Facture liée"}, {"VIDE", "Aucune Facture liée"}, {"RIEN", "- Sélectionnez -"},
               {"11", "F000003"}};
  int id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transforme);
    document({.id = id, .type = "Avoir", .numero = id, .idClient = 1, .transforme = c.transforme});
    openStored(id);
    ASSERT_TRUE(a.isVisible());
    EXPECT_EQ(a.lbl_titre->text(), QStringLiteral("MODIFIER UN AVOIR"));
    EXPECT_EQ(linked(a), QString::fromUtf8(c.shown));
    // Its link is no transformation: the credit note can still be changed and saved.
    for (QPushButton* b : {a.btn_enregistrer, a.btn_ajouter, a.btn_supprimer}) EXPECT_TRUE(b->isVisible());
    // A user choice followed by a refresh is overridden again by the stored link.
    choose(a.FactureLiee, QStringLiteral("#12"));
    a.RefreshFactureLiee();
    EXPECT_EQ(linked(a), QString::fromUtf8(c.shown));
    leave(a);
    ++id;
  }
}

// Saves one new credit note per link key and checks the stored row: the key loses its '#' in
// transforme, credit notes are numbered 1, 2, 3 apart from invoices, and port and deposit are 0.
TEST_F(FormAvoirTest, SavesNewAndStoredCreditNotesWithTheirLink) {
  struct Case {
    const char* link;  // key chosen in the linked-invoice list
    const char* transforme;
  } cases[] = {{"#RIEN", "RIEN"}, {"#VIDE", "VIDE"}, {"#11", "11"}};
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transforme);
    FormAvoir& a = newCreditNote();
    choose(a.client, QStringLiteral("#1"));
    enter(a, "R;1", "1", "10", "20");
    a.btn_ajouter->click();
    a.commentaires->setPlainText(QStringLiteral("retour\nabîmé"));
    choose(a.FactureLiee, QString::fromUtf8(c.link));
    press(a.btn_enregistrer);  // no question
    ASSERT_FALSE(a.isVisible());
    EXPECT_TRUE(main().isEnabled());
    const int id = lastId();
    EXPECT_EQ(column("type_facture", id), QStringLiteral("Avoir"));
    EXPECT_EQ(column("numero_facture", id), QString::number(++number));
    EXPECT_EQ(column("transforme", id), QString::fromUtf8(c.transforme));
    // The reference typed as "R;1" is stored as "R,1", so it cannot add a field to the
    // ';'-separated line.
    EXPECT_EQ(column("contenu", id), QStringLiteral("R,1;Désignation R,1;1;10,00;20;0|"));
    EXPECT_EQ(column("port", id), QStringLiteral("0"));
    EXPECT_EQ(column("acompte", id), QStringLiteral("0"));
    // The comment's line break is stored as the "#;R;#" marker and turned back into a newline on
    // reload.
    EXPECT_EQ(column("commentaires", id), QStringLiteral("retour#;R;#abîmé"));
    EXPECT_EQ(column("client", id), QStringLiteral("ACME;;;;;;;;"));
  }
  // The newest credit note, number 3, heads the main list.
  EXPECT_EQ(main().List->topLevelItem(0)->text(0), QStringLiteral("A000003"));

  // The first one reopened another day, linked to an invoice and saved: number and dates stay.
  const int first = lastId() - 2;
  // Reopening on a later desktop day checks that a stored save keeps its number and its creation
  // date rather than taking new ones.
  desktop.day = QDate(2027, 3, 1);
  openStored(first);
  FormAvoir& a = form<FormAvoir>();
  ASSERT_TRUE(a.isVisible());
  EXPECT_EQ(linked(a), QStringLiteral("- Sélectionnez -"));
  EXPECT_EQ(a.commentaires->toPlainText(), QStringLiteral("retour\nabîmé"));
  choose(a.FactureLiee, QStringLiteral("#12"));
  press(a.btn_enregistrer);
  ASSERT_FALSE(a.isVisible());
  EXPECT_EQ(column("transforme", first), QStringLiteral("12"));
  EXPECT_EQ(column("numero_facture", first), QStringLiteral("1"));
  EXPECT_EQ(column("date_creation", first), QStringLiteral("2026-12-14"));

  // A refused statement: said, nothing stored, the editor kept.
  db->exec(QStringLiteral("CREATE TRIGGER refuse_note BEFORE INSERT ON facture FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'avoir refusé'"));
  FormAvoir& b = newCreditNote();
  choose(b.client, QStringLiteral("#2"));
  addLine(b, "1", "5", "20");
  boxes.answer(MsgResult::Ok);
  press(b.btn_enregistrer);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The server's message reaches the user inside the error box, and the editor stays open with its
  // single line, so nothing typed is lost.
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("avoir refusé")));
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.ListDevis->topLevelItemCount(), 1);
  // Dropped before leave() so later inserts in the fixture succeed.
  db->exec(QStringLiteral("DROP TRIGGER refuse_note"));
  leave(b);
}

TEST_F(FormAvoirTest, TheInvoiceLinePickerInsertsAllOrTheMarkedLines) {
  FormAvoir& a = newCreditNote();
  choose(a.client, QStringLiteral("#1"));
  // A line added by hand before the import stays first; imported lines are appended after it.
  addLine(a, "1", "1", "20");  // a line already there stays first
  choose(a.FactureLiee, QStringLiteral("#11"));
  QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
  FormSelectContenu& p = form<FormSelectContenu>();
  ASSERT_TRUE(p.isVisible());
  EXPECT_FALSE(a.isEnabled());
  EXPECT_EQ(p.windowTitle(), QStringLiteral("Sélectionnez le contenu à insérer dans l'avoir"));
  ASSERT_EQ(p.ListContenu->topLevelItemCount(), 2);
  QStringList listed;
  // The picker lists ref, designation, quantity, price as stored with three decimals, line total
  // (3 × 10 = 30), discount and VAT, so VAT moves from fifth field to last column.
  for (int i = 0; i < 7; ++i) listed << p.ListContenu->topLevelItem(0)->text(i);
  EXPECT_EQ(listed, (QStringList{"A", "Vis", "3", "10,000", "30", "0", "20"}));
  EXPECT_EQ(p.ListContenu->topLevelItem(1)->text(4), QStringLiteral("12,34"));

  // Marked all, then none: the insert adds nothing and closes.
  QTest::mouseClick(p.btn_tout_selectionner, Qt::LeftButton);
  QTest::mouseClick(p.btn_tout_deselectionner, Qt::LeftButton);
  QTest::mouseClick(p.btn_inserer, Qt::LeftButton);
  EXPECT_FALSE(p.isVisible());
  EXPECT_TRUE(a.isEnabled());
  EXPECT_EQ(a.ListDevis->topLevelItemCount(), 1);

  // All lines, in the invoice's order, with two decimals.
  QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
  QTest::mouseClick(p.btn_tout_selectionner, Qt::LeftButton);
  QTest::mouseClick(p.btn_inserer, Qt::LeftButton);
  ASSERT_EQ(a.ListDevis->topLevelItemCount(), 3);
  // Imported prices are reformatted with two decimals, and each line total is recomputed.
  EXPECT_EQ(rowCells(a, 1), (QStringList{"A", "Vis", "3", "10,00", "30,00", "0", "20"}));
  EXPECT_EQ(rowCells(a, 2), (QStringList{"B", "Ecrou", "1", "12,34", "12,34", "10", "5,5"}));
  // The total includes VAT: 1 at 20 % gives 1,20, 30 at 20 % gives 36,00, and 12,34 less 10 % is
  // 11,106, which at 5,5 % gives 11,717; the sum 48,917 rounds to 48,92.
  EXPECT_EQ(a.totaux->text(), QStringLiteral("48,92"));
  EXPECT_EQ(a.total_ttc_devis->text(), QStringLiteral("48,92"));
  // After the import the entry fields are back at their defaults, ready for a new line.
  EXPECT_TRUE(a.ttc->isChecked());
  EXPECT_EQ(a.r->text(), QStringLiteral("0"));
  EXPECT_TRUE(a.reference->text().isEmpty());

  // Only the line clicked on: a click marks it, a second click unmarks it.
  QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
  QTreeWidget* list = p.ListContenu;
  // Clicks fall on a text column, not the check box, to show that a click anywhere on a row
  // toggles its mark.
  const QRect second = list->visualItemRect(list->topLevelItem(1));
  const QPoint onDesignation(list->columnViewportPosition(1) + 5, second.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onDesignation);
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Checked);
  const QRect first = list->visualItemRect(list->topLevelItem(0));
  const QPoint onFirst(list->columnViewportPosition(2) + 5, first.center().y());
  // Two clicks on the first row mark and then unmark it, so only line B is inserted.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onFirst);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, onFirst);
  EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
  QTest::mouseClick(p.btn_inserer, Qt::LeftButton);
  ASSERT_EQ(a.ListDevis->topLevelItemCount(), 4);
  EXPECT_EQ(rowCells(a, 3).at(0), QStringLiteral("B"));

  // "&Annuler" adds nothing and gives the editor back.
  QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
  QTest::mouseClick(p.btn_tout_selectionner, Qt::LeftButton);
  // The close button drops every mark and inserts nothing, even with all lines marked.
  QTest::mouseClick(p.btn_fermer, Qt::LeftButton);
  EXPECT_TRUE(a.isEnabled());
  EXPECT_EQ(a.ListDevis->topLevelItemCount(), 4);
  leave(a);
}

TEST_F(FormAvoirTest, ChoosingTheSameClientAgainReadsItsInvoicesAgain) {
  FormAvoir& a = newCreditNote();
  FormSelectClient& picker = form<FormSelectClient>();
  // Drives the client picker only through real clicks. A fatal ASSERT inside this lambda returns
  // from the lambda only, so the test carries on and reports the later mismatches.
  auto pickAcme = [&] {
    ASSERT_TRUE(a.btn_selection_client->isVisible() && a.btn_selection_client->isEnabled());
    QTest::mouseClick(a.btn_selection_client, Qt::LeftButton);
    ASSERT_TRUE(picker.isVisible());
    QTest::mouseClick(picker.societes, Qt::LeftButton);
    const QList<QTreeWidgetItem*> found = picker.ListClient->findItems(QStringLiteral("ACME"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(picker.ListClient->viewport(), Qt::LeftButton, {},
                      picker.ListClient->visualItemRect(found[0]).center());
    ASSERT_TRUE(picker.btn_selectionner->isVisible() && picker.btn_selectionner->isEnabled());
    QTest::mouseClick(picker.btn_selectionner, Qt::LeftButton);
  };
  pickAcme();
  EXPECT_EQ(itemTexts(a.FactureLiee), (QStringList{"- Sélectionnez -", "Aucune Facture liée", "F000001", "F000003"}));
  choose(a.FactureLiee, QStringLiteral("#11"));

  // Another workstation invoices the client meanwhile.
  document({.id = 14, .type = "Facture", .numero = 4, .idClient = 1});
  pickAcme();
  EXPECT_EQ(itemTexts(a.FactureLiee),
            (QStringList{"- Sélectionnez -", "Aucune Facture liée", "F000001", "F000003", "F000004"}));
  // Reading the list again keeps invoice 11 chosen.
  EXPECT_EQ(linked(a), QStringLiteral("F000003"));
  leave(a);
}

// Loads a stored credit note whose link may point outside its client's invoice list, then saves
// it: the stored link is shown with a marker and written back unchanged, except when the user
// picks another invoice.
TEST_F(FormAvoirTest, AStoredCreditNoteKeepsItsOwnLinkWhateverItsClientsInvoicesHold) {
  // Client 1 (ACME) has invoices 12 (F000001) and 11 (F000003); client 2 has 13 (F000002).
  enum class Act { Nothing, CancelAnotherNoteFirst, ChooseAnotherClient, ChooseAnotherInvoice };
  struct Case {
    const char* name;
    const char* transforme;
    Act act;
    const char* shown;  // the linked-invoice list's choice before the save
    const char* stored;
  } cases[] = {
      {"an invoice of another client", "13", Act::Nothing, "F000002 (autre client)", "13"},
      {"an invoice deleted since", "99", Act::Nothing, "Facture liée introuvable", "99"},
      {"no link, stored empty", "", Act::Nothing, "Aucune Facture liée", ""},
      {"after another note was cancelled", "13", Act::CancelAnotherNoteFirst, "F000002 (autre client)", "13"},
      {"another client chosen", "11", Act::ChooseAnotherClient, "F000003 (autre client)", "11"},
      {"another invoice chosen by the user", "11", Act::ChooseAnotherInvoice, "F000001", "12"},
  };
  main().show();
  int id = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    document({.id = id, .type = "Avoir", .numero = id, .idClient = 1, .transforme = c.transforme});
    if (c.act == Act::CancelAnotherNoteFirst) {
      // Another note of the client, linked to an invoice of its own list, opened then cancelled.
      document({.id = 90, .type = "Avoir", .numero = 90, .idClient = 1, .transforme = "11"});
      // Cancelling another note of the same client, once the user confirms, must not leave its
      // link behind for the next note opened.
      FormAvoir& other = static_cast<FormAvoir&>(openFromRegister(90, QStringLiteral("Avoir")));
      ASSERT_TRUE(other.isVisible());
      EXPECT_EQ(linked(other), QStringLiteral("F000003"));
      boxes.answer(MsgResult::Yes);
      press(other.btn_annuler);
      ASSERT_FALSE(other.isVisible());
      // The extra note is removed so later cases see only their own note for client 1.
      db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 90"));
    }
    FormAvoir& a = static_cast<FormAvoir&>(openFromRegister(id, QStringLiteral("Avoir")));
    ASSERT_TRUE(a.isVisible());
    // After a switch to client 2, invoice 11 no longer belongs to the chosen client, so it is
    // marked as another client's, yet still saved.
    if (c.act == Act::ChooseAnotherClient) choose(a.client, QStringLiteral("#2"));
    if (c.act == Act::ChooseAnotherInvoice) choose(a.FactureLiee, QStringLiteral("#12"));
    EXPECT_EQ(linked(a), QString::fromUtf8(c.shown));
    press(a.btn_enregistrer);
    ASSERT_FALSE(a.isVisible());
    EXPECT_EQ(column("transforme", id), QString::fromUtf8(c.stored));
  }
}

// Each failure kind is started just before the line fetch and ended right after it, so only the
// read of the invoice's lines fails: one message with the server's words, and an empty picker.
TEST_F(FormAvoirTest, TheLinesOfALinkedInvoiceThatCannotBeReadAreSaidOnceAndNoneIsOffered) {
  main();
  // Needed before the failures can be started on this connection.
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  for (const ReadFailure& failure :
       {ReadFailure::hiddenTable(db, "facture"), ReadFailure::serverStopped(db)}) {
    SCOPED_TRACE(failure.name);
    FormAvoir& a = newCreditNote();
    choose(a.client, QStringLiteral("#1"));
    choose(a.FactureLiee, QStringLiteral("#11"));
    // Clears the messages from the steps before, so only the fetch's own message is counted.
    boxes.shown.clear();
    failure.start();
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(a.btn_recup_contenu_facture, Qt::LeftButton);
    failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QStringLiteral("Les lignes de la facture liée n'ont pas pu être lues"), failure.says));
    FormSelectContenu& p = form<FormSelectContenu>();
    EXPECT_EQ(p.ListContenu->topLevelItemCount(), 0);
    QTest::mouseClick(p.btn_fermer, Qt::LeftButton);
    boxes.shown.clear();
    leave(a);
  }
}

// A stored note and a new one each get a link, then the client combo's popup is opened and closed
// on the same client. The focus then leaves the combo for the save button, and the link chosen
// must still be the one stored.
TEST_F(FormAvoirTest, LeavingTheClientListOnTheSameClientKeepsTheLinkChosen) {
  // Client 1 (ACME) has invoices 12 (F000001) and 11 (F000003).
  document({.id = 40, .type = "Avoir", .numero = 1, .idClient = 1, .transforme = "11"});
  struct Case {
    const char* name;
    int id;  // 0: a new credit note
    const char* chosen;
    const char* stored;
  } const cases[] = {{"a stored credit note given another invoice", 40, "#12", "12"},
                     {"a new credit note linked to no invoice", 0, "#VIDE", "VIDE"}};
  main().show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormAvoir& a = c.id == 0 ? newCreditNote() : static_cast<FormAvoir&>(openFromRegister(c.id, QStringLiteral("Avoir")));
    ASSERT_TRUE(a.isVisible());
    if (c.id == 0) {
      choose(a.client, QStringLiteral("#1"));
      addLine(a, "1", "5", "20");
    }
    choose(a.FactureLiee, QString::fromUtf8(c.chosen));
    const QString shown = linked(a);
    // The client list looked at, its list opened and closed on the same client, then the save
    // clicked: the focus leaves the client list.
    QApplication::setActiveWindow(&a);
    QTest::mouseClick(a.client, Qt::LeftButton);
    // Escape closes the popup, leaving the same client selected and the combo focused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(a.client->hasFocus());
    EXPECT_EQ(linked(a), shown);
    press(a.btn_enregistrer);
    ASSERT_FALSE(a.isVisible());
    EXPECT_EQ(column("transforme", c.id == 0 ? lastId() : c.id), QString::fromUtf8(c.stored));
  }
}
