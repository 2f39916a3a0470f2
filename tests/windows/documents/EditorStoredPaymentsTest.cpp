#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "EditorFixture.h"
#include "core/NumberText.h"
#include "platform/Forms.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormFacture.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"

namespace {

// Deposit and payment rows in forms that no window writes: a dot for a decimal comma, grouped
// digits, a blank before the number, day-0 dates, a provenance.
struct StoredRow {
  const char* date;
  const char* mode;
  const char* montant;
  const char* provenance;
};
const StoredRow kDeposits[] = {
    {"2026-11-05", "Chèque", "30.00", ""},
    {"2009-05-00", "Espèces", "30,00", "B000007"},
    {"2026-11-20", "Virement", "1 000,00", ""},
    {"2026-11-21", "Carte bancaire", " 12,5", ""},
};
const StoredRow kPayments[] = {
    {"2026-11-10", "Chèque", "10.00", ""},
    {"2009-05-00", "Virement", "5", ""},
    {"2026-11-12", "Espèces", "7,50", ""},
};

class EditorStoredPaymentsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    acmeAndTravaux();
    main().show();
  }

  // A document of 120,00 whose deposit total is stored "30.00", with the rows above.
  void store(int id, const QString& type) {
    const QByteArray kind = type.toUtf8();
    document({.id = id, .type = kind.constData(), .numero = id, .contenu = "R;D;2;50,000;20;0|", .acompte = "30.00",
              .idCategorie = 5});
    // The client's snapshot as a save writes it, so that the whole row can be compared.
    db->exec(QStringLiteral("UPDATE facture SET client = 'ACME;;;;;;;;' WHERE id_facture = ?"), {id});
    for (const StoredRow& r : kDeposits) {
      db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant, provenance) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {id, r.date, r.mode, r.montant, r.provenance});
    }
    if (type != QLatin1String("Facture")) return;
    for (const StoredRow& r : kPayments) {
      db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                              "VALUES (?, ?, ?, ?)"),
               {id, r.date, r.mode, r.montant});
    }
  }

  // Every stored column of the document's row.
  QString facture(int id) {
    return db->scalar(QStringLiteral("SELECT CONCAT_WS('|', id_facture, numero_facture, type_facture, id_client, "
                                     "client, date_creation, date_echeance, mode_paiement, contenu, port, acompte, "
                                     "commentaires, id_categorie, transforme, est_imprime) "
                                     "FROM facture WHERE id_facture = ?"),
                      {id});
  }
  // The stored texts of a document's deposits (payments), by date and order of entry; the ids
  // are left out, as a save writes the rows again.
  QStringList deposits(int id) {
    return rows(QStringLiteral("CONCAT_WS('|', date_acompte, mode_paiement, montant, provenance)"),
                QStringLiteral("acompte"), QStringLiteral("date_acompte, id_acompte"), id);
  }
  QStringList payments(int id) {
    return rows(QStringLiteral("CONCAT_WS('|', date_versement, mode_paiement, montant)"), QStringLiteral("versement"),
                QStringLiteral("date_versement, id_versement"), id);
  }
  QStringList rows(const QString& texts, const QString& table, const QString& order, int id) {
    QStringList all;
    Query q = db->exec(QStringLiteral("SELECT %1 AS texts FROM %2 WHERE id_facture = ? ORDER BY %3")
                           .arg(texts, table, order),
                       {id});
    while (q.next()) all << q.text("texts");
    return all;
  }
  static QStringList storedTexts(const std::vector<StoredRow>& rows, bool provenance) {
    QStringList all;
    for (const StoredRow& r : rows) {
      QStringList fields{r.date, r.mode, r.montant};
      if (provenance) fields << r.provenance;
      all << fields.join(u'|');
    }
    return all;
  }

  // The register's total, deposit, payments and amount left to pay, without the currency.
  QStringList registerFigures(int id) {
    QStringList figures;
    if (const QTreeWidgetItem* row = registerRow(id)) {
      for (int column : {9, 10, 11, 12}) figures << row->text(column).section(u' ', 0, 0);
    }
    return figures;
  }
  // The same figures as the editor shows them (an order shows no payments: none are counted).
  static QStringList editorFigures(DocumentEditor& e) {
    QLineEdit* deposit = nullptr;
    QString payments = QStringLiteral("0,00");
    if (auto* invoice = dynamic_cast<FormFacture*>(&e)) {
      deposit = invoice->acompte;
      payments = invoice->lbl_versement->text();
    } else {
      deposit = dynamic_cast<FormBonDeCommande&>(e).acompte;
    }
    return {e.totaux->text(), NumberText::fixed(NumberText::valueOr0(deposit->text()), 2), payments,
            e.total_ttc_devis->text()};
  }

  // Opens a stored document from the register; its deposit total "30.00" is refused by the
  // deposit box's check, which says so once.
  DocumentEditor& open(int id, const QString& type) {
    const size_t before = boxes.shown.size();
    boxes.answer(MsgResult::Ok);
    DocumentEditor& e = openFromRegister(id, type);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(boxes.shown.size(), before + 1);
    if (boxes.shown.size() == before + 1) {
      EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
    }
    return e;
  }
  void save(DocumentEditor& e, const QString& type) {
    if (type == QLatin1String("Facture")) boxes.answer(MsgResult::Yes);  // the invoice asks first
    press(e.btn_enregistrer);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(boxes.pending(), 0u);
  }

  // The user's steps in a deposit or payment window, opened by the editor's "+ / -" button and
  // closed by "&Fermer".
  static void inWindow(QPushButton* opener, PaymentWindow& w, const std::function<void(PaymentWindow&)>& steps) {
    press(opener);
    ASSERT_TRUE(w.isVisible());
    steps(w);
    press(w.btn_fermer);
  }
  static void removeRow(PaymentWindow& w, const QString& amount) {
    for (int i = 0; i < w.List->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = w.List->topLevelItem(i);
      if (item->text(2) != amount) continue;
      QTest::mouseClick(w.List->viewport(), Qt::LeftButton, {}, w.List->visualItemRect(item).center());
      ASSERT_TRUE(item->isSelected());
      press(w.btn_supprimer);
      return;
    }
    ADD_FAILURE() << "no row of " << amount.toStdString();
  }
  static void addRow(PaymentWindow& w, const char* mode, const char* amount) {
    w.mode_paiement->setCurrentIndex(w.mode_paiement->findText(QString::fromUtf8(mode)));
    w.txt_montant_ttc->selectAll();
    QTest::keyClicks(w.txt_montant_ttc, QString::fromUtf8(amount));
    press(w.btn_ajouter);
  }
};

