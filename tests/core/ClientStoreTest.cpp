/*
 * Checks ClientStore's readers against the shared test database. Each test fills the client table,
 * reads through ClientStore, then makes a read fail by hiding a table, and checks that the failure
 * gives no data but an error text. The first test renames the client table away and back by hand.
 * The second wraps the failing read in ReadFailure::hiddenTable's start and end. Both open the
 * shared Database connection first and close it last, so later tests start without it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ReadFailures.h"
#include "TestDatabase.h"
#include "core/ClientStore.h"

TEST(ClientStore, TheSnapshotOfAClientRow) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  db.exec(QStringLiteral("INSERT INTO client (id_client, date_creation, nom, prenom, societe, adresse, code_postal, ville, "
                         "tel_fixe, tel_port, fax, email) VALUES (1, '2005-07-04', 'Dupont', 'Jean', 'ACME', '1 rue; bis', "
                         "'75001', 'Paris', '01', '06', '02', 'a@b.fr'), (2, '2005-07-04', 'Martin', '', '', '', '', '', '', "
                         "'', '', '')"));
  QString error;
  // A refused read gives an empty optional, which the lambda turns into a marker text. One
  // comparison then tells a refused read from an empty snapshot. The error text is shared across
  // calls.
  auto fiche = [&error](int id) {
    return ClientStore::ficheClient(Database::shared(), id, &error).value_or(QStringLiteral("<refused>"));
  };
  EXPECT_EQ(fiche(1), QStringLiteral("ACME;1 rue; bis;75001;Paris;01;06;02;a@b.fr;"));
  // With no company, the snapshot starts with the name, a space and the empty first name, and the
  // other parts leave only their separators.
  EXPECT_EQ(fiche(2), QStringLiteral("Martin ;;;;;;;;"));
  // An unknown id is a successful read that finds nothing: an empty text, not the refused marker,
  // and no error.
  EXPECT_EQ(fiche(99), QString());
  EXPECT_TRUE(error.isEmpty());
  // A refused read is no empty snapshot: it gives nothing, and the driver's words.
  db.exec(QStringLiteral("RENAME TABLE client TO client_hidden"));
  EXPECT_EQ(fiche(1), QStringLiteral("<refused>"));
  EXPECT_TRUE(error.contains(QStringLiteral("client"))) << error.toStdString();
  // Renaming back before closing leaves the table in place for later users of this database.
  db.exec(QStringLiteral("RENAME TABLE client_hidden TO client"));
  Database::shared().close();
}

TEST(ClientStore, AListThatCannotBeReadGivesItsErrorAndNobody) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  db.exec(QStringLiteral("INSERT INTO client (id_client, date_creation, nom, prenom, societe) VALUES "
                         "(1, '2005-07-04', 'Dupont', 'Jean', ''), (2, '2005-07-04', '', '', 'ACME')"));
  struct Case {
    const char* name;
    const char* table;
    std::function<size_t(QString*)> read;  // how many entries the read gives
  } cases[] = {
      {"client file", "client", [](QString* e) { return ClientStore::listed(QStringLiteral("R"), e).size(); }},
      {"editors' list", "client", [](QString* e) { return ClientStore::forEditors(e).size(); }},
      {"picker", "client", [](QString* e) { return ClientStore::startingWith(QString(), false, e).size(); }},
      {"countries", "pays", [](QString* e) { return size_t(ClientStore::countries(e).size()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    // Each read must first succeed with at least one entry, so a count of zero afterwards can only
    // come from the hidden table.
    EXPECT_GT(c.read(&error), 0u);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const ReadFailure hidden = ReadFailure::hiddenTable(&db, QLatin1String(c.table));
    hidden.start();
    EXPECT_EQ(c.read(&error), 0u);
    hidden.end();
    // The error must hold what ReadFailure says the driver reports, showing the driver's words are
    // passed on.
    EXPECT_TRUE(error.contains(hidden.says)) << error.toStdString();
  }
  Database::shared().close();
}
