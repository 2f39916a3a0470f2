/*
 * Exercises the register, Form1's list of commercial documents. It covers how rows are built from
 * facture, versement, acompte and categorie, the row limit, which rows may be deleted and how a
 * delete runs, header sorting, opening a row, and failed reads. The helpers insert rows straight
 * into the test database before Form1 is built or refreshed. Rows are found by the id kept in
 * column 0's UserRole data as "id#", not by their position. Failures are staged with SQL renames,
 * deletes and triggers or with ReadFailure, and message boxes are answered ahead of time through
 * boxes.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "AppFixture.h"
#include "windows/shell/Colours.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"

namespace {

class RegisterTest : public AppTest {
 protected:
  // Inserts a document with its own id.
  void document(int id, const char* type, int numero, const char* contenu, const char* port = "0",
                const char* acompte = "0", const char* transforme = "", const char* imprime = "",
                int categorie = 0, const char* date = "2026-12-01") {
    // The client column stores semicolon-separated fields with the name first, and the register is
    // expected to show only that name. The creation and due dates are both set to date.
    db->exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                            "date_creation, date_echeance, contenu, port, acompte, commentaires, id_categorie, "
                            "transforme, est_imprime) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"),
             {id, numero, type, QStringLiteral("Client %1;1 rue;75001;Paris;;;;;").arg(id), date, date, contenu, port,
              acompte, categorie, transforme, imprime});
  }
  // Adds one cheque payment to the document, its amount passed as text with a comma decimal, like
  // the amounts given to document.
  void payment(int idFacture, const char* montant) {
    db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                            "VALUES (?, '2026-12-02', 'Chèque', ?)"),
             {idFacture, montant});
  }
  // Reads the 13 columns of a row into one list for whole-row comparisons.
  static QStringList cells(const QTreeWidgetItem* item) {
    QStringList c;
    for (int i = 0; i < 13; ++i) c << item->text(i);
    return c;
  }
  // Returns the row whose column-0 UserRole data is "id#", or nullptr when the id is not listed.
  QTreeWidgetItem* rowOf(Form1& f, int id) {
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) {
      if (f.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id)) {
        return f.List->topLevelItem(i);
      }
    }
    return nullptr;
  }
  // setCurrentItem fires the list's selection signals, so the delete button is updated as it would
  // be for a user's choice.
  void select(Form1& f, int id) { f.List->setCurrentItem(rowOf(f, id)); }
};

}  // namespace

TEST_F(RegisterTest, ShowsEveryKindAndStateNewestFirst) {
  // Category 3 gives document 2 a name to show in the Catégorie column.
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux')"));
  // A quote marked as transformed into an invoice, the one row expected in kTransformed.
  document(1, "Devis", 5, "R;D;3;3,333;20;10|", "0", "0", "Facture");
  // A lowercase 'oui' printed flag: this row expects the printed icon, while document 5, with
  // 'OUI', does not.
  document(2, "Facture", 12345, "R;D;1;100,000;20;0|", "0", "0", "", "oui", 3);
  payment(2, "119,99");  // 0,01 still due
  document(3, "Facture", 12346, "R;D;1;100,000;20;0|");
  payment(3, "119,995");  // 0,005 due: paid
  document(4, "Facture", 12347, "R;D;1;10,000;20;0|");
  payment(4, "20,00");  // overpaid
  // An order with 10,50 carriage and a 30,00 deposit: 100,00 base + 20,00 TVA + 10,50 = 130,50,
  // and less the 30,00 deposit that leaves 100,50 due.
  document(5, "Bon de commande", 7, "R;D;2;50,000;20;0|", "10,5", "30,00", "", "OUI");
  // A credit note whose transforme value is not Facture keeps the ordinary colour.
  document(6, "Avoir", 2, "R;D;1;10,000;20;0|", "0", "0", "RIEN");
  document(7, "Devis", 8, "R;D;1;10,000;20;0|");

  Form1& f = form<Form1>();
  // All seven share one date, so newest first here means highest id first, 7 down to 1.
  ASSERT_EQ(f.List->topLevelItemCount(), 7);
  EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("7 élément(s)"));

  // Quotes show " - " in the three payment columns. Only invoices are bold and coloured by
  // balance: kUnpaid while a cent is due, kPaid at zero or below, with 0,005 counting as zero.
  struct Expected {
    int id;
    QStringList cells;
    QColor colour;
    bool bold;
    bool printed;
  } expected[] = {
      {7, {"D000008", "Devis", "", "Client 7", "01/12/2026", "10,00 EUR", "0,00 EUR", "2,00 EUR", "0,00 EUR", "12,00 EUR", " - ", " - ", " - "}, Colours::kActiveTitleBar, false, false},
      {6, {"A000002", "Avoir", "", "Client 6", "01/12/2026", "10,00 EUR", "0,00 EUR", "2,00 EUR", "0,00 EUR", "12,00 EUR", "0,00 EUR", "0,00 EUR", "12,00 EUR"}, Colours::kActiveTitleBar, false, false},
      {5, {"B000007", "Bon de commande", "", "Client 5", "01/12/2026", "100,00 EUR", "0,00 EUR", "20,00 EUR", "10,50 EUR", "130,50 EUR", "30,00 EUR", "0,00 EUR", "100,50 EUR"}, Colours::kActiveTitleBar, false, false},
      {4, {"F012347", "Facture", "", "Client 4", "01/12/2026", "10,00 EUR", "0,00 EUR", "2,00 EUR", "0,00 EUR", "12,00 EUR", "0,00 EUR", "20,00 EUR", "-8,00 EUR"}, Colours::kPaid, true, false},
      {3, {"F012346", "Facture", "", "Client 3", "01/12/2026", "100,00 EUR", "0,00 EUR", "20,00 EUR", "0,00 EUR", "120,00 EUR", "0,00 EUR", "120,00 EUR", "0,00 EUR"}, Colours::kPaid, true, false},
      {2, {"F012345", "Facture", "Travaux", "Client 2", "01/12/2026", "100,00 EUR", "0,00 EUR", "20,00 EUR", "0,00 EUR", "120,00 EUR", "0,00 EUR", "119,99 EUR", "0,01 EUR"}, Colours::kUnpaid, true, true},
      {1, {"D000005", "Devis", "", "Client 1", "01/12/2026", "10,00 EUR", "0,99 EUR", "1,80 EUR", "0,00 EUR", "10,81 EUR", " - ", " - ", " - "}, Colours::kTransformed, false, false},
  };
  // Numbers are the type's letter followed by six digits, so invoice 12345 becomes F012345 and
  // quote 8 becomes D000008.
  for (int i = 0; i < 7; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.id);
    const QTreeWidgetItem* item = f.List->topLevelItem(i);
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), QStringLiteral("%1#").arg(e.id));
    EXPECT_EQ(cells(item), e.cells);
    // Colour and weight are checked on the first, a middle and the last column.
    for (int c : {0, 6, 12}) {
      EXPECT_EQ(item->foreground(c).color(), e.colour);
      EXPECT_EQ(item->font(c).bold(), e.bold);
    }
    // A printed document is one with an icon in column 0.
    EXPECT_EQ(!item->icon(0).isNull(), e.printed);
  }
  // The shared results are those of the last row built, the oldest document.
  EXPECT_DOUBLE_EQ(f.total_ttc, 10.80882);
  EXPECT_EQ(f.nom_client, QStringLiteral("Client 1"));
}

TEST_F(RegisterTest, ADateWithADayMonthOrYear0IsShownAsStored) {
  const struct {
    int id;
    const char* stored;
    const char* shown;
  } cases[] = {
      {1, "2009-05-17", "17/05/2009"},
      {2, "2009-05-00", "00/05/2009"},
      {3, "2009-00-00", "00/00/2009"},
      {4, "0000-00-00", "00/00/0000"},
  };
  for (const auto& c : cases) {
    // Zero day, month or year parts are stored as they are; each is expected to come out
    // rearranged as day/month/year, neither rejected nor corrected.
    document(c.id, "Facture", c.id, "R;D;1;10,000;20;0|", "0", "0", "", "", 0, c.stored);
  }
  Form1& f = form<Form1>();
  // Such dates do not keep a row out of the list: all four are listed.
  ASSERT_EQ(f.List->topLevelItemCount(), 4);
  for (const auto& c : cases) {
    const QTreeWidgetItem* row = rowOf(f, c.id);
    ASSERT_NE(row, nullptr) << c.stored;
    EXPECT_EQ(cells(row),
              (QStringList{QStringLiteral("F%1").arg(c.id, 6, 10, QLatin1Char('0')), "Facture", "",
                           QStringLiteral("Client %1").arg(c.id), c.shown, "10,00 EUR", "0,00 EUR",
                           "2,00 EUR", "0,00 EUR", "12,00 EUR", "0,00 EUR", "0,00 EUR", "12,00 EUR"}))
        << c.stored;
  }
}

TEST_F(RegisterTest, TheLimitIsAWholeNumberOrNothingIsListed) {
  // Three quotes with empty content, numbered 1 to 3.
  for (int id = 1; id <= 3; ++id) document(id, "Devis", id, "");
  Form1& f = form<Form1>();
  // Surrounding spaces are accepted. Zero, negatives, decimals, letters and trailing SQL list
  // nothing, and a limit far beyond the row count lists everything.
  struct Case {
    const char* limit;
    int rows;
  } cases[] = {{"200", 3}, {" 2 ", 2}, {"0", 0}, {"abc", 0}, {"", 0}, {"-1", 0}, {"1,5", 0},
               {"2; DROP TABLE facture", 0}, {"99999999999999", 3}};
  for (const Case& c : cases) {
    f.txt_limite->setText(QString::fromUtf8(c.limit));
    f.Refresh_ListItems();
    EXPECT_EQ(f.List->topLevelItemCount(), c.rows) << c.limit;
    // The status bar counts the rows actually listed.
    EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("%1 élément(s)").arg(c.rows));
  }
  f.txt_limite->setText(QStringLiteral("1"));
  f.Refresh_ListItems();
  // With limit 1 only the newest row, quote 3, is kept.
  EXPECT_EQ(f.List->topLevelItem(0)->text(0), QStringLiteral("D000003"));
}

TEST_F(RegisterTest, DeleteFollowsTheHighestNumberOfEachKind) {
  // Two invoices, two quotes, two orders numbered against id order, and one credit note.
  document(1, "Facture", 1, "");
  document(2, "Facture", 2, "");
  document(3, "Devis", 1, "");
  document(4, "Devis", 2, "");
  document(5, "Bon de commande", 4, "");
  document(6, "Bon de commande", 3, "");
  document(7, "Avoir", 1, "");
  Form1& f = form<Form1>();
  EXPECT_FALSE(f.btn_supprimer->isEnabled());
  struct Case {
    int id;
    bool deletable;
  } cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, true}};
  for (const Case& c : cases) {
    select(f, c.id);
    EXPECT_EQ(f.btn_supprimer->isEnabled(), c.deletable) << c.id;
  }
  // The keyboard moves the selection too.
  select(f, 2);
  f.List->setFocus();
  QTest::keyClick(f.List, Qt::Key_Down);  // to document 1, an older invoice
  EXPECT_EQ(f.selectedId(), 1);
  EXPECT_FALSE(f.btn_supprimer->isEnabled());
}

TEST_F(RegisterTest, DeleteTakesPaymentsAndDepositsAlongOrNothing) {
  document(1, "Facture", 1, "");
  document(2, "Facture", 2, "");
  payment(1, "10,00");
  payment(2, "10,00");
  // Each invoice has one payment and one deposit, so the counts show whose went with the delete.
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES "
                          "(2, '2026-12-01', 'Chèque', '5,00'), (1, '2026-12-01', 'Chèque', '5,00')"));
  Form1& f = form<Form1>();

  select(f, 2);
  // A No to the confirmation deletes nothing.
  boxes.answer(MsgResult::No);
  f.btn_supprimer_Click();
  EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Voulez-vous vraiment supprimer ?"));
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Confirmation de suppression"));
  EXPECT_EQ(boxes.shown.back().style, MsgStyle::CriticalYesNo);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("2"));

  // A refused delete of the document itself leaves its payments and deposits.
  db->exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON facture FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'suppression refusée'"));
  // Answers are used in order: Yes to the confirmation, then Ok to the error box.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  f.btn_supprimer_Click();
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown.back().text.contains(QStringLiteral("suppression refusée")));
  // The refused delete left invoice 2's payment and deposit in place, so the delete is all or
  // nothing.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM versement WHERE id_facture = 2")), QStringLiteral("1"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM acompte WHERE id_facture = 2")), QStringLiteral("1"));
  db->exec(QStringLiteral("DROP TRIGGER refuse_delete"));

  boxes.answer(MsgResult::Yes);
  f.btn_supprimer_Click();
  // Invoice 2 goes with its payment and its deposit; invoice 1 keeps one of each.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM versement")), QStringLiteral("1"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM acompte")), QStringLiteral("1"));
  EXPECT_EQ(f.List->topLevelItemCount(), 1);

  // An older invoice selected while the button was still enabled is refused when clicked.
  document(3, "Facture", 3, "");
  f.Refresh_ListItems();
  select(f, 3);
  EXPECT_TRUE(f.btn_supprimer->isEnabled());
  // With signals blocked the selection moves without the button being recomputed, so the click has
  // to check the row again on its own.
  f.List->blockSignals(true);
  select(f, 1);
  f.List->blockSignals(false);
  boxes.answer(MsgResult::Ok);
  f.btn_supprimer_Click();
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
  // The check disables the button and deletes nothing, so invoices 1 and 3 both remain.
  EXPECT_FALSE(f.btn_supprimer->isEnabled());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("2"));
}

TEST_F(RegisterTest, ADeleteCheckThatCannotReadSaysWhy) {
  document(1, "Facture", 1, "");
  document(2, "Facture", 2, "");
  Form1& f = form<Form1>();
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* says;
  } cases[] = {
      {"refused read", "RENAME TABLE facture TO facture_hidden", "RENAME TABLE facture_hidden TO facture",
       "facture' doesn't exist"},
      {"deleted meanwhile", "DELETE FROM facture WHERE id_facture = 2", "", "Cette pièce commerciale n'existe plus."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.Refresh_ListItems();
    select(f, 2);
    ASSERT_TRUE(f.btn_supprimer->isEnabled());
    // The check reads the table again at click time, after the row was selected. Renaming the
    // table makes that read fail; deleting the row makes it find nothing.
    db->exec(QString::fromUtf8(c.before));
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(f.btn_supprimer, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QStringLiteral("La suppression n'a pas pu être vérifiée"), QString::fromUtf8(c.says)));
    EXPECT_FALSE(f.btn_supprimer->isEnabled());
    // Only the rename needs undoing; an empty after string is skipped.
    if (*c.after) db->exec(QString::fromUtf8(c.after));
  }
  // The button deleted nothing: the one row gone is invoice 2, removed by hand in the second case.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));
}

TEST_F(RegisterTest, ColumnClicksSortAsTextWithOneFlag) {
  document(1, "Facture", 1, "R;D;1;100,000;0;0|", "0", "0", "", "", 0, "2026-01-15");
  document(2, "Facture", 2, "R;D;1;20,000;0;0|", "0", "0", "", "", 0, "2026-02-03");
  document(3, "Facture", 3, "R;D;1;3,000;0;0|", "0", "0", "", "", 0, "2025-12-20");
  Form1& f = form<Form1>();
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // Reads one column from top to bottom.
  auto column = [&f](int c) {
    QStringList texts;
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) texts << f.List->topLevelItem(i)->text(c);
    return texts;
  };
  // The user clicks the middle of a column's header.
  auto clickHeader = [&f](int c) {
    QHeaderView* header = f.List->header();
    // Clicking the middle of the section in the header's viewport takes the same path as a user's
    // click, not a direct sort call.
    const QPoint middle(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
  };
  clickHeader(5);  // first click: ascending
  EXPECT_EQ(f.ordre_tri, 0);
  // Sorted as text, '1' < '2' < '3', so 100,00 comes before 3,00.
  EXPECT_EQ(column(5), (QStringList{"100,00 EUR", "20,00 EUR", "3,00 EUR"}));
  clickHeader(4);  // next click, another column: descending, dates by day first
  EXPECT_EQ(f.ordre_tri, 1);
  // Descending as text on day-first dates: '20' > '15' > '03', whatever the years.
  EXPECT_EQ(column(4), (QStringList{"20/12/2025", "15/01/2026", "03/02/2026"}));
  f.btn_rafraichir->click();
  // A refresh lists the highest id first again, though document 3 has the oldest date, and leaves
  // the flag at 1.
  EXPECT_EQ(column(0), (QStringList{"F000003", "F000002", "F000001"}));
  EXPECT_EQ(f.ordre_tri, 1);
  // After the refresh the headers still sort, the flag going on from where it was.
  clickHeader(9);
  // The flag flips on every click, whichever column: 1 becomes 0, so the sort is ascending.
  EXPECT_EQ(f.ordre_tri, 0);
  EXPECT_EQ(column(9), (QStringList{"100,00 EUR", "20,00 EUR", "3,00 EUR"}));
  // Two clicks on the same column give descending, then ascending.
  clickHeader(0);
  EXPECT_EQ(column(0), (QStringList{"F000003", "F000002", "F000001"}));
  clickHeader(0);
  EXPECT_EQ(column(0), (QStringList{"F000001", "F000002", "F000003"}));
}

TEST_F(RegisterTest, OpeningADocumentThatIsGoneOrUnreadableSaysWhyAndRefreshesWhenItIsGone) {
  Form1& f = form<Form1>();
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* says;
    int rowsAfter;
  } cases[] = {
      {"refused read", "RENAME TABLE facture TO facture_hidden", "RENAME TABLE facture_hidden TO facture",
       "La pièce commerciale n'a pas pu être ouverte :\n\n", 2},
      {"deleted meanwhile", "DELETE FROM facture WHERE id_facture = 2", "", "Cette pièce commerciale n'existe plus.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from two freshly listed invoices.
    db->exec(QStringLiteral("DELETE FROM facture"));
    document(1, "Facture", 1, "R;D;1;10,000;20;0|");
    document(2, "Facture", 2, "R;D;1;10,000;20;0|");
    f.show();
    f.Refresh_ListItems();
    QTreeWidgetItem* row = rowOf(f, 2);
    ASSERT_TRUE(row);
    db->exec(QString::fromUtf8(c.before));
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    // A click selects the row and a double click opens it, both at the centre of the row on
    // screen.
    const QPoint at = f.List->visualItemRect(row).center();
    QTest::mouseClick(f.List->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.List->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.says))) << boxes.shown[0].text.toStdString();
    // The register lists what is stored now when the document is gone; a refused read changes
    // nothing, as a refresh would meet the same refusal. The main window stays in the user's hands.
    EXPECT_EQ(f.List->topLevelItemCount(), c.rowsAfter);
    EXPECT_TRUE(f.isEnabled());
    if (*c.after) db->exec(QString::fromUtf8(c.after));
  }
}

TEST_F(RegisterTest, ARefreshThatCannotReadThePageSaysSoOnceAndKeepsWhatWasShown) {
  writeConfig(db->lockableAccount());
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux')"));
  // Three invoices in category 3, one with a payment, so documents, payments and categories each
  // have rows to read.
  for (int id = 1; id <= 3; ++id) document(id, "Facture", id, "R;D;1;10,000;20;0|", "0", "0", "", "", 3);
  payment(1, "5,00");
  Form1& f = form<Form1>();
  f.show();
  struct Case {
    const char* name;
    const char* limit;
    ReadFailure failure;
    bool told;  // false: no message, and the register is emptied as for no rows
  } cases[] = {
      {"server stopped", "200", ReadFailure::serverStopped(db), true},
      {"register unreadable", "2", ReadFailure::hiddenTable(db, "facture"), true},
      // The documents are read, their payments are not: no page is shown with wrong balances.
      {"payments unreadable", "200", ReadFailure::hiddenTable(db, "versement"), true},
      {"categories unreadable", "200", ReadFailure::hiddenTable(db, "categorie"), true},
      // A limit that is no whole number reads nothing: no failure, whatever the server does.
      {"limit not a number, server stopped", "abc", ReadFailure::serverStopped(db), false},
      {"limit empty", "", {"nothing", [] {}, [] {}, QString()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first lists all three rows with limit 200 and keeps their text for comparison.
    f.txt_limite->setText(QStringLiteral("200"));
    QTest::mouseClick(f.btn_rafraichir, Qt::LeftButton);
    ASSERT_EQ(f.List->topLevelItemCount(), 3);
    QStringList shown;
    for (int i = 0; i < 3; ++i) shown << cells(f.List->topLevelItem(i)).join(u'|');
    ASSERT_EQ(f.StatusBar1->text(), QStringLiteral("3 élément(s)"));

    // The register case uses limit 2: a successful read would show two rows, so still seeing three
    // shows that the old page was kept.
    f.txt_limite->setText(QString::fromUtf8(c.limit));
    c.failure.start();
    boxes.shown.clear();
    // An answer is queued only when a message is expected.
    if (c.told) boxes.answer(MsgResult::Ok);
    // The click goes to a visible, enabled button, so only the staged failure can stop the
    // refresh.
    ASSERT_TRUE(f.btn_rafraichir->isVisible());
    ASSERT_TRUE(f.btn_rafraichir->isEnabled());
    QTest::mouseClick(f.btn_rafraichir, Qt::LeftButton);
    c.failure.end();

    if (!c.told) {
      EXPECT_TRUE(boxes.shown.empty());
      // A limit that is not a whole number empties the list and shows 0 items, whether or not the
      // server answers.
      EXPECT_EQ(f.List->topLevelItemCount(), 0);
      EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("0 élément(s)"));
      continue;
    }
    // Exactly one box, naming the register and carrying the failure's own text.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QStringLiteral("La liste des pièces commerciales n'a pas pu être lue"), c.failure.says));
    // What the register showed stays, and so does the count of what it shows.
    QStringList after;
    for (int i = 0; i < f.List->topLevelItemCount(); ++i) after << cells(f.List->topLevelItem(i)).join(u'|');
    EXPECT_EQ(after, shown);
    EXPECT_EQ(f.StatusBar1->text(), QStringLiteral("3 élément(s)"));
  }
}