QPushButton* depositButton(DocumentEditor& e) {
  if (auto* invoice = dynamic_cast<FormFacture*>(&e)) return invoice->btn_acompte;
  return dynamic_cast<FormBonDeCommande&>(e).btn_acompte;
}

}  // namespace

TEST_F(EditorStoredPaymentsTest, APlainSaveWritesTheDepositsAndPaymentsBackAsStored) {
  int id = 0;
  for (const QString type : {QStringLiteral("Bon de commande"), QStringLiteral("Facture")}) {
    SCOPED_TRACE(type.toStdString());
    const bool invoice = type == QLatin1String("Facture");
    store(++id, type);
    const QString row = facture(id);
    const QStringList storedDeposits = deposits(id);
    const QStringList storedPayments = payments(id);
    ASSERT_EQ(storedDeposits.size(), 4);
    ASSERT_EQ(storedPayments.size(), invoice ? 3 : 0);

    // Saved twice: what the first save wrote reads back as stored, and the second keeps it too.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      DocumentEditor& e = open(id, type);
      // The windows count an amount as the register reads it: "30.00", "1 000,00" and "10.00" count
      // for nothing, everywhere.
      const QStringList shown = editorFigures(e);
      EXPECT_EQ(shown,
                (QStringList{"120,00", "0,00", invoice ? "12,50" : "0,00", invoice ? "107,50" : "120,00"}));
      EXPECT_EQ(shown, registerFigures(id));
      EXPECT_EQ(form<FormAcompte>().lbl_total->text(), QStringLiteral("42,5"));
      if (invoice) EXPECT_EQ(form<FormVersement>().lbl_total->text(), QStringLiteral("12,5"));

      // Opening and closing the payment window changes nothing either.
      if (invoice)
        inWindow(dynamic_cast<FormFacture&>(e).btn_versement, form<FormVersement>(), [](PaymentWindow&) {});
      save(e, type);
      EXPECT_EQ(facture(id), row);
      EXPECT_EQ(deposits(id), storedDeposits);
      EXPECT_EQ(payments(id), storedPayments);
      press(main().btn_rafraichir);
      EXPECT_EQ(registerFigures(id), shown);
    }
  }
}

