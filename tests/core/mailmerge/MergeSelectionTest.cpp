/*
 * Tests which clients and invoices a mail merge selects for given criteria, and how a selected
 * record's placeholders are read. The fixture builds three categories, three clients, five
 * invoices and one quote in a fresh shared database and keeps their ids in members the cases refer
 * to. selected() runs MergeSelection::select and returns its targets in order, and clients() and
 * invoices() build expected target lists of a single mode. The last test makes one table
 * unreadable at a time and checks that MergeRecord::read fails with a message naming what it was
 * reading.
 */
#include <gtest/gtest.h>

#include "MergeFixture.h"
#include "ReadFailures.h"
#include "core/mailmerge/MergeSelection.h"

using namespace MergeFixture;

namespace {

class MergeSelectionTest : public testing::Test {
 protected:
  void SetUp() override {
    db = &TestDatabase::fresh();
    db->openShared();
    services = addCategory(*db, QStringLiteral("Services"));
    materiel = addCategory(*db, QStringLiteral("Matériel"));
    formation = addCategory(*db, QStringLiteral("Formation"));
    dupont = addClient(*db, {.civilite = QStringLiteral("Mr."),
                             .nom = QStringLiteral("Dupont"),
                             .prenom = QStringLiteral("Jean"),
                             .ville = QStringLiteral("L'Haÿ-les-Roses"),
                             .pays = QStringLiteral("France")});
    martin = addClient(*db, {.civilite = QStringLiteral("Mme."),
                             .nom = QStringLiteral("Martin"),
                             .prenom = QStringLiteral("Anne"),
                             .ville = QStringLiteral("Paris"),
                             .pays = QStringLiteral("France")});
    // Acme has a company name and no personal name, and it is the one client the companies-only
    // criteria keep.
    acme = addClient(*db, {.societe = QStringLiteral("ACME"),
                           .ville = QStringLiteral("Paris"),
                           .pays = QStringLiteral("Belgique")});
    // Dupont: three invoices in ticked categories, one without a category, one quote.
    f1 = addInvoice(*db, {.idClient = dupont, .numero = 1, .date = QDate(2026, 1, 1), .categorie = services});
    // Dupont's invoices fall on 1 January, 1 February and 31 March; the last one lies on the first
    // quarter's closing bound.
    f2 = addInvoice(*db, {.idClient = dupont, .numero = 2, .date = QDate(2026, 2, 1), .categorie = materiel});
    f3 =
        addInvoice(*db, {.idClient = dupont, .numero = 3, .date = QDate(2026, 3, 31), .categorie = services});
    f4 = addInvoice(*db, {.idClient = martin, .numero = 4, .date = QDate(2026, 2, 15), .categorie = 0});
    // Acme's only invoice is dated 1 April, outside the first quarter but inside the year.
    f5 = addInvoice(*db, {.idClient = acme, .numero = 5, .date = QDate(2026, 4, 1), .categorie = formation});
    // Martin's quote is in Services and dated inside the first quarter, yet it appears in no
    // expected list.
    addInvoice(*db, {.idClient = martin,
                     .numero = 1,
                     .date = QDate(2026, 2, 1),
                     .categorie = services,
                     .type = QStringLiteral("Devis")});
  }

  // A failed selection fails the current test through EXPECT_TRUE, and the function still returns
  // whatever the targets vector holds.
  std::vector<MergeTarget> selected(const MergeCriteria& c) {
    std::vector<MergeTarget> targets;
    QString error;
    EXPECT_TRUE(MergeSelection::select(Database::shared(), c, &targets, &error)) << error.toStdString();
    return targets;
  }

  static std::vector<MergeTarget> clients(std::initializer_list<int> ids) {
    std::vector<MergeTarget> t;
    for (int id : ids) t.push_back({MergeMode::Client, id});
    return t;
  }
  static std::vector<MergeTarget> invoices(std::initializer_list<int> ids) {
    std::vector<MergeTarget> t;
    for (int id : ids) t.push_back({MergeMode::Facture, id});
    return t;
  }

  TestDatabase* db = nullptr;
  int services = 0, materiel = 0, formation = 0;
  int dupont = 0, martin = 0, acme = 0;
  int f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0;
};

// Criteria for invoices between two dates, both bounds included, with every other criterion left
// at its default.
MergeCriteria period(QDate from, QDate to) {
  MergeCriteria c;
  c.factures = true;
  c.debut = from;
  c.fin = to;
  return c;
}

}  // namespace

