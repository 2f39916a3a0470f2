/*
 * Tests reading a document from the shared database for printing, rereading the configuration, and
 * marking a document printed. Each test starts from a fresh test database with two clients, adds
 * facture and versement rows through the helpers, then calls PrintStore and checks its result.
 * ReadFailure hides a table between start and end so a read fails partway; the result must name
 * the failed part and carry the database's error text. SetUp opens the shared connection that
 * every PrintStore call is given, and TearDown closes it.
 */
#include <gtest/gtest.h>

#include "ReadFailures.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/printing/PrintStore.h"

namespace {

class PrintStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
    // Client 4 is a company with RCS and VAT numbers; client 5 is a person whose company and
    // numbers are empty.
    db->exec(
        QStringLiteral("INSERT INTO client (id_client, date_creation, nom, societe, rcs, tva) VALUES "
                       "(4, '2005-07-04', '', 'Durand SA', 'Lyon B 123', 'FR12123'), "
                       "(5, '2005-07-04', 'Martin', '', '', '')"));
  }
  void TearDown() override { Database::shared().close(); }

  // Every document gets the same dates, content, port, deposit and client snapshot, whatever
  // idClient is. The printed name and address therefore come from the snapshot's ';'-separated
  // fields, not from the client table.
  void document(int id, const char* type, int numero, int idClient, const char* commentaires = "") {
    db->exec(
        QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                       "date_creation, date_echeance, contenu, port, acompte, commentaires) "
                       "VALUES (?, ?, ?, ?, ?, '2026-12-05', '2027-01-05', 'R;Vis;2;1,500;20;0|', '12,5', "
                       "'30,00', ?)"),
        {id, numero, type, idClient, "Durand SA;3 place Bellecour;69002;Lyon;04;06;;d@d.fr;", commentaires});
  }
  // The amount is stored as text with a decimal comma, and idFacture need not name an existing
  // document.
  void payment(int idFacture, const char* montant) {
    db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                            "VALUES (?, '2026-12-06', 'Chèque', ?)"),
             {idFacture, montant});
  }

  TestDatabase* db = nullptr;
};

}  // namespace

TEST_F(PrintStoreTest, AnInvoiceIsReadWithItsClientNumbersAndPayments) {
  document(1, "Facture", 12, 4, "Livraison le matin#;R;#Accès par la cour#;R;#");
  payment(1, "60,00");
  payment(1, "40");
  payment(1, "pas un nombre");  // counts as 0
  payment(2, "1000,00");        // another document's

  const PrintStore::Read read = PrintStore::read(Database::shared(), 1);
  ASSERT_TRUE(read.document);
  EXPECT_FALSE(read.unread);
  const PrintedDocument& d = *read.document;
  EXPECT_EQ(d.kind, QStringLiteral("Facture"));
  // Number 12 is printed as the kind's first letter followed by the number zero-padded to six
  // digits.
  EXPECT_EQ(d.numeroAffiche, QStringLiteral("F000012"));
  EXPECT_EQ(d.date, QStringLiteral("05/12/2026"));
  EXPECT_EQ(d.clientName, QStringLiteral("Durand SA"));
  EXPECT_EQ(d.address, QStringLiteral("3 place Bellecour"));
  EXPECT_EQ(d.postcode, QStringLiteral("69002"));
  EXPECT_EQ(d.town, QStringLiteral("Lyon"));
  EXPECT_EQ(d.contenu, QStringLiteral("R;Vis;2;1,500;20;0|"));
  EXPECT_EQ(d.port, QStringLiteral("12,5"));
  EXPECT_EQ(d.acompte, QStringLiteral("30,00"));
  // Each "#;R;#" marker becomes " - ", so the final marker leaves a trailing separator.
  EXPECT_EQ(d.comments, QStringLiteral("Livraison le matin - Accès par la cour - "));
  EXPECT_EQ(d.rcs, QStringLiteral("Lyon B 123"));
  EXPECT_EQ(d.tva, QStringLiteral("FR12123"));
  // The payments add up as 60 + 40 + 0 = 100; the 1000,00 belongs to document 2 and is not
  // counted.
  EXPECT_DOUBLE_EQ(d.payments, 100);
}

// Zero days, months or years are not corrected: the stored parts are only reordered as
// day/month/year.
TEST_F(PrintStoreTest, ADateWithADayMonthOrYear0IsPrintedAsStored) {
  document(1, "Facture", 12, 4);
  for (const auto& [stored, printed] :
       {std::pair{"2009-05-00", "00/05/2009"}, std::pair{"2009-00-00", "00/00/2009"},
        std::pair{"0000-00-00", "00/00/0000"}}) {
    db->exec(QStringLiteral("UPDATE facture SET date_creation = ? WHERE id_facture = 1"),
             {QString::fromUtf8(stored)});
    EXPECT_EQ(PrintStore::read(Database::shared(), 1).document->date, QString::fromUtf8(printed)) << stored;
  }
}

TEST_F(PrintStoreTest, OnlyInvoicesCountTheirPayments) {
  // The lowercase "facture" also counts no payments, so only the exact kind "Facture" sums its
  // payments.
  const char* kinds[] = {"Devis", "Bon de commande", "Avoir", "facture"};
  int id = 0;
  for (const char* kind : kinds) {
    ++id;
    document(id, kind, id, 5);
    payment(id, "10,00");
    const PrintedDocument d = PrintStore::read(Database::shared(), id).document.value();
    EXPECT_EQ(d.kind, QString::fromUtf8(kind));
    EXPECT_DOUBLE_EQ(d.payments, 0) << kind;
    EXPECT_TRUE(d.rcs.isEmpty());
    EXPECT_TRUE(d.tva.isEmpty());
  }
  // Devis, Bon de commande and Avoir take D, B and A as their prefix letters.
  EXPECT_EQ(PrintStore::read(Database::shared(), 1).document->numeroAffiche, QStringLiteral("D000001"));
  EXPECT_EQ(PrintStore::read(Database::shared(), 2).document->numeroAffiche, QStringLiteral("B000002"));
  EXPECT_EQ(PrintStore::read(Database::shared(), 3).document->numeroAffiche, QStringLiteral("A000003"));
}

