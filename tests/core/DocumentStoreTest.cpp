/*
 * Checks DocumentStore::save and DocumentStore::transform against a fresh test database, opened as
 * the shared connection, that holds client 4 and category 7. The draft builders stack on each
 * other. An order is a quote with a deposit box, a category and two deposits. An invoice is an
 * order whose second deposit has a provenance and which has one payment. Each test calls the
 * store, then reads the facture, acompte and versement tables directly to see what was written.
 * This covers saves refused by triggers and two connections saving at once.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "TestDatabase.h"
#include "core/DocumentStore.h"

using DocumentStore::Deposit;
using DocumentStore::Draft;

namespace {

class DocumentStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // Later tests count whole tables, such as a facture count of 0 after a refused save, so every
    // table is expected to start without rows.
    db = &TestDatabase::fresh();
    db->openShared();
    db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, nom, prenom, societe, adresse, code_postal, ville, "
                            "tel_fixe, tel_port, fax, email) VALUES (4, '2005-07-04', '', '', 'L''Atelier', '1 rue \\\\ 2', "
                            "'75001', 'Paris', '01', '06', '', 'a@b.fr')"));
    // Category 7 is the one order() points at; a later test adds 8 and asks for 9, which is
    // absent.
    db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (7, 'Travaux')"));
  }
  // Closes the shared connection that openShared gave in SetUp.
  void TearDown() override { Database::shared().close(); }

  // The contenu is one line already in stored form, and "#;R;#" is the stored line break that
  // encodeComments writes; both are expected back in the row unchanged.
  Draft quote() const {
    Draft d;
    d.typeFacture = QStringLiteral("Devis");
    d.date = QDate(2026, 12, 14);
    d.idClient = 4;
    d.contenu = QStringLiteral("AB,12;Vis, inox;2;1,500;20;0|");
    d.port = QStringLiteral("5,5");
    d.commentaires = QStringLiteral("l'un#;R;#l'autre");
    return d;
  }
  // The deposit box of 30,00 equals the two deposits, 10,00 plus 20,00, and neither deposit has a
  // provenance yet.
  Draft order() const {
    Draft d = quote();
    d.typeFacture = QStringLiteral("Bon de commande");
    d.acompte = QStringLiteral("30,00");
    d.idCategorie = 7;
    d.deposits = {{QDate(2026, 12, 1), QStringLiteral("Chèque"), QStringLiteral("10,00"), QString()},
                  {QDate(2026, 12, 2), QStringLiteral("Espèces"), QStringLiteral("20,00"), QString()}};
    return d;
  }
  // The provenance on the second deposit marks it as carried from an order, and the payments box
  // of 7,50 matches the single payment.
  Draft invoice() const {
    Draft d = order();
    d.typeFacture = QStringLiteral("Facture");
    d.deposits.back().provenance = QStringLiteral("B000012");
    d.versements = QStringLiteral("7,50");
    d.payments = {{QDate(2026, 12, 3), QStringLiteral("Virement"), QStringLiteral("7,50")}};
    return d;
  }
  // Returns every column after id_facture as text, so index 0 is the piece's number and 12 the
  // type it was transformed into; a missing row gives an empty list.
  QStringList row(int id) {
    Query q = db->exec(QStringLiteral("SELECT * FROM facture WHERE id_facture = ?"), {id});
    QStringList values;
    if (q.next()) {
      for (int i = 1; i < q.columnCount(); ++i) values << q.value(i).toString();
    }
    return values;
  }
  // The table name is pasted into the SQL text, so only literal table names are passed.
  QString count(const char* table) { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }

  TestDatabase* db = nullptr;
  // Receives the store's message when a call returns 0.
  QString error;
};

}  // namespace

TEST_F(DocumentStoreTest, ANewQuoteIsNumberedAndStoredAsComposed) {
  const int id = DocumentStore::save(Database::shared(), quote(), &error);
  ASSERT_GT(id, 0) << error.toStdString();
  // A quote has no deposits and no category, so both columns read "0"; both dates are the draft's
  // date.
  EXPECT_EQ(row(id), (QStringList{"1", "Devis", "4", "L'Atelier;1 rue \\ 2;75001;Paris;01;06;;a@b.fr;", "2026-12-14",
                                  "2026-12-14", "", "AB,12;Vis, inox;2;1,500;20;0|", "5,5", "0", "l'un#;R;#l'autre", "0",
                                  "", ""}));
  // Saved again: the number and the dates stay, the rest is rewritten.
  Draft again = quote();
  // A non-zero idPiece makes save update that row and return the same id instead of inserting.
  again.idPiece = id;
  again.date = QDate(2027, 1, 1);
  again.contenu = QStringLiteral("X;Y;1;2,000;20;0|");
  ASSERT_EQ(DocumentStore::save(Database::shared(), again, &error), id);
  const QStringList r = row(id);
  EXPECT_EQ(r[0], QStringLiteral("1"));
  // The creation date stays 2026-12-14 even though the draft now carries 2027-01-01.
  EXPECT_EQ(r[4], QStringLiteral("2026-12-14"));
  EXPECT_EQ(r[7], QStringLiteral("X;Y;1;2,000;20;0|"));
  // A draft without idPiece inserts again, and the next quote is numbered 2.
  EXPECT_EQ(DocumentStore::save(Database::shared(), quote(), &error), id + 1);
  EXPECT_EQ(row(id + 1)[0], QStringLiteral("2"));
}

TEST_F(DocumentStoreTest, AnOrderKeepsItsCategoryAndDeposits) {
  const int id = DocumentStore::save(Database::shared(), order(), &error);
  ASSERT_GT(id, 0) << error.toStdString();
  // Index 9 holds the deposit box and index 11 the category id.
  EXPECT_EQ(row(id)[9], QStringLiteral("30,00"));
  EXPECT_EQ(row(id)[11], QStringLiteral("7"));
  Query deps = db->exec(QStringLiteral("SELECT * FROM acompte WHERE id_facture = ? ORDER BY id_acompte"), {id});
  QStringList lines;
  while (deps.next()) {
    lines << deps.value("date_acompte").toString() + u'|' + deps.text("mode_paiement") + u'|' + deps.text("montant") + u'|' +
                 deps.text("provenance");
  }
  EXPECT_EQ(lines, (QStringList{"2026-12-01|Chèque|10,00|", "2026-12-02|Espèces|20,00|"}));

  // Saved again with one deposit left, then with the box at 0,00: the rows follow the window.
  Draft again = order();
  again.idPiece = id;
  again.deposits.pop_back();
  again.acompte = QStringLiteral("10,00");
  ASSERT_EQ(DocumentStore::save(Database::shared(), again, &error), id);
  EXPECT_EQ(count("acompte"), QStringLiteral("1"));
  // The draft still holds one deposit, yet none is kept: the deposit rows follow the box's 0,00
  // rather than the draft's list.
  again.acompte = QStringLiteral("0,00");
  ASSERT_EQ(DocumentStore::save(Database::shared(), again, &error), id);
  EXPECT_EQ(count("acompte"), QStringLiteral("0"));

  // A category that is no longer stored: the save is refused and the order stays as it was.
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (8, 'travaux')"));
  // Port is changed too, so row[8] still reading 5,5 shows that no part of the refused save was
  // written.
  again.idCategorie = 9;
  again.port = QStringLiteral("1");
  EXPECT_EQ(DocumentStore::save(Database::shared(), again, &error), 0);
  EXPECT_EQ(error, QStringLiteral("La catégorie choisie n'existe plus : choisissez-en une autre."));
  EXPECT_EQ(row(id)[8], QStringLiteral("5,5"));
  EXPECT_EQ(row(id)[11], QStringLiteral("7"));
  // The category of that id is stored, whatever other names the database holds equal to its own.
  again.idCategorie = 8;
  ASSERT_EQ(DocumentStore::save(Database::shared(), again, &error), id);
  EXPECT_EQ(row(id)[11], QStringLiteral("8"));
}

TEST_F(DocumentStoreTest, ARefusedDepositLeavesNothingHalfWritten) {
  // SIGNAL makes every insert into acompte fail with this message text, so the save fails partway,
  // after the order's own row has been attempted.
  db->exec(QStringLiteral("CREATE TRIGGER refuse_deposit BEFORE INSERT ON acompte FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'acompte refusé'"));
  EXPECT_EQ(DocumentStore::save(Database::shared(), order(), &error), 0);
  EXPECT_TRUE(error.contains(QStringLiteral("acompte refusé"))) << error.toStdString();
  // No facture row survives the failed deposit, so the piece and its deposits are written together
  // or not at all.
  EXPECT_EQ(count("facture"), QStringLiteral("0"));
  db->exec(QStringLiteral("DROP TRIGGER refuse_deposit"));
  // The number was not used up.
  const int id = DocumentStore::save(Database::shared(), order(), &error);
  // The next save after the trigger is dropped gets number 1.
  EXPECT_EQ(row(id)[0], QStringLiteral("1"));
}

TEST_F(DocumentStoreTest, TransformationsCopyTheSourceAndMarkIt) {
  Draft q = quote();
  q.commentaires = QString();
  // Comments are cleared so the first transformation shows what is appended to an empty comment.
  const int quoteId = DocumentStore::save(Database::shared(), q, &error);
  DocumentStore::save(Database::shared(), quote(), &error);
  DocumentStore::save(Database::shared(), quote(), &error);  // this one is D000003
  // Relies on the three saves taking consecutive ids, as the first test shows for new pieces.
  const int thirdQuote = quoteId + 2;
  const QDate today(2027, 2, 3);

  const int invoice = DocumentStore::transform(Database::shared(), quoteId, QStringLiteral("Facture"), today, &error);
  ASSERT_GT(invoice, 0) << error.toStdString();
  // The invoice is number 1 of its type and takes today for both dates. The client, contenu and
  // port are copied, and " - Facture suivant Devis n° D000001" is appended to the empty comment
  // with its leading " - " kept. The quote number shows as D followed by six digits.
  EXPECT_EQ(row(invoice), (QStringList{"1", "Facture", "4", "L'Atelier;1 rue \\ 2;75001;Paris;01;06;;a@b.fr;", "2027-02-03",
                                       "2027-02-03", "", "AB,12;Vis, inox;2;1,500;20;0|", "5,5", "0",
                                       " - Facture suivant Devis n° D000001", "0", "", ""}));
  // The source is marked with the type it became, which is what refuses the second transform.
  EXPECT_EQ(row(quoteId)[12], QStringLiteral("Facture"));
  // A second click finds the source transformed and creates nothing.
  EXPECT_EQ(DocumentStore::transform(Database::shared(), quoteId, QStringLiteral("Facture"), today, &error), 0);
  EXPECT_EQ(error, QStringLiteral("Cette pièce a déjà été transformée."));

  const int order = DocumentStore::transform(Database::shared(), thirdQuote, QStringLiteral("Bon de commande"), today, &error);
  ASSERT_GT(order, 0);
  // Here the source's comment is kept and the note is appended after it.
  EXPECT_EQ(row(order)[10], QStringLiteral("l'un#;R;#l'autre - Bon de commande suivant Devis n° D000003"));
  // The order's deposit box and two deposits are written directly, as a stored order would hold
  // them.
  db->exec(QStringLiteral("UPDATE facture SET acompte = '30,00' WHERE id_facture = ?"), {order});
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES "
                          "(?, '2027-01-05', 'Chèque', '10,00'), (?, '2027-01-06', 'Espèces', '20,00')"),
           {order, order});

  const int second = DocumentStore::transform(Database::shared(), order, QStringLiteral("Facture"), today, &error);
  ASSERT_GT(second, 0);
  const QStringList r = row(second);
  // Number 2 follows the invoice made from the first quote.
  EXPECT_EQ(r[0], QStringLiteral("2"));
  EXPECT_EQ(r[9], QStringLiteral("30,00"));
  // Each transformation appends its own note, so the chain records both steps.
  EXPECT_EQ(r[10], QStringLiteral("l'un#;R;#l'autre - Bon de commande suivant Devis n° D000003 - Facture suivant Bon de "
                                  "commande n° B000001"));
  // The invoice gets copies of the order's deposits, each with provenance B000001, the order's
  // number with a B prefix.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(date_acompte, ' ', montant, ' ', provenance) ORDER BY "
                                      "id_acompte) FROM acompte WHERE id_facture = ?"),
                       {second}),
            QStringLiteral("2027-01-05 10,00 B000001,2027-01-06 20,00 B000001"));
  // The order keeps its own two deposits; they are copied, not moved.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM acompte WHERE id_facture = ?"), {order}), QStringLiteral("2"));
}

TEST_F(DocumentStoreTest, AnOrdersDepositDatedWithADay0IsCarriedToItsInvoiceAsStored) {
  const int stored = DocumentStore::save(Database::shared(), order(), &error);
  ASSERT_GT(stored, 0) << error.toStdString();
  // These dates with a zero day, or all zeros, are the kind DateText keeps as stored; the invoice
  // must receive them character for character.
  db->exec(QStringLiteral("UPDATE acompte SET date_acompte = '2009-05-00' WHERE montant = '10,00'"));
  db->exec(QStringLiteral("UPDATE acompte SET date_acompte = '0000-00-00' WHERE montant = '20,00'"));
  const int invoice = DocumentStore::transform(Database::shared(), stored, QStringLiteral("Facture"),
                                               QDate(2027, 2, 3), &error);
  ASSERT_GT(invoice, 0) << error.toStdString();
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(date_acompte, ' ', montant, ' ', provenance) "
                                "ORDER BY id_acompte) FROM acompte WHERE id_facture = ?"),
                 {invoice}),
      QStringLiteral("2009-05-00 10,00 B000001,0000-00-00 20,00 B000001"));
}

TEST_F(DocumentStoreTest, ARefusedTransformationChangesNothing) {
  const int quoteId = DocumentStore::save(Database::shared(), quote(), &error);
  // Every update of facture fails, so marking the source is refused.
  db->exec(QStringLiteral("CREATE TRIGGER refuse_mark BEFORE UPDATE ON facture FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'marque refusée'"));
  EXPECT_EQ(DocumentStore::transform(Database::shared(), quoteId, QStringLiteral("Facture"), QDate(2027, 1, 1), &error), 0);
  EXPECT_TRUE(error.contains(QStringLiteral("marque refusée")));
  // Only the quote remains, so the copy inserted by transform is undone along with the failed
  // mark.
  EXPECT_EQ(count("facture"), QStringLiteral("1"));
  db->exec(QStringLiteral("DROP TRIGGER refuse_mark"));
}

TEST_F(DocumentStoreTest, TwoWorkstationsSavingInvoicesAtOnceGetDifferentNumbers) {
  // Each thread opens its own named Database with the fixture's settings, since a connection is
  // used only on the thread that opens it.
  const ConnectionSettings settings = db->settings();
  const Draft draft = invoice();
  auto workstation = [&](const QString& name, std::vector<int>* got) {
    Database cnx(name);
    QString failure;
    // If a connection cannot open, its vector stays empty and the check of 30 results fails.
    if (!cnx.open(settings, &failure)) return;
    for (int i = 0; i < 15; ++i) got->push_back(DocumentStore::save(cnx, draft, &failure));
  };
  std::vector<int> a, b;
  std::thread first(workstation, QStringLiteral("poste_a"), &a);
  std::thread second(workstation, QStringLiteral("poste_b"), &b);
  first.join();
  second.join();
  EXPECT_EQ(a.size() + b.size(), 30u);
  // A 0 would mean a refused save.
  EXPECT_FALSE(QSet<int>(a.begin(), a.end()).contains(0));
  EXPECT_FALSE(QSet<int>(b.begin(), b.end()).contains(0));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT numero_facture) FROM facture WHERE type_facture = 'Facture'")),
            QStringLiteral("30"));
  // Thirty distinct numbers with a maximum of 30 means the invoices took exactly 1 to 30, without
  // gaps or repeats.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(numero_facture) FROM facture")), QStringLiteral("30"));
  // Each invoice with its own two deposits and its payment.
  EXPECT_EQ(count("acompte"), QStringLiteral("60"));
  EXPECT_EQ(count("versement"), QStringLiteral("30"));
}

TEST_F(DocumentStoreTest, AnInvoiceIsStoredWithItsDepositsAndPaymentsAndReplacesThem) {
  const int id = DocumentStore::save(Database::shared(), invoice(), &error);
  ASSERT_GT(id, 0) << error.toStdString();
  // The provenance given in the draft is stored as is on a save.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT provenance FROM acompte WHERE montant = '20,00'")), QStringLiteral("B000012"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT id_categorie FROM facture WHERE id_facture = ?"), {id}), QStringLiteral("7"));

  // Payments figure at 0: the stored payments go and none is written.
  Draft again = invoice();
  again.idPiece = id;
  again.date = QDate(2027, 2, 1);
  // The draft still has its payment of 7,50, but the payments figure of 0 decides that no payment
  // rows are written.
  again.versements = QStringLiteral("0");
  ASSERT_EQ(DocumentStore::save(Database::shared(), again, &error), id) << error.toStdString();
  EXPECT_EQ(count("versement"), QStringLiteral("0"));
  EXPECT_EQ(count("acompte"), QStringLiteral("2"));
  // date_echeance takes the new draft date while date_creation keeps the first save's date.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT date_echeance FROM facture WHERE id_facture = ?"), {id}),
            QStringLiteral("2027-02-01"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT date_creation FROM facture WHERE id_facture = ?"), {id}),
            QStringLiteral("2026-12-14"));

  // A stored invoice deleted meanwhile is not saved, and nothing is written for it.
  db->exec(QStringLiteral("DELETE FROM facture"));
  db->exec(QStringLiteral("DELETE FROM acompte"));
  // idPiece still points at the deleted row, so save reports it missing instead of inserting a new
  // piece.
  EXPECT_EQ(DocumentStore::save(Database::shared(), again, &error), 0);
  EXPECT_EQ(error, QStringLiteral("Cette pièce commerciale n'existe plus."));
  EXPECT_EQ(count("acompte"), QStringLiteral("0"));
}
