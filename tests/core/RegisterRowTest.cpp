/*
 * Tests RegisterRow::build, which turns a DocumentRecord and its DocumentFigures into the
 * register's thirteen cells and a display state, using no database. It also tests
 * DocumentStore::listForRegister, which reads a page of documents from a fresh shared database
 * together with each one's payment total and category name. The row tests trace totals from a
 * single content line; the store tests check which rows, figures and texts come back.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "core/DocumentRecord.h"
#include "core/DocumentStore.h"
#include "core/RegisterRow.h"

namespace {

// Builds a record with a fixed number 7, client, date and port of 0. Only the id, kind, content,
// deposit and transformation text vary. The client's first ';'-separated part, ACME, is the name
// shown in the register.
DocumentRecord document(int id, const char* type, const char* contenu, const char* acompte = "0",
                        const char* transforme = "") {
  DocumentRecord d;
  d.id_facture = id;
  d.numero_facture = 7;
  d.type_facture = QString::fromUtf8(type);
  d.client = QStringLiteral("ACME;1 rue;75001;Paris;;;;;");
  d.date_creation = QDate(2026, 12, 1);
  d.contenu = QString::fromUtf8(contenu);
  d.port = QStringLiteral("0");
  d.acompte = QString::fromUtf8(acompte);
  d.transforme = QString::fromUtf8(transforme);
  return d;
}

}  // namespace

// Each case lists every cell. The kind's initial and the number padded to six digits form
// "D000007", and the date is shown as dd/MM/yyyy. The line "R;D;1;10,000;20;0|" gives 10,00
// excluding VAT, 2,00 VAT and 12,00 in total.
TEST(RegisterRow, IsAFunctionOfTheDocumentAndItsFigures) {
  struct Case {
    const char* name;
    DocumentRecord document;
    DocumentFigures figures;
    QStringList cells;
    RegisterRow::State state;
  } cases[] = {
      {"quote", document(1, "Devis", "R;D;1;10,000;20;0|"), {QStringLiteral("Travaux"), 99},
       {"D000007", "Devis", "Travaux", "ACME", "01/12/2026", "10,00 EUR", "0,00 EUR", "2,00 EUR", "0,00 EUR",
        "12,00 EUR", " - ", " - ", " - "},
       RegisterRow::State::Current},
      {"invoice still owing", document(2, "Facture", "R;D;1;100,000;20;0|", "20,00"), {QString(), 99.99},
       {"F000007", "Facture", "", "ACME", "01/12/2026", "100,00 EUR", "0,00 EUR", "20,00 EUR", "0,00 EUR",
        "120,00 EUR", "20,00 EUR", "99,99 EUR", "0,01 EUR"},
       RegisterRow::State::Unpaid},
      {"invoice paid", document(3, "Facture", "R;D;1;100,000;20;0|"), {QString(), 120},
       {"F000007", "Facture", "", "ACME", "01/12/2026", "100,00 EUR", "0,00 EUR", "20,00 EUR", "0,00 EUR",
        "120,00 EUR", "0,00 EUR", "120,00 EUR", "0,00 EUR"},
       RegisterRow::State::Paid},
      {"transformed order", document(4, "Bon de commande", "", "0", "Facture"), {},
       {"B000007", "Bon de commande", "", "ACME", "01/12/2026", "0,00 EUR", "0,00 EUR", "0,00 EUR", "0,00 EUR",
        "0,00 EUR", "0,00 EUR", "0,00 EUR", "0,00 EUR"},
       RegisterRow::State::Transformed},
      {"a credit note is never greyed", document(5, "Avoir", "", "0", "RIEN"), {},
       {"A000007", "Avoir", "", "ACME", "01/12/2026", "0,00 EUR", "0,00 EUR", "0,00 EUR", "0,00 EUR",
        "0,00 EUR", "0,00 EUR", "0,00 EUR", "0,00 EUR"},
       RegisterRow::State::Current},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegisterRow row = RegisterRow::build(c.document, c.figures, QStringLiteral("EUR"));
    // row.cells is copied into a QStringList so that the whole row compares in one check.
    EXPECT_EQ(QStringList(row.cells.begin(), row.cells.end()), c.cells);
    EXPECT_EQ(row.state, c.state);
    EXPECT_EQ(row.idFacture, c.document.id_facture);
  }
}

// Four invoices are inserted, and only id 3 points to an existing category. The payments are
// inserted out of id order and include one text, "n/a", that is not a number.
TEST(RegisterRow, TheStoreListsAPageWithItsFigures) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  db.exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux')"));
  for (int id = 1; id <= 4; ++id) {
    db.exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, date_creation, date_echeance, "
                           "id_categorie) VALUES (?, ?, 'Facture', '2026-12-01', '2026-12-01', ?)"),
            {id, id, id == 3 ? 3 : 0});
  }
  db.exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                         "(3, '2026-12-02', 'Chèque', '10,50'), (3, '2026-12-03', 'Chèque', 'n/a'), "
                         "(3, '2026-12-04', 'Chèque', '2'), (2, '2026-12-02', 'Chèque', '7'), "
                         "(4, '2026-12-02', 'Chèque', '1')"));
  QString error;
  // Asked for 2 rows, the store returns ids 4 then 3, highest first; id 2 and its payment of 7
  // fall outside the page. Id 4 has category id 0, which matches no category, so its category is
  // empty.
  const std::vector<DocumentStore::Listed> page = DocumentStore::listForRegister(Database::shared(), 2, &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].document.id_facture, 4);
  EXPECT_DOUBLE_EQ(page[0].figures.versements, 1);
  EXPECT_EQ(page[0].figures.categorie, QString());
  EXPECT_EQ(page[1].document.id_facture, 3);
  // 10,50 + 2 = 12,5, with "n/a" skipped. paymentsTotal gives the same sum for a single document.
  EXPECT_DOUBLE_EQ(page[1].figures.versements, 12.5);  // an amount that is not a number is left out
  EXPECT_EQ(page[1].figures.categorie, QStringLiteral("Travaux"));
  EXPECT_DOUBLE_EQ(DocumentStore::paymentsTotal(Database::shared(), 3), 12.5);
  // A page of size 0 returns no rows.
  EXPECT_TRUE(DocumentStore::listForRegister(Database::shared(), 0, &error).empty());
  Database::shared().close();
}

// Text holding an emoji, a backslash, colons and semicolons reads back unchanged. An empty deposit
// stays empty rather than becoming "0".
TEST(RegisterRow, ThePageReadsEveryTextAsStored) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  const QString client = QStringLiteral("Café 😀 3:4;1 rue \\ bis;75001;Paris;;;;;");
  const QString contenu = QStringLiteral("R:1;Désignation 😀;2;10,000;20;0|");
  db.exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, client, date_creation, "
                         "date_echeance, contenu, port, acompte, transforme, est_imprime) VALUES "
                         "(9, 3, 'Avoir', ?, '2026-12-01', '2026-12-01', ?, '1,5', '', '12:', 'oui')"),
          {client, contenu});
  QString error;
  const std::vector<DocumentStore::Listed> page = DocumentStore::listForRegister(Database::shared(), 5, &error);
  ASSERT_EQ(page.size(), 1u);
  const DocumentRecord& d = page[0].document;
  EXPECT_EQ((QStringList{d.type_facture, d.client, d.contenu, d.port, d.acompte, d.transforme, d.est_imprime}),
            (QStringList{"Avoir", client, contenu, "1,5", "", "12:", "oui"}));
  EXPECT_EQ(d.numero_facture, 3);
  EXPECT_EQ(d.date_creation, QDate(2026, 12, 1));
  Database::shared().close();
}