TEST_F(PrintStoreTest, ADeletedClientLeavesItsNumbersEmptyAndADeletedDocumentReadsAsNone) {
  // The client name comes from the snapshot, while the RCS and VAT numbers come from the client
  // row, which is missing here.
  document(1, "Facture", 1, 99);  // no client 99 any more: the snapshot still names it
  const PrintStore::Read read = PrintStore::read(Database::shared(), 1);
  ASSERT_TRUE(read.document);
  EXPECT_EQ(read.document->clientName, QStringLiteral("Durand SA"));
  EXPECT_TRUE(read.document->rcs.isEmpty());
  EXPECT_TRUE(read.document->tva.isEmpty());

  // A missing document is no failure: it has no document, no unread part and an empty error.
  const PrintStore::Read gone = PrintStore::read(Database::shared(), 42);
  EXPECT_FALSE(gone.document);
  EXPECT_FALSE(gone.unread);
  EXPECT_TRUE(gone.error.isEmpty());
}

TEST_F(PrintStoreTest, AReadThatDoesNotFinishGivesNothingButWhatFailed) {
  document(1, "Facture", 1, 4);
  payment(1, "70,00");
  using Part = PrintStore::Read::Part;
  // Each hidden table must be reported as its own part: facture as Document, client as Client, and
  // versement as Payments.
  for (const auto& [table, part] : {std::pair{"facture", Part::Document}, std::pair{"client", Part::Client},
                                    std::pair{"versement", Part::Payments}}) {
    SCOPED_TRACE(table);
    const ReadFailure hidden = ReadFailure::hiddenTable(db, QLatin1String(table));
    hidden.start();
    const PrintStore::Read read = PrintStore::read(Database::shared(), 1);
    // The table is restored before any assertion, because ASSERT_TRUE leaves the test early and
    // would otherwise keep the table hidden.
    hidden.end();
    EXPECT_FALSE(read.document);
    ASSERT_TRUE(read.unread);
    EXPECT_EQ(*read.unread, part);
    EXPECT_TRUE(read.error.contains(hidden.says)) << read.error.toStdString();
  }
}

TEST_F(PrintStoreTest, AConfigurationThatCannotBeReadLeavesTheSettingsAsTheyWere) {
  Configuration config;
  config.politesse = QStringLiteral("Avant");
  config.calculatrice = QStringLiteral("/usr/bin/true");
  QString error;
  db->exec(
      QStringLiteral("UPDATE configuration SET politesse = 'Bien à vous.', calculatrice = '/bin/false'"));
  // The politesse is taken from the table, while calculatrice keeps the caller's value despite the
  // stored '/bin/false'.
  ASSERT_TRUE(PrintStore::rereadConfiguration(Database::shared(), config, &error)) << error.toStdString();
  EXPECT_EQ(config.politesse, QStringLiteral("Bien à vous."));
  EXPECT_EQ(config.encart_avoir, QStringLiteral("AVOIR"));
  EXPECT_EQ(config.calculatrice, QStringLiteral("/usr/bin/true"));

  db->exec(QStringLiteral("UPDATE configuration SET politesse = 'Après'"));
  const ReadFailure hidden = ReadFailure::hiddenTable(db, "configuration");
  hidden.start();
  // A failed reread returns false, explains why in error and keeps the earlier politesse rather
  // than 'Après'.
  EXPECT_FALSE(PrintStore::rereadConfiguration(Database::shared(), config, &error));
  hidden.end();
  EXPECT_TRUE(error.contains(hidden.says)) << error.toStdString();
  EXPECT_EQ(config.politesse, QStringLiteral("Bien à vous."));
}

TEST_F(PrintStoreTest, MarkingPrintedWritesOnlyThatDocument) {
  document(1, "Devis", 1, 4);
  document(2, "Devis", 2, 4);
  EXPECT_TRUE(PrintStore::markPrinted(Database::shared(), 2).done());
  // The hex values joined in id order show document 1 unchanged and only document 2 marked.
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT GROUP_CONCAT(HEX(est_imprime) ORDER BY id_facture) FROM facture")),
      QStringLiteral(",6F7569"));
  EXPECT_TRUE(PrintStore::markPrinted(Database::shared(), 2).done());  // printed again, it stays so
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 2")),
            QStringLiteral("oui"));
  // An id with no row reports Missing rather than Refused.
  EXPECT_EQ(PrintStore::markPrinted(Database::shared(), 42).status, WriteResult::Status::Missing);

  // A marking the database refuses is told with its words.
  db->exec(
      QStringLiteral("CREATE TRIGGER pas_imprime BEFORE UPDATE ON facture FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'marquage refusé'"));
  // The trigger rejects every update on facture, so the marking fails with the database's own
  // message. It is dropped before the checks run.
  const WriteResult refused = PrintStore::markPrinted(Database::shared(), 1);
  db->exec(QStringLiteral("DROP TRIGGER pas_imprime"));
  EXPECT_EQ(refused.status, WriteResult::Status::Refused);
  EXPECT_TRUE(refused.error.contains(QStringLiteral("marquage refusé"))) << refused.error.toStdString();
  // The refused marking left document 1 unmarked.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT est_imprime FROM facture WHERE id_facture = 1")), QString());
}
