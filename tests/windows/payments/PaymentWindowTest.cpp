/*
 * Tests the deposit and payment windows through their shared PaymentWindow interface, running most
 * checks once for each entry of kFamilies, which holds what tells the two apart. prime() sets the
 * document kind and id and then calls RefreshList, which reads the payment modes and the stored
 * rows; an empty id stands for a new document. Rows are stored straight into the family's table,
 * while additions and removals go through the button handlers. Closing hands the two-decimal total
 * to the editor registered for the document's kind, which FakeEditor records.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "AppFixture.h"
#include "core/Database.h"
#include "core/DocumentStore.h"
#include "core/NumberText.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"

namespace {

// Reads every column of one row, so a deposit row gives four cells and a payment row three.
QStringList rowCells(const QTreeWidget* list, int row) {
  QStringList cells;
  for (int i = 0; i < list->columnCount(); ++i) cells << list->topLevelItem(row)->text(i);
  return cells;
}

std::vector<QStringList> rows(const PaymentWindow& w) {
  std::vector<QStringList> all;
  for (int i = 0; i < w.List->topLevelItemCount(); ++i) all.push_back(rowCells(w.List, i));
  return all;
}

QStringList headers(const QTreeWidget* list) {
  QStringList titles;
  for (int i = 0; i < list->columnCount(); ++i) titles << list->headerItem()->text(i);
  return titles;
}

// A document editor as the windows see it: a box that receives the total, and a way back.
struct FakeEditor {
  QLineEdit box;
  QStringList calls;

  // Both callbacks capture this and the window by reference, so the FakeEditor and the window must
  // outlive every use of the returned hooks.
  PaymentWindow::EditorReturn hook(const PaymentWindow& window) {
    return {[this](const QString& total) {
              box.setText(total);
              calls << QStringLiteral("total ") + total;
            },
            [this, &window] {
              // Records whether the window was still visible at the return, so the tests can check
              // it is hidden before the editor gets control back.
              calls << (window.isVisible() ? QStringLiteral("back, still shown") : QStringLiteral("back"));
            }};
  }
};

// What tells the two windows apart, as the tests expect it.
struct Family {
  // A function rather than a pointer, so each test fetches the window through form() at run time.
  PaymentWindow* (*window)();
  const char* caption;
  QStringList columns;
  const char* table;
  const char* dateColumn;
  const char* storedTitle;
  const char* newTitle;
  const char* noModeMessage;
};

// Only the deposit family has the extra "Provenance" column; the messages are kept exactly as the
// windows show them.
const Family kFamilies[] = {
    {[]() -> PaymentWindow* { return &form<FormAcompte>(); },
     "Gestion des acomptes",
     {"Date", "Mode de paiement", "Montant TTC", "Provenance"},
     "acompte",
     "date_acompte",
     "Acompte(s) de la pièce commerciale en cours d'édition",
     "Acompte(s) de la nouvelle pièce commerciale",
     "Merci de séléctionner un mode de paiement pour cet acompte."},
    {[]() -> PaymentWindow* { return &form<FormVersement>(); },
     "Gestion des versements",
     {"Date", "Mode de paiement", "Montant TTC"},
     "versement",
     "date_versement",
     "Versement(s) de la pièce commerciale en cours d'édition",
     "Versement(s) de la nouvelle pièce commerciale",
     "Merci de séléctionner un mode de paiement pour ce versement."},
};

class PaymentWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // An account that a test can lock out, as a stopped server refuses the program.
    writeConfig(db->lockableAccount());
    form<Form1>();  // starts connected, with the configuration cached
  }
  // Both fields must be set before RefreshList, which reads them.
  void prime(PaymentWindow& w, const char* type, const char* id) {
    w.type_piece = QString::fromUtf8(type);
    w.id_piece = QString::fromUtf8(id);
    w.RefreshList();
  }
  // The table and date column differ by family, so they go in through arg(). The values stay
  // bound, and amounts are stored as text, so an unparsed "10.00" can be stored.
  void storeRow(const Family& f, int idFacture, const char* date, const char* mode, const char* montant) {
    db->exec(QStringLiteral("INSERT INTO %1 (id_facture, %2, mode_paiement, montant) VALUES (?, ?, ?, ?)")
                 .arg(QLatin1String(f.table), QLatin1String(f.dateColumn)),
             {idFacture, date, mode, montant});
  }
  // Calls the handler directly and answers no box, so it is only meant for valid input.
  void add(PaymentWindow& w, const QString& mode, const QString& amount) {
    w.mode_paiement->setCurrentText(mode);
    w.txt_montant_ttc->setText(amount);
    w.btn_ajouter_Click();
  }
};

}  // namespace

// A new document has no rows and an empty total label, not "0". The amount box shows "0,00", the
// date is the current day, and four modes are listed with none chosen (index -1).
TEST_F(PaymentWindowTest, ANewDocumentOpensEmptyOnTodayWithTheModes) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.caption);
    PaymentWindow& w = *f.window();
    prime(w, "Facture", "");
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(f.caption));
    EXPECT_EQ(headers(w.List), f.columns);
    EXPECT_EQ(w.lbl_titre->text(), QString::fromUtf8(f.newTitle));
    EXPECT_EQ(w.List->topLevelItemCount(), 0);
    EXPECT_TRUE(w.lbl_total->text().isEmpty());
    EXPECT_EQ(w.DTPicker->date(), desktop.day);
    EXPECT_EQ(w.DTPicker->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(w.txt_montant_ttc->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.lbl_devise->text(), QStringLiteral("EUR"));
    EXPECT_EQ(w.lbl_devise2->text(), QStringLiteral("EUR"));
    ASSERT_EQ(w.mode_paiement->count(), 4);
    EXPECT_EQ(w.mode_paiement->itemText(0), QStringLiteral("Carte bancaire"));
    EXPECT_EQ(w.mode_paiement->currentIndex(), -1);
    EXPECT_EQ(w.btn_ajouter_modepaiement->text(), QStringLiteral("+ / -"));
  }
}

// Rows come sorted by date, and rows of the same date keep their order of entry. The other
// document's row is left out. The total 100 + 12,5 + 0,10 is shown in its shortest form, "112,6",
// while each row shows two decimals.
TEST_F(PaymentWindowTest, AStoredDocumentListsItsRowsByDateWithTheirTotal) {
  const Family& deposits = kFamilies[0];
  storeRow(deposits, 5, "2026-12-03", "Virement", "12,5");
  storeRow(deposits, 5, "2026-11-20", "Chèque", "100");
  storeRow(deposits, 5, "2026-12-03", "Espèces", "0,10");
  storeRow(deposits, 6, "2026-11-01", "Chèque", "999,00");  // another document's
  db->exec(QStringLiteral("UPDATE acompte SET provenance = 'B000012' WHERE mode_paiement = 'Chèque'"));
  FormAcompte& acompte = form<FormAcompte>();
  prime(acompte, "Facture", "5");
  EXPECT_EQ(acompte.lbl_titre->text(), QString::fromUtf8(deposits.storedTitle));
  EXPECT_EQ(rows(acompte), (std::vector<QStringList>{{"20/11/2026", "Chèque", "100,00", "B000012"},
                                                     {"03/12/2026", "Virement", "12,50", ""},
                                                     {"03/12/2026", "Espèces", "0,10", ""}}));
  EXPECT_EQ(acompte.lbl_total->text(), QStringLiteral("112,6"));

  const Family& payments = kFamilies[1];
  storeRow(payments, 7, "2026-12-10", "Virement", "50,00");
  storeRow(payments, 7, "2026-12-01", "Chèque", "20,00");
  storeRow(payments, 7, "2026-12-10", "Carte bancaire", "30,5");
  FormVersement& versement = form<FormVersement>();
  prime(versement, "Facture", "7");
  EXPECT_EQ(versement.lbl_titre->text(), QString::fromUtf8(payments.storedTitle));
  EXPECT_EQ(rows(versement), (std::vector<QStringList>{{"01/12/2026", "Chèque", "20,00"},
                                                       {"10/12/2026", "Virement", "50,00"},
                                                       {"10/12/2026", "Carte bancaire", "30,50"}}));
  EXPECT_EQ(versement.lbl_total->text(), QStringLiteral("100,5"));

  // A stored document without rows shows a zero total; priming a new one empties the window.
  prime(versement, "Facture", "8");
  EXPECT_EQ(versement.List->topLevelItemCount(), 0);
  EXPECT_EQ(versement.lbl_total->text(), QStringLiteral("0"));
  prime(acompte, "Bon de commande", "");
  EXPECT_EQ(acompte.List->topLevelItemCount(), 0);
  EXPECT_EQ(acompte.lbl_titre->text(), QString::fromUtf8(deposits.newTitle));
}

// The amount is checked before the mode: each bad amount, malformed numbers included, gives the
// amount message even though no mode is chosen, and the box keeps what was typed. A valid amount
// with no mode gives the family's mode message.
TEST_F(PaymentWindowTest, AddingChecksTheAmountFirstThenTheMode) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.caption);
    PaymentWindow& w = *f.window();
    prime(w, "Facture", "");
    boxes.shown.clear();

    // No mode is chosen yet: a bad amount still shows only the amount's message.
    for (const char* bad : {"0", "-5", "abc", "", "0,00", "1.2.3", "1,2,3", "12 €"}) {
      w.txt_montant_ttc->setText(QString::fromUtf8(bad));
      boxes.answer(MsgResult::Ok);
      w.btn_ajouter_Click();
      ASSERT_FALSE(boxes.shown.empty());
      EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Merci de saisir un montant plus grand que zéro."))
          << bad;
      EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Attention"));
      EXPECT_EQ(boxes.shown.back().style, MsgStyle::Exclamation);
      EXPECT_EQ(w.txt_montant_ttc->text(), QString::fromUtf8(bad));
    }
    w.txt_montant_ttc->setText(QStringLiteral("12.5"));
    boxes.answer(MsgResult::Ok);
    w.btn_ajouter_Click();
    EXPECT_EQ(boxes.shown.back().text, QString::fromUtf8(f.noModeMessage));
    EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Attention"));
    EXPECT_EQ(w.txt_montant_ttc->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w.List->topLevelItemCount(), 0);

    w.mode_paiement->setCurrentText(QStringLiteral("Chèque"));
    w.DTPicker->setDate(QDate(2026, 12, 1));
    w.btn_ajouter_Click();
    // After an addition only the amount is reset; the mode and the date stay for the next row.
    EXPECT_EQ(w.txt_montant_ttc->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w.mode_paiement->currentText(), QStringLiteral("Chèque"));  // mode and date stay
    EXPECT_EQ(w.DTPicker->date(), QDate(2026, 12, 1));
    w.txt_montant_ttc->setText(QStringLiteral("100"));
    QTest::keyClick(w.txt_montant_ttc, Qt::Key_Return);  // Enter adds like the button
    QStringList first{"01/12/2026", "Chèque", "12,50"};
    QStringList second{"01/12/2026", "Chèque", "100,00"};
    if (w.List->columnCount() == 4) {
      first << "";  // a deposit added here has no provenance
      second << "";
    }
    EXPECT_EQ(rows(w), (std::vector<QStringList>{first, second}));
    // 12,5 + 100 gives "112,5" in shortest form.
    EXPECT_EQ(w.lbl_total->text(), QStringLiteral("112,5"));
  }
}

TEST_F(PaymentWindowTest, RemovingTakesOnlyTheSelectedRow) {
  FormVersement& w = form<FormVersement>();
  prime(w, "Facture", "");
  // With no current item, removal does nothing and shows no box, on an empty list or a full one.
  w.btn_supprimer_Click();  // an empty list: nothing happens, nothing is said
  add(w, QStringLiteral("Chèque"), QStringLiteral("10"));
  add(w, QStringLiteral("Virement"), QStringLiteral("2,25"));
  w.List->clearSelection();
  w.List->setCurrentItem(nullptr);
  w.btn_supprimer_Click();
  EXPECT_EQ(w.List->topLevelItemCount(), 2);

  w.List->setCurrentItem(w.List->topLevelItem(0));
  // Clicking the button goes through its signal and removes the current item, as calling the
  // handler does. The total is then recomputed from the rows left.
  w.btn_supprimer->click();
  ASSERT_EQ(w.List->topLevelItemCount(), 1);
  EXPECT_EQ(w.List->topLevelItem(0)->text(1), QStringLiteral("Virement"));
  EXPECT_EQ(w.lbl_total->text(), QStringLiteral("2,25"));
  w.List->setCurrentItem(w.List->topLevelItem(0));
  w.btn_supprimer_Click();
  EXPECT_EQ(w.lbl_total->text(), QStringLiteral("0"));
}

// On close, the total is written with two decimals into the editor for the document's kind.
// "Facture" goes to the invoice editor and any other kind to the order editor. An empty list
// writes "0,00", and 0,10 + 0,20 is written as "0,30". The return comes after the window is
// hidden, and the rows stay listed.
TEST_F(PaymentWindowTest, ClosingWritesTheTotalIntoTheEditorOfTheDocumentsKind) {
  FakeEditor invoice;
  FakeEditor order;
  FormAcompte& acompte = form<FormAcompte>();
  acompte.setEditor(QStringLiteral("Facture"), invoice.hook(acompte));
  acompte.setEditor(QStringLiteral("Bon de commande"), order.hook(acompte));

  struct Case {
    const char* type;
    std::vector<const char*> amounts;
    FakeEditor* editor;
    const char* written;
  } cases[] = {
      {"Bon de commande", {"100", "12.5"}, &order, "112,50"},
      {"Facture", {}, &invoice, "0,00"},
      {"Facture", {"0,10", "0,20"}, &invoice, "0,30"},
      {"Devis", {"1"}, &order, "1,00"},  // any kind but an invoice goes to the order editor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    invoice.calls.clear();
    order.calls.clear();
    prime(acompte, c.type, "");
    acompte.show();
    for (const char* amount : c.amounts) add(acompte, QStringLiteral("Chèque"), QString::fromUtf8(amount));
    acompte.btn_fermer->click();
    EXPECT_FALSE(acompte.isVisible());
    EXPECT_EQ(c.editor->calls,
              (QStringList{QStringLiteral("total ") + QString::fromUtf8(c.written), "back"}));
    EXPECT_EQ((c.editor == &order ? invoice : order).calls, QStringList{});
    EXPECT_EQ(acompte.List->topLevelItemCount(),
              static_cast<int>(c.amounts.size()));  // rows stay until saved
  }

  // The payment window always returns to the invoice editor; the window-manager close does the same.
  FakeEditor payments;
  FormVersement& versement = form<FormVersement>();
  versement.setEditor(QStringLiteral("Facture"), payments.hook(versement));
  prime(versement, "Facture", "");
  versement.show();
  versement.close();
  EXPECT_FALSE(versement.isVisible());
  EXPECT_EQ(payments.calls, (QStringList{"total 0,00", "back"}));
}

// Each case first reads a stored document whole, then primes it again while one read fails, and
// expects one message naming the first thing not read. The modes read before stay listed with none
// chosen. If the rows could not be read, none are listed, the total is empty, and readWhole() is
// false so a save would not overwrite them. A stopped server fails on the modes first, so only
// that message is shown.
TEST_F(PaymentWindowTest, AReadThatFailsIsToldOnceByWhatItCouldNotReadAndNothingPartialIsShown) {
  const Family& deposits = kFamilies[0];
  const Family& payments = kFamilies[1];
  storeRow(deposits, 7, "2026-12-01", "Chèque", "30,00");
  storeRow(payments, 7, "2026-12-02", "Virement", "10,00");
  const QString modesUnreadable = QStringLiteral("La liste des modes de paiement n'a pas pu être lue");
  const ReadFailure modesHidden = ReadFailure::hiddenTable(db, "mode_paiement");
  struct Case {
    const char* name;
    const Family* family;
    ReadFailure failure;
    QString what;   // what the one message says could not be read
    bool listRead;  // the stored rows were read, and are listed with their total
  } cases[] = {
      {"payment modes unreadable", &deposits, modesHidden, modesUnreadable, true},
      {"payment modes unreadable", &payments, modesHidden, modesUnreadable, true},
      {"deposits unreadable", &deposits, ReadFailure::hiddenTable(db, "acompte"),
       QStringLiteral("La liste des acomptes de cette pièce n'a pas pu être lue"), false},
      {"payments unreadable", &payments, ReadFailure::hiddenTable(db, "versement"),
       QStringLiteral("La liste des versements de cette pièce n'a pas pu être lue"), false},
      // Nothing can be read: the first failure is told, the others follow from it.
      {"server stopped", &payments, ReadFailure::serverStopped(db), modesUnreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family->caption) + ", " + c.name);
    PaymentWindow& w = *c.family->window();
    prime(w, "Facture", "7");
    ASSERT_EQ(w.mode_paiement->count(), 4);
    ASSERT_EQ(w.List->topLevelItemCount(), 1);
    ASSERT_TRUE(w.readWhole());

    c.failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    prime(w, "Facture", "7");
    c.failure.end();

    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, c.what, c.failure.says));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    // The modes shown are the whole list read before, none chosen; never an empty or partial list.
    EXPECT_EQ(w.mode_paiement->count(), 4);
    EXPECT_EQ(w.mode_paiement->currentIndex(), -1);
    EXPECT_EQ(w.lbl_titre->text(), QString::fromUtf8(c.family->storedTitle));
    // Stored rows not read whole are not listed, their total not shown, and a save would not
    // write the list back over them.
    EXPECT_EQ(w.readWhole(), c.listRead);
    EXPECT_EQ(w.List->topLevelItemCount(), c.listRead ? 1 : 0);
    // The single stored row gives the total in shortest form: "30" for the deposit and "10" for
    // the payment.
    EXPECT_EQ(w.lbl_total->text(), QString::fromUtf8(c.listRead ? (c.family == &deposits ? "30" : "10") : ""));
  }
}

// A stored "10.00" with a dot is listed exactly as stored but counts for nothing in the total.
// DocumentStore::paymentsTotal counts it the same way, so the label reads "2,5" and closing writes
// "2,50" into the invoice editor.
TEST_F(PaymentWindowTest, AnAmountThatIsNotANumberIsListedAsStoredAndCountedAsTheRegisterCountsIt) {
  const Family& payments = kFamilies[1];
  storeRow(payments, 7, "2026-12-01", "Chèque", "10.00");
  storeRow(payments, 7, "2026-12-02", "Virement", "2,5");
  FormVersement& w = form<FormVersement>();
  prime(w, "Facture", "7");
  EXPECT_EQ(rows(w), (std::vector<QStringList>{{"01/12/2026", "Chèque", "10.00"}, {"02/12/2026", "Virement", "2,50"}}));
  // The register's payments of this invoice: a "10.00" counts for nothing there as here.
  QString error;
  const double registerPayments = DocumentStore::paymentsTotal(Database::shared(), 7, &error);
  ASSERT_TRUE(error.isEmpty());
  EXPECT_EQ(w.lbl_total->text(), NumberText::shortest(registerPayments));
  EXPECT_EQ(w.lbl_total->text(), QStringLiteral("2,5"));
  FakeEditor invoice;
  w.setEditor(QStringLiteral("Facture"), invoice.hook(w));
  w.show();
  QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  EXPECT_EQ(invoice.box.text(), QStringLiteral("2,50"));
}