TEST_F(MergeSelectionTest, ChoosesTheClientsAndInvoicesThatMeetTheCriteria) {
  const QDate jan1(2026, 1, 1), mar31(2026, 3, 31), dec31(2026, 12, 31);
  // A default MergeCriteria selects every client; each variable below changes only the fields it
  // names, so each case tests one criterion or one pairing of them.
  MergeCriteria all;
  MergeCriteria privateOnly;
  privateOnly.societes = false;
  MergeCriteria companiesOnly;
  companiesOnly.particuliers = false;
  MergeCriteria paris;
  paris.ville = QStringLiteral("Paris");
  MergeCriteria apostrophe;
  apostrophe.ville = QStringLiteral("L'Haÿ-les-Roses");
  MergeCriteria belgium;
  belgium.pays = QStringLiteral("Belgique");
  MergeCriteria parisFrance;
  parisFrance.ville = QStringLiteral("Paris");
  parisFrance.pays = QStringLiteral("France");
  MergeCriteria bought;
  // Martin's only invoice has no category, and his Services document is a quote, so Dupont alone
  // has bought in Services or Matériel.
  bought.categories = std::vector<int>{services, materiel};
  MergeCriteria boughtFormation;
  boughtFormation.categories = std::vector<int>{formation};
  boughtFormation.particuliers = false;
  MergeCriteria firstQuarter = period(jan1, mar31);
  MergeCriteria firstQuarterServices = period(jan1, mar31);
  firstQuarterServices.categories = std::vector<int>{services};
  MergeCriteria yearInParis = period(jan1, dec31);
  yearInParis.ville = QStringLiteral("Paris");
  // The start comes after the end, so no invoice can lie between them; the expected result is an
  // empty list, not an error.
  MergeCriteria upsideDown = period(mar31, jan1);

  const struct {
    const char* what;
    MergeCriteria criteria;
    std::vector<MergeTarget> expected;
  } cases[] = {
      {"every client", all, clients({dupont, martin, acme})},
      {"private persons only", privateOnly, clients({dupont, martin})},
      {"companies only", companiesOnly, clients({acme})},
      {"one town", paris, clients({martin, acme})},
      {"a town with an apostrophe", apostrophe, clients({dupont})},
      {"one country", belgium, clients({acme})},
      {"town and country", parisFrance, clients({martin})},
      // one set of documents per client, however many invoices; no category is no purchase
      {"purchases in ticked categories", bought, clients({dupont})},
      {"purchases of companies", boughtFormation, clients({acme})},
      // both bounds of the period are inside it; quotes are never merged
      {"invoices of a period", firstQuarter, invoices({f1, f2, f3, f4})},
      {"invoices of a period and category", firstQuarterServices, invoices({f1, f3})},
      {"invoices of clients in a town", yearInParis, invoices({f4, f5})},
      {"a period that ends before it starts", upsideDown, {}},
  };
  // Targets are compared as ordered vectors, so the order of the selection is checked along with
  // its contents.
  for (const auto& c : cases) EXPECT_EQ(selected(c.criteria), c.expected) << c.what;
}