TEST_F(EditorStoredPaymentsTest, WhatTheUserChangesIsStoredAndTheRestStaysAsStored) {
  struct Case {
    const char* name;
    const char* type;
    std::function<void(DocumentEditor&)> steps;
    const char* acompte;  // the stored deposit total after the save
    std::vector<StoredRow> deposits;
    std::vector<StoredRow> payments;
  };
  const std::vector<StoredRow> allDeposits(std::begin(kDeposits), std::end(kDeposits));
  const std::vector<StoredRow> allPayments(std::begin(kPayments), std::end(kPayments));
  const std::vector<StoredRow> sortedDeposits{kDeposits[1], kDeposits[0], kDeposits[2], kDeposits[3]};
  const std::vector<StoredRow> sortedPayments{kPayments[1], kPayments[0], kPayments[2]};
  const Case cases[] = {
      {"a payment added", "Facture",
       [](DocumentEditor& e) {
         inWindow(dynamic_cast<FormFacture&>(e).btn_versement, form<FormVersement>(),
                  [](PaymentWindow& w) { addRow(w, "Chèque", "20"); });
       },
       "30.00", sortedDeposits,
       {kPayments[1], kPayments[0], kPayments[2], {"2026-12-14", "Chèque", "20,00", ""}}},
      {"the payment of \"10.00\" removed", "Facture",
       [](DocumentEditor& e) {
         inWindow(dynamic_cast<FormFacture&>(e).btn_versement, form<FormVersement>(),
                  [](PaymentWindow& w) { removeRow(w, QStringLiteral("10.00")); });
       },
       "30.00", sortedDeposits, {kPayments[1], kPayments[2]}},
      // Every payment removed: the figure shows "0,00" and no row is written.
      {"every payment removed", "Facture",
       [](DocumentEditor& e) {
         inWindow(dynamic_cast<FormFacture&>(e).btn_versement, form<FormVersement>(), [](PaymentWindow& w) {
           for (const char* amount : {"10.00", "5,00", "7,50"}) removeRow(w, QString::fromUtf8(amount));
         });
       },
       "30.00", sortedDeposits, {}},
      // The deposits emptied: the box shows "0,00", which writes no row.
      {"the deposits emptied", "Facture",
       [](DocumentEditor& e) {
         inWindow(depositButton(e), form<FormAcompte>(), [](PaymentWindow& w) {
           for (const char* amount : {"30.00", "30,00", "1 000,00", "12,50"}) removeRow(w, QString::fromUtf8(amount));
         });
       },
       "0,00", {}, sortedPayments},
      {"the deposits emptied", "Bon de commande",
       [](DocumentEditor& e) {
         inWindow(depositButton(e), form<FormAcompte>(), [](PaymentWindow& w) {
           for (const char* amount : {"30.00", "30,00", "1 000,00", "12,50"}) removeRow(w, QString::fromUtf8(amount));
         });
       },
       "0,00", {}, {}},
      // A deposit added: the box takes the window's total; the stored rows stay as they were.
      {"a deposit added", "Bon de commande",
       [](DocumentEditor& e) {
         inWindow(depositButton(e), form<FormAcompte>(), [](PaymentWindow& w) { addRow(w, "Virement", "7.5"); });
       },
       "50,00", {kDeposits[1], kDeposits[0], kDeposits[2], kDeposits[3], {"2026-12-14", "Virement", "7,50", ""}},
       {}},
      // The invoice's deposit box typed over: the total is the user's, the rows stay as stored.
      {"the deposit box typed over", "Facture",
       [](DocumentEditor& e) {
         QLineEdit* box = dynamic_cast<FormFacture&>(e).acompte;
         box->setFocus();
         box->selectAll();
         QTest::keyClicks(box, QStringLiteral("25"));
       },
       "25", sortedDeposits, sortedPayments},
      // The deposit window opened and closed: the box shows the rows' total, which the register
      // then reads from the stored total.
      {"the deposit window closed", "Facture",
       [](DocumentEditor& e) { inWindow(depositButton(e), form<FormAcompte>(), [](PaymentWindow&) {}); },
       "42,50", sortedDeposits, sortedPayments},
  };
  int id = 10;
  for (const Case& c : cases) {
    const QString type = QString::fromUtf8(c.type);
    SCOPED_TRACE(std::string(c.type) + ", " + c.name);
    const bool invoice = type == QLatin1String("Facture");
    store(++id, type);
    QString expectedRow = facture(id);
    expectedRow.replace(QStringLiteral("|0|30.00|"), QStringLiteral("|0|%1|").arg(QString::fromUtf8(c.acompte)));

    DocumentEditor& e = open(id, type);
    c.steps(e);
    ASSERT_TRUE(e.isVisible());
    ASSERT_TRUE(e.isEnabled());
    const QStringList shown = editorFigures(e);
    save(e, type);

    EXPECT_EQ(facture(id), expectedRow);
    EXPECT_EQ(deposits(id), storedTexts(c.deposits, true));
    EXPECT_EQ(payments(id), storedTexts(invoice ? c.payments : std::vector<StoredRow>{}, false));
    // What the save stored totals what the window showed.
    press(main().btn_rafraichir);
    EXPECT_EQ(registerFigures(id), shown);
  }
}

