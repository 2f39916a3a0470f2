#include <gtest/gtest.h>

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
  auto fiche = [&error](int id) {
    return ClientStore::ficheClient(Database::shared(), id, &error).value_or(QStringLiteral("<refused>"));
  };
  EXPECT_EQ(fiche(1), QStringLiteral("ACME;1 rue; bis;75001;Paris;01;06;02;a@b.fr;"));
  EXPECT_EQ(fiche(2), QStringLiteral("Martin ;;;;;;;;"));
  EXPECT_EQ(fiche(99), QString());
  EXPECT_TRUE(error.isEmpty());
  // A refused read is no empty snapshot: it gives nothing, and the driver's words.
  db.exec(QStringLiteral("RENAME TABLE client TO client_hidden"));
  EXPECT_EQ(fiche(1), QStringLiteral("<refused>"));
  EXPECT_TRUE(error.contains(QStringLiteral("client"))) << error.toStdString();
  db.exec(QStringLiteral("RENAME TABLE client_hidden TO client"));
  Database::shared().close();
}