TEST_F(MergeSelectionTest, AnInvoiceDatedWithADay0IsInAPeriodFromTheFirstOfItsMonthAndMergedAsStored) {
  // A day of 0 is not a valid calendar date, so it is written with a raw UPDATE after the insert.
  const int may = addInvoice(*db, {.idClient = martin, .numero = 6, .categorie = services});
  db->exec(QStringLiteral("UPDATE facture SET date_creation = '2009-05-00' WHERE id_facture = ?"), {may});
  // The day-0 date counts as the first of its month: it is inside a period ending on 1 May and
  // outside one starting on 2 May.
  const struct {
    QDate from;
    QDate to;
    std::vector<MergeTarget> expected;
  } cases[] = {
      {QDate(2009, 5, 1), QDate(2009, 5, 31), invoices({may})},
      {QDate(2009, 4, 1), QDate(2009, 5, 1), invoices({may})},
      {QDate(2009, 4, 1), QDate(2009, 4, 30), {}},
      {QDate(2009, 5, 2), QDate(2009, 5, 31), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(selected(period(c.from, c.to)), c.expected) << c.from.toString(Qt::ISODate).toStdString();
  }

  // The %DATE% placeholder keeps day 00 as stored rather than the first of the month used for the
  // period.
  MergeRecord record;
  QString error;
  ASSERT_TRUE(
      MergeRecord::read(Database::shared(), MergeMode::Facture, may, QStringLiteral("EUR"), &record, &error))
      << error.toStdString();
  QByteArray date;
  for (const Placeholder& p : record.placeholders) {
    if (p.name == "%DATE%") date = p.value;
  }
  EXPECT_EQ(date, QByteArray("00/05/2009"));
}

TEST_F(MergeSelectionTest, UnpaidOnlyLeavesOutTheInvoicesOnWhichAtMostOneCentIsDue) {
  // Each invoice totals 120,00 (100 + 20 % VAT); what remains due is set by payments and deposit.
  const QString line = QStringLiteral("R;Vis;1;100;20;0|");
  // Each case is one 120,00 invoice, and what is due is 120,00 minus payments and deposit. 119,99
  // paid leaves 0,01 and is not merged; 100,00 paid with a 19,98 deposit leaves 0,02 and is
  // merged; an overpaid invoice owes less than zero and is left out.
  const struct {
    const char* payments;
    const char* acompte;
    bool merged;
  } cases[] = {
      {"119,99", "0", false},  // exactly 0,01 due
      {"119,98", "0", true},   // 0,02 due
      {"100,00", "19,99", false}, {"100,00", "19,98", true}, {"120,00", "0", false}, {"", "0", true},
      {"130,00", "0", false},  // overpaid
  };
  std::vector<MergeTarget> expected;
  for (const auto& c : cases) {
    const int id = addInvoice(*db, {.idClient = martin,
                                    .numero = 100,
                                    .date = QDate(2026, 6, 1),
                                    .contenu = line,
                                    .acompte = QString::fromUtf8(c.acompte)});
    // An empty payment string means no payment row at all, not a payment of zero.
    if (*c.payments) addPayment(*db, id, QString::fromUtf8(c.payments));
    if (c.merged) expected.push_back({MergeMode::Facture, id});
  }
  MergeCriteria june = period(QDate(2026, 6, 1), QDate(2026, 6, 30));
  june.nonPayeesSeulement = true;
  EXPECT_EQ(selected(june), expected);
  june.nonPayeesSeulement = false;
  // With the filter off, every June invoice is merged, whatever it still owes.
  EXPECT_EQ(selected(june).size(), std::size(cases));
}

TEST_F(MergeSelectionTest, ARecordThatCannotBeReadIsNamedAndNothingOfItIsFilled) {
  struct Case {
    const char* name;
    MergeMode mode;
    int id;
    const char* table;  // made unreadable
    QString what;
  } cases[] = {
      {"client", MergeMode::Client, dupont, "client",
       QStringLiteral("La fiche du client à fusionner n'a pas pu être lue")},
      {"invoice", MergeMode::Facture, f3, "facture", QStringLiteral("La facture à fusionner n'a pas pu être lue")},
      {"invoice's payments", MergeMode::Facture, f3, "versement",
       QStringLiteral("Les versements de la facture F000003 n'ont pas pu être lus")},
  };
  // Each case hides one table for a single read: the client table in client mode, and the invoice
  // or its payments in invoice mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadFailure hidden = ReadFailure::hiddenTable(db, QString::fromLatin1(c.table));
    hidden.start();
    MergeRecord record;
    // A marker value: a failed read must leave the record untouched, so the name must still be
    // "avant" afterwards.
    record.name = QStringLiteral("avant");
    QString error;
    const bool read = MergeRecord::read(Database::shared(), c.mode, c.id, QStringLiteral("EUR"), &record, &error);
    // The table is restored straight after the read, before the next case hides another one.
    hidden.end();
    EXPECT_FALSE(read);
    // The message is the French context, then " :" and a blank line, then the database's own text,
    // which is captured in hidden.says.
    EXPECT_TRUE(error.startsWith(c.what + QStringLiteral(" :\n\n"))) << error.toStdString();
    EXPECT_TRUE(error.contains(hidden.says)) << error.toStdString();
    EXPECT_EQ(record.name, QStringLiteral("avant"));
  }
}
