/*
 * Drives the invoice editor FormFacture and the windows around it through the main window, then
 * reads the facture, acompte and versement tables to see what a save wrote. It covers the worked
 * example of totals and purchase total, the per-keystroke checks of carriage and deposit, and the
 * save guards in their order. It also covers saving new and stored invoices with deposits and
 * payments, invoices made from an order, stored values that must come back unchanged, a save
 * rolled back by the server, and the side windows. The fixture's helpers fill fields through
 * widgets and read single columns or joined rows.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "EditorFixture.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/clients/FormClients.h"
#include "windows/clients/FormSelectClient.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "windows/settings/FormConfigCategorie.h"
#include "windows/shell/Colours.h"

namespace {

// The index of the toolbar button that opens a new invoice.
constexpr int kCreerFacture = 3;

class FormFactureTest : public EditorTest {
 protected:
  // Every test starts with company ACME as client 1, a person as client 2, and categories 5
  // "Travaux" and 6 "Vente", which the category list shows sorted by name.
  void SetUp() override {
    EditorTest::SetUp();
    client(1, "", "", "", "ACME");
    client(2, "M.", "Martin", "Jean", "");
    db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (5, 'Travaux'), (6, 'Vente')"));
  }
  FormFacture& newInvoice() {
    main().Toolbar1_ButtonClick(kCreerFacture);
    return form<FormFacture>();
  }
  // Selects by item data, the "#id" key; a key not in the list gives findData's -1, which clears
  // the selection.
  static void choose(QComboBox* combo, const QString& key) { combo->setCurrentIndex(combo->findData(key)); }
  // Focuses the box and selects its text, so the keystrokes replace it. Typing one key at a time
  // lets the editor's check see every intermediate text.
  static void typeInto(QLineEdit* box, const char* text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::fromUtf8(text));
  }
  // Fills a ready invoice: client 1, category "Travaux", one line of 100 at 20 %.
  static void fillReady(FormFacture& f) {
    choose(f.client, QStringLiteral("#1"));
    f.categorie->setCurrentIndex(f.categorie->findText(QStringLiteral("Travaux")));
    addLine(f, "1", "100", "20");
  }
  // Adds a row in a deposit or payment window through its controls.
  static void addRow(PaymentWindow& w, const char* mode, const QDate& date, const char* amount) {
    // Picks the mode by its shown text, sets the date, types the amount, then clicks add. Both the
    // deposit window and the payment window are passed here as PaymentWindow.
    w.mode_paiement->setCurrentIndex(w.mode_paiement->findText(QString::fromUtf8(mode)));
    w.DTPicker->setDate(date);
    typeInto(w.txt_montant_ttc, amount);
    QTest::mouseClick(w.btn_ajouter, Qt::LeftButton);
  }
  // Queues Yes for the confirmation question that the save button asks before writing.
  void saveAnsweringYes(FormFacture& f) {
    boxes.answer(MsgResult::Yes);
    QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
  }
  // Reads one column of one invoice as text. The name is pasted into the SQL, so a caller may also
  // pass an expression such as HEX(mode_paiement).
  QString column(const char* name, int id) {
    return db->scalar(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?").arg(QLatin1String(name)), {id});
  }
  int lastId() { return db->scalar(QStringLiteral("SELECT MAX(id_facture) FROM facture")).toInt(); }
  // Runs a query bound to one id and returns each result row with its cells joined by "|", in the
  // query's order; a NULL cell reads as an empty one.
  QStringList rows(const char* sql, int id) {
    QStringList out;
    Query q = db->exec(QString::fromUtf8(sql), {id});
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.columnCount(); ++i) cells << q.value(i).toString();
      out << cells.join(u'|');
    }
    return out;
  }
  QStringList deposits(int id) {
    return rows("SELECT date_acompte, mode_paiement, montant, provenance FROM acompte WHERE id_facture = ? "
                "ORDER BY id_acompte",
                id);
  }
  QStringList payments(int id) {
    return rows("SELECT date_versement, mode_paiement, montant FROM versement WHERE id_facture = ? ORDER BY id_versement",
                id);
  }
  QString count(const char* table) {
    return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
  }
};

}  // namespace

TEST_F(FormFactureTest, ToolbarOpensANewInvoiceWithItsSideWindowsPrimed) {
  Form1& m = main();
  FormFacture& f = newInvoice();
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(m.isEnabled());
  EXPECT_EQ(f.mode_modification, 0);
  EXPECT_EQ(f.lbl_titre->text(), QStringLiteral("NOUVELLE FACTURE"));
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Nouvelle Facture"));
  EXPECT_EQ(f.lbl_encart->text(), QStringLiteral("FACTURE"));
  EXPECT_EQ(f.btn_enregistrer->text(), QStringLiteral("&Enregistrer"));
  EXPECT_EQ(f.lbl_date->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(f.client->currentText(), QStringLiteral(" - Veuillez sélectionner -"));
  // The categories are offered sorted with none chosen, while the client list starts on its
  // placeholder.
  EXPECT_EQ(itemTexts(f.categorie), (QStringList{QStringLiteral("Travaux"), QStringLiteral("Vente")}));
  EXPECT_EQ(f.categorie->currentIndex(), -1);
  EXPECT_EQ(f.ListDevis->topLevelItemCount(), 0);
  EXPECT_EQ(f.port->text(), QStringLiteral("0"));
  EXPECT_EQ(f.acompte->text(), QStringLiteral("0"));
  EXPECT_EQ(f.lbl_versement->text(), QStringLiteral("0,00"));
  EXPECT_EQ(f.lbl_total->text(), QStringLiteral("RESTE A PAYER"));
  EXPECT_EQ(f.tva->currentText(), QStringLiteral("20"));
  EXPECT_TRUE(f.ttc->isChecked());
  EXPECT_EQ(f.lbl_total_achat->text(), QStringLiteral("0.00"));
  // total_fr is hidden on an invoice. The new-client frame shows for a new invoice and is hidden
  // once a stored one is opened, as the save test shows.
  EXPECT_FALSE(f.total_fr->isVisible());
  EXPECT_TRUE(f.Frame_nouveauclient->isVisible());
  // Opening the editor primes the deposit and payment windows for an invoice with no id yet, and
  // the reference picker with the lowercase kind.
  EXPECT_EQ(form<FormAcompte>().type_piece, QStringLiteral("Facture"));
  EXPECT_TRUE(form<FormAcompte>().id_piece.isEmpty());
  EXPECT_EQ(form<FormVersement>().type_piece, QStringLiteral("Facture"));
  EXPECT_TRUE(form<FormVersement>().id_piece.isEmpty());
  EXPECT_EQ(form<FormSelectRef>().type_piece, QStringLiteral("facture"));

  // Escape in the client list asks the cancel question; No leaves everything as it was.
  addLine(f, "1", "10", "20");
  boxes.answer(MsgResult::No);
  QTest::keyClick(f.client, Qt::Key_Escape);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Voulez-vous vraiment annuler cette facture ?"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(f.ListDevis->topLevelItemCount(), 1);
  boxes.answer(MsgResult::Yes);
  // Escape in another field asks the same question. With Yes the editor closes, the main window is
  // enabled again and no invoice is written.
  QTest::keyClick(f.commentaires, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(m.isEnabled());
  EXPECT_EQ(count("facture"), QStringLiteral("0"));
}

TEST_F(FormFactureTest, TheWorkedExampleOnScreenAndInThePurchaseTotal) {
  FormFacture& f = newInvoice();
  choose(f.client, QStringLiteral("#1"));
  // Line A is 3 at 8,333 without VAT, at 20 %, with a 10 % discount. Line B is 1 at 100 at 5,5 %.
  // Then come 10 of carriage and 50 of deposit.
  enter(f, "A", "3", "8,333", "20", false, "10");
  f.btn_ajouter->click();
  enter(f, "B", "1", "100", "5,5");
  f.btn_ajouter->click();
  typeInto(f.port, "10");
  typeInto(f.acompte, "50");
  f.btn_versement->click();
  // While the payment window is open the invoice editor is disabled; closing it enables the editor
  // again and shows the 20,00 paid.
  EXPECT_FALSE(f.isEnabled());
  FormVersement& v = form<FormVersement>();
  ASSERT_TRUE(v.isVisible());
  addRow(v, "Chèque", QDate(2026, 12, 10), "20");
  QTest::mouseClick(v.btn_fermer, Qt::LeftButton);
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(f.lbl_versement->text(), QStringLiteral("20,00"));
  // The base is 3 × 8,333 + 100 = 124,999, shown as 125,00. The discount is 0,8333 per unit,
  // rounded to 0,83, times 3 = 2,49. The VAT is 20 % of 22,4991 plus 5,5 % of 100, that is 4,49982
  // + 5,5 = 9,99982, shown as 10,00. The total is 124,999 − 2,49 + 9,99982 + 10 = 142,50882, shown
  // as 142,51. What is left to pay is 142,51 − 50 − 20 = 72,51.
  EXPECT_EQ((QStringList{f.bases_ht->text(), f.total_remise->text(), f.mt_tva->text(), f.totaux->text(),
                         f.total_ttc_devis->text()}),
            (QStringList{"125,00", "2,49", "10,00", "142,51", "72,51"}));
  // The new invoice counts by its screen total: 142,51.
  f.RefreshTotalClient();
  EXPECT_EQ(f.lbl_total_achat->text(), QStringLiteral("142,51"));

  // Saved, it counts by the per-unit rule: 142,50.
  f.categorie->setCurrentIndex(0);
  saveAnsweringYes(f);
  ASSERT_FALSE(f.isVisible());
  const int stored = lastId();
  // By the per-unit rule, A's discounted price is 8,333 × 0,9 = 7,4997, which with VAT is 8,99964,
  // rounded to 9,00, times 3 = 27,00. B gives 105,50 and the carriage 10, so the total is 142,50.
  // Prices are stored with three decimals.
  EXPECT_EQ(column("contenu", stored), QStringLiteral("A;Désignation A;3;8,333;20;10|B;Désignation B;1;100,000;5,5;0|"));

  // A new invoice of 100,00 for the same client: 142,50 + 100,00.
  FormFacture& g = newInvoice();
  choose(g.client, QStringLiteral("#1"));
  enter(g, "C", "1", "100", "20", true);
  g.btn_ajouter->click();
  EXPECT_EQ(g.totaux->text(), QStringLiteral("100,00"));
  EXPECT_EQ(g.lbl_total_achat->text(), QStringLiteral("242,50"));
  leave(g);

  // The stored invoice open for editing counts as stored, whatever the screen shows.
  openStored(stored);
  FormFacture& h = form<FormFacture>();
  // Reopening reloads the payment and the deposit, so the balance is the same 72,51 as before the
  // save.
  EXPECT_EQ(h.lbl_versement->text(), QStringLiteral("20,00"));
  EXPECT_EQ(h.total_ttc_devis->text(), QStringLiteral("72,51"));
  EXPECT_EQ(h.lbl_total_achat->text(), QStringLiteral("142,50"));
  addLine(h, "1", "1000", "20");
  EXPECT_EQ(h.lbl_total_achat->text(), QStringLiteral("142,50"));
}

TEST_F(FormFactureTest, CarriageAndDepositAreCheckedAtEveryKeystroke) {
  FormFacture& f = newInvoice();
  addLine(f, "1", "100", "20");
  struct Case {
    QLineEdit* FormFacture::*box;
    const char* typed;
    const char* shown;  // the box after typing
    bool refused;       // the message was shown and the box reset to "0"
    const char* balance;
  } cases[] = {
      {&FormFacture::port, "12.5", "12,5", false, "132,50"},
      {&FormFacture::port, "-5", "-5", false, "115,00"},
      {&FormFacture::port, "1,", "1,", false, "121,00"},
      {&FormFacture::port, "a", "0", true, "120,00"},
      {&FormFacture::acompte, "12,5", "12,5", false, "107,50"},
      {&FormFacture::acompte, "12.", "0", true, "120,00"},
      {&FormFacture::acompte, "x", "0", true, "120,00"},
      {&FormFacture::acompte, "-3", "-3", false, "123,00"},
  };
  // The balance is 120 + carriage − deposit, so 12,5 of carriage gives 132,50 and 12,5 of deposit
  // gives 107,50. The carriage box turns a point into a comma and accepts a trailing comma. The
  // deposit box refuses "12." at its point. Both boxes refuse letters, go back to "0" and count
  // nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both boxes are reset before each case, so only the typed box moves the balance.
    f.port->setText(QStringLiteral("0"));
    f.acompte->setText(QStringLiteral("0"));
    boxes.shown.clear();
    QLineEdit* box = f.*c.box;
    if (c.refused) boxes.answer(MsgResult::Ok);
    typeInto(box, c.typed);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(f.total_ttc_devis->text(), QString::fromUtf8(c.balance));
    if (c.refused) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
      EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
      EXPECT_EQ(boxes.shown[0].style, MsgStyle::OkOnly);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
  // Emptied: "0" at once; Enter in either box does nothing.
  boxes.shown.clear();
  f.acompte->clear();
  EXPECT_EQ(f.acompte->text(), QStringLiteral("0"));
  // Return in these boxes neither adds a line nor raises a message.
  QTest::keyClick(f.acompte, Qt::Key_Return);
  QTest::keyClick(f.port, Qt::Key_Return);
  EXPECT_EQ(f.ListDevis->topLevelItemCount(), 1);
  EXPECT_TRUE(boxes.shown.empty());
  leave(f);
}

TEST_F(FormFactureTest, EveryGuardInItsOrderKeepsTheEditorAndWritesNothing) {
  FormFacture& f = newInvoice();
  // Each step changes the invoice just enough to pass the previous guard and trip the next one, so
  // the steps must run in this order.
  struct Step {
    std::function<void()> change;
    const char* message;
    QWidget* stillFocusable;
  } steps[] = {
      {[&] { f.lbl_date->clear(); },
       "La date du jour n'a pas été correctement insérée, merci de contacter le développeur de Brevix.", nullptr},
      {[&] { f.lbl_date->setText(QStringLiteral("14/12/2026")); }, "Merci de séléctionner un client pour cette facture",
       nullptr},
      {[&] { choose(f.client, QStringLiteral("#2")); }, "Impossible d'enregistrer une facture vide !", nullptr},
      {[&] {
         // One line of 10 at 20 % makes 12,00, so a deposit of 12,01 leaves −0,01 to pay, and a
         // deposit of 12 in the next step leaves exactly 0.
         addLine(f, "1", "10", "20");
         typeInto(f.acompte, "12,01");
       },
       "Votre total facture est négatif !", nullptr},
      {[&] { typeInto(f.acompte, "12"); }, "Merci de choisir une catégorie pour cette facture.", nullptr},
  };
  // Each click gets its single message answered with OK. After every refusal the editor stays open
  // and the main window stays disabled.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.message);
    s.change();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(s.message));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(main().isEnabled());
  }
  EXPECT_EQ(f.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(f.total_ttc_devis->text(), QStringLiteral("0,00"));  // exactly 0 is no negative total

  // The question: No writes nothing and takes no number.
  f.categorie->setCurrentIndex(1);
  boxes.shown.clear();
  boxes.answer(MsgResult::No);
  QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Voulez-vous vraiment enregistrer la facture ?"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::InformationYesNo);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(count("facture"), QStringLiteral("0"));
  EXPECT_EQ(f.nouveau_numero_facture(), 1);
  leave(f);
}

TEST_F(FormFactureTest, SavesNewAndStoredInvoicesWithTheirDepositsAndPayments) {
  // A new invoice with a deposit and a payment, then one with neither.
  FormFacture& f = newInvoice();
  fillReady(f);
  f.commentaires->setPlainText(QStringLiteral("ligne a\nligne b"));
  typeInto(f.port, "5.5");
  f.btn_acompte->click();
  addRow(form<FormAcompte>(), "Chèque", QDate(2026, 12, 1), "30");
  QTest::mouseClick(form<FormAcompte>().btn_fermer, Qt::LeftButton);
  // Closing the deposit window writes its total back into the deposit box with two decimals.
  EXPECT_EQ(f.acompte->text(), QStringLiteral("30,00"));
  f.btn_versement->click();
  addRow(form<FormVersement>(), "Espèces", QDate(2026, 12, 2), "20.5");
  QTest::mouseClick(form<FormVersement>().btn_fermer, Qt::LeftButton);
  saveAnsweringYes(f);
  ASSERT_FALSE(f.isVisible());
  EXPECT_TRUE(main().isEnabled());
  const int first = lastId();
  EXPECT_EQ(column("numero_facture", first), QStringLiteral("1"));
  EXPECT_EQ(column("type_facture", first), QStringLiteral("Facture"));
  // The client column holds the client's fields separated by semicolons; only the company is set
  // for ACME.
  EXPECT_EQ(column("client", first), QStringLiteral("ACME;;;;;;;;"));
  EXPECT_EQ(column("date_creation", first), QStringLiteral("2026-12-14"));
  EXPECT_EQ(column("date_echeance", first), QStringLiteral("2026-12-14"));
  EXPECT_EQ(column("port", first), QStringLiteral("5,5"));
  EXPECT_EQ(column("acompte", first), QStringLiteral("30,00"));
  EXPECT_EQ(column("commentaires", first), QStringLiteral("ligne a#;R;#ligne b"));
  EXPECT_EQ(column("id_categorie", first), QStringLiteral("5"));
  // The invoice row itself carries no payment mode; the payment goes to the versement table.
  EXPECT_EQ(column("HEX(mode_paiement)", first), QString());
  // A deposit added in the window has an empty provenance, and its amount is stored with two
  // decimals.
  EXPECT_EQ(deposits(first), QStringList{QStringLiteral("2026-12-01|Chèque|30,00|")});
  EXPECT_EQ(payments(first), QStringList{QStringLiteral("2026-12-02|Espèces|20,50")});
  // Listed with its number; money is still due.
  QTreeWidgetItem* listed = main().List->topLevelItem(0);
  EXPECT_EQ(listed->text(0), QStringLiteral("F000001"));
  EXPECT_TRUE(listed->font(0).bold());
  EXPECT_EQ(listed->foreground(0).color(), Colours::kUnpaid);

  FormFacture& g = newInvoice();
  fillReady(g);
  typeInto(g.acompte, "10");  // a deposit typed without a row: stored in the column, no row
  saveAnsweringYes(g);
  const int second = lastId();
  EXPECT_EQ(column("numero_facture", second), QStringLiteral("2"));
  // The typed deposit is stored as typed, "10", not formatted like a deposit from the window.
  EXPECT_EQ(column("acompte", second), QStringLiteral("10"));
  EXPECT_TRUE(deposits(second).isEmpty());
  EXPECT_TRUE(payments(second).isEmpty());

  // The first invoice reopened another day: its payments emptied, paid by a deposit; the number,
  // creation date and printed mark stay, the due date becomes the shown date.
  db->exec(QStringLiteral("UPDATE facture SET est_imprime = 'oui' WHERE id_facture = ?"), {first});
  desktop.day = QDate(2027, 1, 5);
  openStored(first);
  // Opening the stored invoice reuses the editor already in hand, so g now shows invoice 1.
  ASSERT_TRUE(g.isVisible());
  EXPECT_EQ(g.windowTitle(), QStringLiteral("Modifier une facture"));
  EXPECT_EQ(g.lbl_titre->text(), QStringLiteral("MODIFIER UNE FACTURE"));
  EXPECT_FALSE(g.Frame_nouveauclient->isVisible());
  EXPECT_EQ(g.categorie->currentText(), QStringLiteral("Travaux"));
  EXPECT_EQ(g.client->currentData().toString(), QStringLiteral("#1"));
  EXPECT_EQ(g.commentaires->toPlainText(), QStringLiteral("ligne a\nligne b"));
  // The date label is set by hand to the new day, and the save copies it into date_echeance.
  g.lbl_date->setText(QStringLiteral("05/01/2027"));
  g.btn_versement->click();
  FormVersement& v = form<FormVersement>();
  ASSERT_EQ(v.List->topLevelItemCount(), 1);
  v.List->setCurrentItem(v.List->topLevelItem(0));
  // Deleting the only payment in the window leaves the invoice with no payments once it is saved.
  QTest::mouseClick(v.btn_supprimer, Qt::LeftButton);
  QTest::mouseClick(v.btn_fermer, Qt::LeftButton);
  g.btn_acompte->click();
  addRow(form<FormAcompte>(), "Virement", QDate(2027, 1, 5), "96");
  QTest::mouseClick(form<FormAcompte>().btn_fermer, Qt::LeftButton);
  // The total is 120 + 5,5 = 125,50 against deposits of 30 + 96 = 126, which leaves −0,50. A
  // carriage of 5 gives −1,00, and a carriage of 6 gives 0,00, which the negative-total guard
  // accepts.
  EXPECT_EQ(g.total_ttc_devis->text(), QStringLiteral("-0,50"));
  typeInto(g.port, "5");
  EXPECT_EQ(g.total_ttc_devis->text(), QStringLiteral("-1,00"));
  typeInto(g.port, "6");
  EXPECT_EQ(g.total_ttc_devis->text(), QStringLiteral("0,00"));
  saveAnsweringYes(g);
  ASSERT_FALSE(g.isVisible());
  EXPECT_EQ(column("numero_facture", first), QStringLiteral("1"));
  EXPECT_EQ(column("date_creation", first), QStringLiteral("2026-12-14"));
  EXPECT_EQ(column("date_echeance", first), QStringLiteral("2027-01-05"));
  EXPECT_EQ(column("est_imprime", first), QStringLiteral("oui"));
  // The acompte column becomes the sum of the deposit rows: 30 + 96 = 126,00.
  EXPECT_EQ(column("acompte", first), QStringLiteral("126,00"));
  EXPECT_EQ(deposits(first), (QStringList{QStringLiteral("2026-12-01|Chèque|30,00|"),
                                         QStringLiteral("2027-01-05|Virement|96,00|")}));
  EXPECT_TRUE(payments(first).isEmpty());
  EXPECT_EQ(count("facture"), QStringLiteral("2"));
  // Paid in full: dark green in the register.
  QTreeWidgetItem* paid = main().List->topLevelItem(1);
  ASSERT_EQ(paid->text(0), QStringLiteral("F000001"));
  EXPECT_EQ(paid->foreground(0).color(), Colours::kPaid);
}

TEST_F(FormFactureTest, AnInvoiceMadeFromAnOrderKeepsItsCarriedDeposits) {
  // An order numbered 12, hence B000012, with a single deposit of 40,00 and category 6.
  document({.id = 30, .type = "Bon de commande", .numero = 12, .contenu = "R;D;1;100,000;20;0|", .acompte = "40,00",
            .idCategorie = 6});
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) "
                          "VALUES (30, '2026-11-20', 'Chèque', '40,00')"));
  openStored(30);
  FormBonDeCommande& b = form<FormBonDeCommande>();
  // Yes is queued for the question asked by the convert button. The editor then shows an invoice
  // already stored with its own id.
  boxes.answer(MsgResult::Yes);
  b.btn_transformer_facture->click();
  FormFacture& f = form<FormFacture>();
  ASSERT_TRUE(f.isVisible());
  const int invoice = f.id_piece.toInt();
  EXPECT_EQ(column("type_facture", invoice), QStringLiteral("Facture"));
  EXPECT_EQ(f.acompte->text(), QStringLiteral("40,00"));
  EXPECT_EQ(f.categorie->currentText(), QStringLiteral("Vente"));
  FormAcompte& a = form<FormAcompte>();
  EXPECT_EQ(a.type_piece, QStringLiteral("Facture"));
  ASSERT_EQ(a.List->topLevelItemCount(), 1);
  // The carried deposit shows its provenance, the order's number, in the window's fourth column.
  EXPECT_EQ(a.List->topLevelItem(0)->text(3), QStringLiteral("B000012"));

  // A deposit added after the carried one has no provenance; the carried one keeps its own.
  f.btn_acompte->click();
  addRow(a, "Espèces", QDate(2026, 12, 14), "5");
  QTest::mouseClick(a.btn_fermer, Qt::LeftButton);
  EXPECT_EQ(f.acompte->text(), QStringLiteral("45,00"));
  saveAnsweringYes(f);
  ASSERT_FALSE(f.isVisible());
  EXPECT_EQ(deposits(invoice), (QStringList{QStringLiteral("2026-11-20|Chèque|40,00|B000012"),
                                           QStringLiteral("2026-12-14|Espèces|5,00|")}));
  EXPECT_EQ(column("acompte", invoice), QStringLiteral("45,00"));
  EXPECT_EQ(column("id_categorie", invoice), QStringLiteral("6"));
  // The converted invoice is numbered 1, as the first invoice here, not 12 like the order.
  EXPECT_EQ(column("numero_facture", invoice), QStringLiteral("1"));
}

TEST_F(FormFactureTest, AStoredInvoiceSavedUnchangedComesBackByteForByte) {
  // A line at 0 % and one at a rate no longer configured keep their rates.
  document({.id = 40, .type = "Facture", .numero = 4, .idClient = 2,
            .contenu = "A;Livre;2;10,000;0;0|B;Vis, inox;1,5;3,333;19,6;5|C;Port;1;7,500;20;0|",
            .port = "4,5", .acompte = "20,00", .commentaires = "un#;R;#deux", .idCategorie = 5});
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) VALUES "
                          "(40, '2026-10-01', 'Chèque', '20,00', 'B000003')"));
  db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                          "(40, '2026-10-02', 'Espèces', '10,00'), (40, '2026-10-03', 'Virement', '5,5')"));
  // The four columns and the deposit rows are read before opening, so the save can be compared
  // with them exactly.
  const QStringList before{column("contenu", 40), column("commentaires", 40), column("port", 40),
                           column("acompte", 40)};
  const QStringList depositsBefore = deposits(40);
  openStored(40);
  FormFacture& f = form<FormFacture>();
  ASSERT_TRUE(f.isVisible());
  // The paid figure sums the two payments: 10,00 + 5,5 = 15,50.
  EXPECT_EQ(f.lbl_versement->text(), QStringLiteral("15,50"));
  EXPECT_EQ(rowCells(f, 0).at(6), QStringLiteral("0"));
  EXPECT_EQ(rowCells(f, 1).at(6), QStringLiteral("19,6"));
  EXPECT_TRUE(boxes.shown.empty());
  saveAnsweringYes(f);
  ASSERT_FALSE(f.isVisible());
  EXPECT_EQ((QStringList{column("contenu", 40), column("commentaires", 40), column("port", 40), column("acompte", 40)}),
            before);
  EXPECT_EQ(deposits(40), depositsBefore);
  // A payment kept as read goes back as it was stored, "5,5" included.
  EXPECT_EQ(payments(40), (QStringList{QStringLiteral("2026-10-02|Espèces|10,00"),
                                      QStringLiteral("2026-10-03|Virement|5,5")}));
}

TEST_F(FormFactureTest, AStoredInvoiceWithDatesOfDay0KeepsThemWhenSaved) {
  document({.id = 45,
            .type = "Facture",
            .numero = 5,
            .idClient = 1,
            .contenu = "A;x;1;100,000;20;0|",
            .acompte = "20,00",
            .idCategorie = 5,
            .date = "2009-05-00"});
  db->exec(
      QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES "
                     "(45, '2009-05-00', 'Chèque', '20,00')"));
  db->exec(
      QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                     "(45, '2009-05-17', 'Virement', '5,00'), (45, '0000-00-00', 'Espèces', '10,00')"));
  openStored(45);
  FormFacture& f = form<FormFacture>();
  ASSERT_TRUE(f.isVisible());
  // Each date is shown as stored.
  EXPECT_EQ(f.lbl_date->text(), QStringLiteral("00/05/2009"));
  const QTreeWidget* shownDeposits = form<FormAcompte>().List;
  ASSERT_EQ(shownDeposits->topLevelItemCount(), 1);
  EXPECT_EQ(shownDeposits->topLevelItem(0)->text(0), QStringLiteral("00/05/2009"));
  const QTreeWidget* shownPayments = form<FormVersement>().List;
  ASSERT_EQ(shownPayments->topLevelItemCount(), 2);
  // The payments are listed by date, so 0000-00-00 comes before 2009-05-17.
  EXPECT_EQ(shownPayments->topLevelItem(0)->text(0), QStringLiteral("00/00/0000"));
  EXPECT_EQ(shownPayments->topLevelItem(1)->text(0), QStringLiteral("17/05/2009"));

  saveAnsweringYes(f);
  ASSERT_FALSE(f.isVisible());
  // CONCAT and CAST read the dates as text, so a day of 0 comes back exactly as stored.
  EXPECT_EQ(rows("SELECT CONCAT(date_creation, ' ', date_echeance) FROM facture WHERE id_facture = ?", 45),
            QStringList{QStringLiteral("2009-05-00 2009-05-00")});
  EXPECT_EQ(
      rows("SELECT CAST(date_acompte AS CHAR), mode_paiement, montant FROM acompte WHERE id_facture = ?", 45),
      QStringList{QStringLiteral("2009-05-00|Chèque|20,00")});
  EXPECT_EQ(
      rows("SELECT CAST(date_versement AS CHAR), mode_paiement, montant FROM versement "
           "WHERE id_facture = ? ORDER BY date_versement",
           45),
      (QStringList{QStringLiteral("0000-00-00|Espèces|10,00"), QStringLiteral("2009-05-17|Virement|5,00")}));
}

TEST_F(FormFactureTest, ARefusedPaymentRollsTheWholeSaveBack) {
  document({.id = 50, .type = "Facture", .numero = 7, .idClient = 1, .contenu = "A;x;1;100,000;20;0|",
            .idCategorie = 5});
  db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                          "(50, '2026-10-02', 'Espèces', '10,00')"));
  // The trigger makes the server refuse every insert into versement with its own message, so a
  // save that writes a payment fails.
  db->exec(QStringLiteral("CREATE TRIGGER refuse_payment BEFORE INSERT ON versement FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'versement refusé'"));
  // Case 0 uses a new ready invoice, and case 1 the stored invoice 50 with its one payment.
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    // The comma operator opens the stored invoice first, then yields the editor.
    FormFacture& f = stored ? (openStored(50), form<FormFacture>()) : newInvoice();
    if (!stored) fillReady(f);
    f.btn_versement->click();
    addRow(form<FormVersement>(), "Chèque", QDate(2026, 12, 3), "15");
    QTest::mouseClick(form<FormVersement>().btn_fermer, Qt::LeftButton);
    typeInto(f.port, "2");
    boxes.shown.clear();
    // Two replies are queued: Yes for the save question and OK for the error.
    boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
    QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("versement refusé")));
    // After the failure the editor keeps what the user entered: a carriage of 2 and its single
    // line.
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(f.port->text(), QStringLiteral("2"));
    EXPECT_EQ(f.ListDevis->topLevelItemCount(), 1);
    leave(f);
  }
  // Nothing moved: no new invoice, the stored one with its carriage and its payment.
  EXPECT_EQ(count("facture"), QStringLiteral("1"));
  EXPECT_EQ(column("port", 50), QStringLiteral("0"));
  EXPECT_EQ(payments(50), QStringList{QStringLiteral("2026-10-02|Espèces|10,00")});
  // Drops the trigger, so later inserts into versement are accepted again.
  db->exec(QStringLiteral("DROP TRIGGER refuse_payment"));
}

TEST_F(FormFactureTest, TheSideWindowsComeBackToTheInvoiceEditor) {
  FormFacture& f = newInvoice();
  // The client picker.
  QTest::mouseClick(f.btn_selection_client, Qt::LeftButton);
  // The picker is told which kind of document it serves and keeps the editor disabled until it is
  // cancelled.
  FormSelectClient& picker = form<FormSelectClient>();
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(picker.type_piece, QStringLiteral("Facture"));
  picker.btn_annuler_Click();
  EXPECT_TRUE(f.isEnabled());

  // The client file lists a client stored meanwhile; the client chosen before stays chosen.
  f.client->setCurrentIndex(f.client->findData(QStringLiteral("#1")));
  QTest::mouseClick(f.btn_nouveauclient, Qt::LeftButton);
  FormClients& clients = form<FormClients>();
  // appel_facture is 1 while the client file is open from the invoice, and back to 0 once it
  // closes.
  EXPECT_EQ(clients.appel_facture, 1);
  EXPECT_FALSE(f.isEnabled());
  // A client inserted while the client file is open shows up after it closes, so closing reloads
  // the editor's client list.
  db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, nom, societe) VALUES (9, '2026-12-14', '', 'Neuf')"));
  clients.btn_quitter_Click();
  EXPECT_TRUE(f.isEnabled());
  EXPECT_EQ(clients.appel_facture, 0);
  EXPECT_TRUE(itemTexts(f.client).contains(QStringLiteral("(S)-Neuf")));
  EXPECT_EQ(f.clientKey(), QStringLiteral("#1"));

  // The category editor: a category added there is offered at once, the one chosen still chosen.
  f.categorie->setCurrentIndex(f.categorie->findText(QStringLiteral("Vente")));
  QTest::mouseClick(f.btn_categorie, Qt::LeftButton);
  FormConfigCategorie& categories = form<FormConfigCategorie>();
  EXPECT_TRUE(categories.isVisible());
  // appelant names the calling editor and is emptied when the category editor closes.
  EXPECT_EQ(categories.appelant, QStringLiteral("Facture"));
  EXPECT_FALSE(f.isEnabled());
  db->exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Autre')"));
  categories.btn_fermer_Click();
  EXPECT_TRUE(f.isEnabled());
  EXPECT_TRUE(categories.appelant.isEmpty());
  // The reloaded list is sorted, so "Autre" comes first, and the earlier choice is kept.
  EXPECT_EQ(itemTexts(f.categorie),
            (QStringList{QStringLiteral("Autre"), QStringLiteral("Travaux"), QStringLiteral("Vente")}));
  EXPECT_EQ(f.categorie->currentText(), QStringLiteral("Vente"));

  leave(f);
}

TEST_F(FormFactureTest, ThePurchaseTotalReadsAStoredInvoiceByItsLinesAndCarriageAlone) {
  // Client 7's two invoices each have one unreadable field: invoice 70 its deposit and invoice 71
  // its carriage.
  client(7, "", "", "", "Dépôt illisible");
  document({.id = 70, .type = "Facture", .numero = 70, .idClient = 7, .contenu = "R;D;1;100,000;20;0|",
            .acompte = "trente"});
  document({.id = 71, .type = "Facture", .numero = 71, .idClient = 7, .contenu = "R;D;1;50,000;20;0|",
            .port = "x"});
  struct Case {
    int toolbarButton;
    const char* kind;
    const char* total;
  } cases[] = {{3, "Facture", "120,00"},  // the invoice editor: the deposit plays no part
               {1, "Devis", "0,00"}};     // the quote editor leaves out a document whose deposit is no number
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    main().Toolbar1_ButtonClick(c.toolbarButton);
    // byRole finds the open editor by kind. Both editors are used through DocumentEditor, whose
    // client list and purchase total are read here.
    auto* e = Forms::byRole<DocumentEditor>(QString::fromUtf8(c.kind));
    ASSERT_TRUE(e && e->isVisible());
    choose(e->client, QStringLiteral("#7"));
    EXPECT_EQ(e->lbl_total_achat->text(), QString::fromUtf8(c.total));
    leave(*e);
  }
}

TEST_F(FormFactureTest, AfterCancellingAnotherClientsInvoiceAStoredInvoiceOpensWithItsOwnClientsFigures) {
  // Client 1 has one invoice (35,97 by the per-unit rule); client 2 has the worked example
  // (142,50 by that rule) and one line of 10 at 20 % (12,00).
  document({.id = 1, .type = "Facture", .numero = 1, .idClient = 1, .contenu = "R;D;3;9,99;20;0|", .idCategorie = 5});
  document({.id = 2,
            .type = "Facture",
            .numero = 2,
            .idClient = 2,
            .contenu = "A;Vis;3;8,333;20;10|B;Pose;1;100,000;5,5;0|",
            .port = "10",
            .acompte = "50",
            .idCategorie = 6});
  document({.id = 3, .type = "Facture", .numero = 3, .idClient = 2, .contenu = "C;Clou;1;10,000;20;0|", .idCategorie = 6});
  db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                          "VALUES (2, '2026-12-10', 'Chèque', '20,00')"));
  Form1& m = main();
  // The main window is shown, so its register can be clicked as a user would.
  m.show();
  FormFacture& f = form<FormFacture>();

  // Refreshes the register, finds the row whose data is the id followed by "#", clicks it and
  // presses Return to open it in the invoice editor.
  auto openFromRegister = [&](int id) {
    QTest::mouseClick(m.btn_rafraichir, Qt::LeftButton);
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < m.List->topLevelItemCount(); ++i) {
      if (m.List->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("%1#").arg(id))
        row = m.List->topLevelItem(i);
    }
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(m.List->viewport(), Qt::LeftButton, {}, m.List->visualItemRect(row).center());
    QTest::keyClick(m.List, Qt::Key_Return);
    ASSERT_TRUE(f.isVisible());
  };
  // Queues Yes for the cancel question, presses cancel and requires the editor to close.
  auto cancel = [&] {
    boxes.answer(MsgResult::Yes);
    press(f.btn_annuler);
    ASSERT_FALSE(f.isVisible());
  };
  // The statements that the program's connection has sent to the server so far.
  auto statementsSent = [] {
    Query q = Database::shared().run(QStringLiteral(
        "SELECT VARIABLE_VALUE AS n FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'QUESTIONS'"));
    // QUESTIONS is the server's per-session count of statements received; -1 marks a failed read.
    return q.next() ? q.integer("n") : -1;
  };

  struct Case {
    const char* name;
    int cancelled;  // the invoice cancelled just before; 0: a new one, left with no client chosen
    int opened;
    QStringList figures;  // base, discount, VAT, total, left to pay
    const char* rate;     // the rate list shows the last line's rate
  } cases[] = {
      {"two lines after client 1's invoice", 1, 2, {"125,00", "2,49", "10,00", "142,51", "72,51"}, "5,5"},
      {"one line after client 1's invoice", 1, 3, {"10,00", "0,00", "2,00", "12,00", "12,00"}, "20"},
      {"one line after a new invoice", 0, 3, {"10,00", "0,00", "2,00", "12,00", "12,00"}, "20"},
  };
  std::vector<int> statements;
  // Each case first leaves the editor in a different state: emptied after cancelling client 1's
  // invoice, or after cancelling a new invoice with no client.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.cancelled == 0) {
      newInvoice();
      cancel();
      EXPECT_EQ(f.clientKey(), QStringLiteral("#RIEN"));
    } else {
      openFromRegister(c.cancelled);
      EXPECT_EQ(f.lbl_total_achat->text(), QStringLiteral("35,97"));
      cancel();
      // The cancelled invoice's client stays chosen in the emptied editor.
      EXPECT_EQ(f.clientKey(), QStringLiteral("#1"));
    }

    // The statements sent while opening are counted, so the cases can be compared with each other.
    const int before = statementsSent();
    openFromRegister(c.opened);
    statements.push_back(statementsSent() - before);
    EXPECT_EQ(f.clientKey(), QStringLiteral("#2"));
    EXPECT_EQ(f.categorie->currentText(), QStringLiteral("Vente"));
    EXPECT_EQ(f.lbl_total_achat->text(), QStringLiteral("154,50"));  // 142,50 + 12,00
    // Invoice 2 gives the worked example's figures, with 142,51 less 50 of deposit and 20 paid
    // leaving 72,51. Invoice 3 is 10 + 2 = 12,00 with nothing paid.
    EXPECT_EQ((QStringList{f.bases_ht->text(), f.total_remise->text(), f.mt_tva->text(), f.totaux->text(),
                           f.total_ttc_devis->text()}),
              c.figures);
    EXPECT_EQ(f.tva->currentText(), QString::fromUtf8(c.rate));
    EXPECT_TRUE(f.ttc->isChecked());
    EXPECT_EQ(f.r->text(), QStringLiteral("0"));
    cancel();
  }
  // Opening reads the database as often whatever the number of lines and whichever client the
  // editor was left with: the purchase total is read once, for the opened invoice's client only.
  EXPECT_EQ(statements, std::vector<int>(std::size(cases), statements.front()));
}
