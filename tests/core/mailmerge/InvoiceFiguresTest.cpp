#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "core/mailmerge/InvoiceFigures.h"

using namespace MergeFixture;

TEST(InvoiceFigures, FollowThePerUnitRoundingOfTheLines) {
  const struct {
    const char* contenu;
    double port;
    double ht, remise, ttc, tva;
  } cases[] = {
      // pn 9, b 30, d 3, pt 10,76, lt 32,28
      {"R1;Vis;3;10;19,6;10|", 5, 30, 3, 37.28, 5.28},
      // a 100 % discount leaves the gross base and only the carriage to pay
      {"R1;Vis;2;7,5;20;100|", 4, 15, 15, 4, 0},
      {"", 12.5, 0, 0, 12.5, 0},
      // empty items add nothing; each line base and discount is rounded to the cent
      {"||a;b;1;0,125;20;0||a;b;3;0,333;5,5;15|", 0, 0.13 + 1, 0.15, 0.15 + 3 * 0.3,
       0.15 + 0.9 - 1.13 + 0.15},
      // an unreadable field counts as 0 for its own line only
      {"a;b;2;10;20;0|a;b;x;10;20;50|a;b;1;10|", 0, 30, 0, 34, 4},
  };
  for (const auto& c : cases) {
    const InvoiceFigures f = InvoiceFigures::ofLines(QString::fromUtf8(c.contenu), c.port);
    SCOPED_TRACE(c.contenu);
    EXPECT_NEAR(f.total_ht, c.ht, 1e-9);
    EXPECT_NEAR(f.total_remise, c.remise, 1e-9);
    EXPECT_NEAR(f.total_ttc, c.ttc, 1e-9);
    EXPECT_NEAR(f.total_tva, c.tva, 1e-9);  // the VAT alone: carriage and discount left out
    EXPECT_EQ(f.total_versements, 0);
  }
}

TEST(InvoiceFigures, AnInvoiceOwesMoreThanOneCentOrIsPaid) {
  const struct {
    double reste;
    bool owing;
  } cases[] = {{0.01, false}, {0.02, true}, {0.014, false}, {0.015, true}, {0.0100000000001, false},
               {0, false},    {-5, false},  {120, true}};
  for (const auto& c : cases) {
    InvoiceFigures f;
    f.reste_a_payer = c.reste;
    EXPECT_EQ(f.stillOwing(), c.owing) << c.reste;
  }
}

TEST(InvoiceFigures, PaymentsAreSummedAndWhatRemainsTakesTheDeposit) {
  TestDatabase& db = TestDatabase::fresh();
  db.openShared();
  const int client = addClient(db, {.nom = QStringLiteral("Durand")});
  const int paid = addInvoice(db, {.idClient = client, .contenu = QStringLiteral("R;V;1;100;20;0|")});
  const int other = addInvoice(db, {.idClient = client, .numero = 2});
  addPayment(db, paid, QStringLiteral("50,00"));
  addPayment(db, paid, QStringLiteral("20,5"));
  addPayment(db, paid, QStringLiteral("pas un nombre"));  // left out
  addPayment(db, other, QStringLiteral("1000,00"));

  const Database& cnx = Database::shared();
  EXPECT_DOUBLE_EQ(InvoiceFigures::paymentsTotal(cnx, paid), 70.5);
  EXPECT_DOUBLE_EQ(InvoiceFigures::paymentsTotal(cnx, 9999), 0);
  const InvoiceFigures f = InvoiceFigures::of(cnx, paid, QStringLiteral("R;V;1;100;20;0|"), 10, 30);
  EXPECT_DOUBLE_EQ(f.total_ttc, 130);
  EXPECT_DOUBLE_EQ(f.total_versements, 70.5);
  EXPECT_DOUBLE_EQ(f.reste_a_payer, 29.5);
}
