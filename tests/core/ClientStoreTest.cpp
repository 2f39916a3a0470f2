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
  EXPECT_EQ(ClientStore::ficheClient(Database::shared(), 1), QStringLiteral("ACME;1 rue; bis;75001;Paris;01;06;02;a@b.fr;"));
  EXPECT_EQ(ClientStore::ficheClient(Database::shared(), 2), QStringLiteral("Martin ;;;;;;;;"));
  EXPECT_EQ(ClientStore::ficheClient(Database::shared(), 99), QString());
  Database::shared().close();
}