TEST_F(EditorStoredPaymentsTest, PaymentsThatCannotBeReadAtTheOpeningAreToldOnceAndKeptAsStored) {
  store(1, QStringLiteral("Facture"));
  const QStringList storedPayments = payments(1);
  Form1& register_ = main();
  press(register_.btn_rafraichir);
  QTreeWidgetItem* row = registerRow(1);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(register_.List->viewport(), Qt::LeftButton, {}, register_.List->visualItemRect(row).center());
  {
    HiddenTable gone(db, "versement");
    boxes.answer(MsgResult::Ok);  // the payments not read, said once for the window and the editor
    boxes.answer(MsgResult::Ok);  // the deposit box's check
    QTest::keyClick(register_.List, Qt::Key_Return);
  }
  FormFacture& f = form<FormFacture>();
  ASSERT_TRUE(f.isVisible());
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(
      QStringLiteral("La liste des versements de cette pièce n'a pas pu être lue :\n\n")))
      << boxes.shown[0].text.toStdString();
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
  EXPECT_EQ(form<FormVersement>().List->topLevelItemCount(), 0);
  EXPECT_TRUE(form<FormVersement>().lbl_total->text().isEmpty());
  // The editor shows no payments figure and no amount due rather than 0,00 paid.
  EXPECT_TRUE(f.lbl_versement->text().isEmpty()) << f.lbl_versement->text().toStdString();
  EXPECT_TRUE(f.total_ttc_devis->text().isEmpty()) << f.total_ttc_devis->text().toStdString();

  // The save refuses to write the list over the stored payments.
  boxes.answer(MsgResult::Yes);
  boxes.answer(MsgResult::Ok);
  press(f.btn_enregistrer);
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_TRUE(boxes.shown[3].text.contains(QStringLiteral("n'ont pas pu être lus en entier")))
      << boxes.shown[3].text.toStdString();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(payments(1), storedPayments);
  leave(f);
}

TEST_F(EditorStoredPaymentsTest, AStoredCarriageIsShownAndSavedAsTheRegisterReadsIt) {
  // Carriages that no window writes: a dot for the decimal comma and grouped digits count 0 in
  // the register, as an empty one does; a blank before a number does not stop it being one.
  struct Case {
    const char* port;
    bool noNumber;      // said at the opening, the box then holding 0
    const char* shown;  // the box after the opening
  } const cases[] = {{"4.50", true, "0"}, {"5.5", true, "0"}, {"1 000,00", true, "0"},
                     {"", false, "0"},    {" 4,5", false, " 4,5"}, {"4,50", false, "4,50"}};
  const auto registerCells = [this](int id) {
    QStringList cells;
    if (const QTreeWidgetItem* row = registerRow(id)) {
      for (int column = 0; column < 13; ++column) cells << row->text(column);
    }
    return cells;
  };
  int id = 0;
  for (const QString type : {QStringLiteral("Devis"), QStringLiteral("Bon de commande"), QStringLiteral("Facture")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(type.toStdString() + ", « " + c.port + " »");
      const QByteArray kind = type.toUtf8();
      document({.id = ++id, .type = kind.constData(), .numero = id, .contenu = "R;D;2;50,000;20;0|", .port = c.port,
                .idCategorie = 5});
      db->exec(QStringLiteral("UPDATE facture SET client = 'ACME;;;;;;;;' WHERE id_facture = ?"), {id});
      const QString row = facture(id);
      press(main().btn_rafraichir);
      const QStringList listed = registerCells(id);
      ASSERT_EQ(listed.size(), 13);

      // Saved twice: the stored text goes back unchanged, and the register shows the same row.
      for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        const size_t before = boxes.shown.size();
        if (c.noNumber) boxes.answer(MsgResult::Ok);
        DocumentEditor& e = openFromRegister(id, type);
        ASSERT_TRUE(e.isVisible());
        ASSERT_EQ(boxes.shown.size(), before + (c.noNumber ? 1 : 0));
        if (c.noNumber) {
          EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
        }
        EXPECT_EQ(e.port->text(), QString::fromUtf8(c.shown));
        // The editor's figures are the register's: its total includes the carriage it counts.
        EXPECT_EQ(e.totaux->text(), listed.at(9).section(u' ', 0, 0));
        save(e, type);
        EXPECT_EQ(facture(id), row);
        EXPECT_EQ(registerCells(id), listed);
      }
    }
  }
}
