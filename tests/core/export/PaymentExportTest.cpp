/*
 * Checks PaymentExport end to end. Each test fills a fresh shared database through ExportRows and
 * writes an export for a period with PaymentExport::write. It then reads the bytes back, decodes
 * them from Windows-1252 and splits them into lines and ";" fields to compare with what it
 * expects. The fixture holds the database pointer and a temporary directory for every written
 * file, and TearDown closes the shared connection that SetUp opened. Other tests call pieces of
 * the export directly (the credit-note total, the line builder and the closing message), and the
 * last ones check that a failed run leaves an older file as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ExportRows.h"
#include "TestDatabase.h"
#include "TestDoubles.h"
#include "core/Windows1252.h"
#include "core/export/PaymentExport.h"

using PaymentExport::Choices;

namespace {

// Document kinds given to ExportRows::document; the export writes the same text as each line's
// second field.
const QString kFacture = QStringLiteral("Facture");
const QString kBdc = QStringLiteral("Bon de commande");
const QString kAvoir = QStringLiteral("Avoir");

// The fields of one line of the file: ";" separates them outside double quotes, and a quoted
// field's doubled quotes stand for one.
QStringList fieldsOf(const QString& line) {
  QStringList fields;
  QString current;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one quote and both characters are consumed, so
      // "a""b" reads as a"b.
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
        current += u'"';
        ++i;
      } else if (c == u'"') {
        // A lone quote ends the quoted part; characters after it still join the same field until
        // the next ";".
        quoted = false;
      } else {
        current += c;
      }
    } else if (c == u'"') {
      // A quote opens quoting wherever it falls in the field, not only at the field's start.
      quoted = true;
    } else if (c == u';') {
      // Separators count only outside quotes, so a quoted "Travaux; neufs" stays one field.
      fields << current;
      current.clear();
    } else {
      current += c;
    }
  }
  // The empty field before a final ";" was already pushed at that ";", so "10,00;;" gives "10,00"
  // and "" and the nine fields of an export line survive; a line not ending in ";" keeps its last
  // field here.
  if (!current.isEmpty()) fields << current;  // a line ends with ";": nothing is left over
  return fields;
}

// All of March 2026, both bounds included; the other Choices keep their defaults, which the tests
// expecting lines of every kind show to export every section.
Choices march() {
  Choices c;
  c.debut = QDate(2026, 3, 1);
  c.fin = QDate(2026, 3, 31);
  return c;
}

class PaymentExportTest : public testing::Test {
 protected:
  void SetUp() override {
    // fresh() hands back an empty test database; openShared makes it Database::shared(), the
    // connection exportTo reads.
    db = &TestDatabase::fresh();
    db->openShared();
    // An assertion in SetUp ends the test before anything is written into a directory that does
    // not exist.
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override { Database::shared().close(); }

  QString path(const char* name = "export.csv") const { return dir.filePath(QString::fromUtf8(name)); }
  QByteArray bytes(const QString& file) const {
    QFile f(file);
    // A missing or unreadable file gives a marker that no expected content equals, so the
    // comparison fails with a readable value.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
  }
  PaymentExport::Result exportTo(const Choices& c, const QString& file) {
    return PaymentExport::write(Database::shared(), c, file);
  }
  // Each data line of a written export as its number, its sort and its date.
  QStringList numbersSortsAndDates(const QString& file) {
    QStringList kept;
    for (const QString& l : dataLines(file)) {
      const QStringList f = fieldsOf(l);
      // Fields 0, 5 and 4 follow the header order: number, type of payment, date, e.g. "B000003
      // Acompte 01/03/2026".
      kept << f[0] + u' ' + f[5] + u' ' + f[4];
    }
    return kept;
  }
  // The data lines of a written export, decoded, without the header.
  QStringList dataLines(const QString& file) {
    // Every line, header included, ends with CR LF, so splitting leaves an empty last element,
    // checked and dropped next; a file holding only the header gives an empty list.
    QStringList lines = Windows1252::decode(bytes(file)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString());  // the last line ends with CR LF too
    EXPECT_EQ(lines.takeFirst(), PaymentExport::header());
    return lines;
  }

  // Every section of the export in March 2026, with what each must leave out.
  void marchFixture() {
    ExportRows rows(*db);
    const int travaux = rows.category(QStringLiteral("Travaux"));
    const int entretien = rows.category(QStringLiteral("Entretien"));
    const int deleted = rows.category(QStringLiteral("Supprimée"));
    // Deleting the category after taking its id lets invoice 10 point to a category that no longer
    // exists.
    db->exec(QStringLiteral("DELETE FROM categorie WHERE id_categorie = ?"), {deleted});

    // Order 3: its two March deposits are written by date (01/03 before 31/03) whatever their
    // insertion order, the one of 28/02 falls outside, and order lines leave Categorie empty even
    // with a category set.
    const int b3 =
        rows.document(kBdc, 3, QStringLiteral("Dupré SARL"), QStringLiteral("2026-02-20"), travaux);
    rows.deposit(b3, QStringLiteral("2026-03-31"), QStringLiteral("Chèque"), QStringLiteral("150,00"));
    rows.deposit(b3, QStringLiteral("2026-03-01"), QStringLiteral("Espèces"), QStringLiteral("50,00"));
    rows.deposit(b3, QStringLiteral("2026-02-28"), QStringLiteral("Chèque"), QStringLiteral("10,00"));
    // Order 4 gets kFacture as its last argument; its deposit is still written under B000004.
    const int b4 = rows.document(kBdc, 4, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-02"),
                                 travaux, QString(), kFacture);
    rows.deposit(b4, QStringLiteral("2026-03-10"), QStringLiteral("Virement"), QStringLiteral("200,00"));
    // A quote (Devis) has no section of its own, so nothing of it reaches the export.
    rows.document(QStringLiteral("Devis"), 1, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-05"));

    // Invoice 7: the deposit tagged "B000004" is written only under that order; its card deposit
    // comes first, then its payments of 01/03 and 20/03, while the one of 01/04 falls outside.
    const int f7 =
        rows.document(kFacture, 7, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-11"), travaux);
    rows.deposit(f7, QStringLiteral("2026-03-10"), QStringLiteral("Virement"), QStringLiteral("200,00"),
                 QStringLiteral("B000004"));
    rows.deposit(f7, QStringLiteral("2026-03-12"), QStringLiteral("Carte bancaire"), QStringLiteral("30,00"));
    rows.payment(f7, QStringLiteral("2026-03-20"), QStringLiteral("Chèque"), QStringLiteral("100,00"));
    rows.payment(f7, QStringLiteral("2026-03-01"), QStringLiteral("Espèces"), QStringLiteral("20,00"));
    rows.payment(f7, QStringLiteral("2026-04-01"), QStringLiteral("Chèque"), QStringLiteral("5,00"));
    // Invoice 8 dates from January, yet its payment of 31/03 is written: the period is matched
    // against each payment's date, not the document's; its February deposit is outside.
    const int f8 =
        rows.document(kFacture, 8, QStringLiteral("Dupré SARL"), QStringLiteral("2026-01-15"), entretien);
    rows.payment(f8, QStringLiteral("2026-03-31"), QStringLiteral("Virement"), QStringLiteral("99,90"));
    rows.deposit(f8, QStringLiteral("2026-02-27"), QStringLiteral("Chèque"), QStringLiteral("9,00"));
    // Invoices 9 (category 0) and 10 (deleted category) have March payments but give no line at
    // all.
    const int f9 =
        rows.document(kFacture, 9, QStringLiteral("Sans Catégorie"), QStringLiteral("2026-03-05"), 0);
    rows.deposit(f9, QStringLiteral("2026-03-05"), QStringLiteral("Chèque"), QStringLiteral("1,00"));
    rows.payment(f9, QStringLiteral("2026-03-06"), QStringLiteral("Chèque"), QStringLiteral("2,00"));
    const int f10 = rows.document(kFacture, 10, QStringLiteral("Ancienne Catégorie"),
                                  QStringLiteral("2026-03-05"), deleted);
    rows.payment(f10, QStringLiteral("2026-03-06"), QStringLiteral("Chèque"), QStringLiteral("3,00"));

    // Credit note 1, linked to invoice 7's id, is written with "F000007" as linked invoice and
    // amount 107,64: 100 less 10 % is 90, times 1,196.
    rows.document(kAvoir, 1, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-15"), 0,
                  QStringLiteral("REM;Remise commerciale;1;100;19,6;10|"), QString::number(f7));
    // Notes 2, 3 and 5 name no existing invoice ("RIEN", "VIDE", an id absent from this database),
    // so their linked field reads "aucune"; their amounts 2×25+50=100, 10×1,2=12 and 10,5 are
    // written without trailing zeros. Note 4 has no client and no lines (amount 0); note 6 falls
    // on 01/04.
    rows.document(kAvoir, 2, QStringLiteral("Dupré SARL"), QStringLiteral("2026-03-01"), 0,
                  QStringLiteral("A;B;2;25;0;0|C;D;1;50;0;0|"), QStringLiteral("RIEN"));
    rows.document(kAvoir, 3, QStringLiteral("Client Vide"), QStringLiteral("2026-03-31"), 0,
                  QStringLiteral("X;Y;1;10;20;0|"), QStringLiteral("VIDE"));
    rows.document(kAvoir, 4, QString(), QStringLiteral("2026-03-20"));
    rows.document(kAvoir, 5, QStringLiteral("Dupré SARL"), QStringLiteral("2026-03-25"), 0,
                  QStringLiteral("X;Y;1;10,5;0;0|"), QStringLiteral("9999"));
    rows.document(kAvoir, 6, QStringLiteral("Dupré SARL"), QStringLiteral("2026-04-01"), 0,
                  QStringLiteral("X;Y;1;10;0;0|"));
  }

  // Points to the database fresh() returns; ExportRows and exec write through it.
  TestDatabase* db = nullptr;
  QTemporaryDir dir;
};

}  // namespace

TEST_F(PaymentExportTest, WritesEverySectionByteForByte) {
  marchFixture();
  const PaymentExport::Result result = exportTo(march(), path());
  ASSERT_TRUE(result.ok()) << result.error.toStdString();
  // Twelve data lines: three order deposits, three lines of invoice 7, one of invoice 8 and five
  // credit notes.
  EXPECT_EQ(result.lines, 12);
  EXPECT_TRUE(result.skipped.isEmpty());
  // Windows-1252 (é E9, è E8), CR LF after every line; the carried deposit stands only under
  // its order, the uncategorised invoices and the out-of-period rows are left out.
  const QByteArray expected =
      "Num\xE9ro;Type pi\xE8"
      "ce;Categorie;Client;Date;Type de paiement;Mode de paiement;Montant TTC;"
      "Facture li\xE9"
      "e;\r\n"
      "B000003;Bon de commande;;Dupr\xE9 SARL;01/03/2026;Acompte;Esp\xE8"
      "ces;50,00;;\r\n"
      "B000003;Bon de commande;;Dupr\xE9 SARL;31/03/2026;Acompte;Ch\xE8que;150,00;;\r\n"
      "B000004;Bon de commande;;Martin Paul;10/03/2026;Acompte;Virement;200,00;;\r\n"
      "F000007;Facture;Travaux;Martin Paul;12/03/2026;Acompte;Carte bancaire;30,00;;\r\n"
      "F000007;Facture;Travaux;Martin Paul;01/03/2026;Versement;Esp\xE8"
      "ces;20,00;;\r\n"
      "F000007;Facture;Travaux;Martin Paul;20/03/2026;Versement;Ch\xE8que;100,00;;\r\n"
      "F000008;Facture;Entretien;Dupr\xE9 SARL;31/03/2026;Versement;Virement;99,90;;\r\n"
      "A000001;Avoir;;Martin Paul;15/03/2026;Avoir;;107,64;F000007;\r\n"
      "A000002;Avoir;;Dupr\xE9 SARL;01/03/2026;Avoir;;100;aucune;\r\n"
      "A000003;Avoir;;Client Vide;31/03/2026;Avoir;;12;aucune;\r\n"
      "A000004;Avoir;;;20/03/2026;Avoir;;0;aucune;\r\n"
      "A000005;Avoir;;Dupr\xE9 SARL;25/03/2026;Avoir;;10,5;aucune;\r\n";
  EXPECT_EQ(bytes(path()), expected);
  // With nothing skipped the closing message is the success sentence alone.
  EXPECT_EQ(PaymentExport::closingMessage(result),
            QStringLiteral("L'extraction a été effectuée avec succés."));
}

TEST_F(PaymentExportTest, EachChoiceKeepsItsOwnLines) {
  marchFixture();
  struct Case {
    const char* name;
    Choices choices;
    QStringList kept;  // number, kind of payment and date of each line
  };
  // Builds Choices from the period and the five section ticks, in the order the arguments are
  // listed.
  auto choose = [](QDate debut, QDate fin, bool bdc, bool factures, bool avoirs, bool acomptes,
                   bool versements) {
    Choices c;
    c.debut = debut;
    c.fin = fin;
    c.bonsDeCommande = bdc;
    c.factures = factures;
    c.avoirs = avoirs;
    c.acomptes = acomptes;
    c.versements = versements;
    return c;
  };
  const QDate first(2026, 3, 1), last(2026, 3, 31);
  // Orders only carry deposits, so ticking payments alone gives nothing for them; credit notes
  // appear whichever of deposits or payments is ticked; a one-day period keeps that day's lines,
  // so both bounds are inclusive.
  const Case cases[] = {
      {"orders without deposits give nothing", choose(first, last, true, false, false, false, true), {}},
      {"orders and invoices, deposits only",
       choose(first, last, true, true, false, true, false),
       {"B000003 Acompte 01/03/2026", "B000003 Acompte 31/03/2026", "B000004 Acompte 10/03/2026",
        "F000007 Acompte 12/03/2026"}},
      {"invoices, payments only",
       choose(first, last, false, true, false, false, true),
       {"F000007 Versement 01/03/2026", "F000007 Versement 20/03/2026", "F000008 Versement 31/03/2026"}},
      {"credit notes only, with deposits ticked",
       choose(first, last, false, false, true, true, false),
       {"A000001 Avoir 15/03/2026", "A000002 Avoir 01/03/2026", "A000003 Avoir 31/03/2026",
        "A000004 Avoir 20/03/2026", "A000005 Avoir 25/03/2026"}},
      {"one day, the period's last: both bounds count",
       choose(last, last, true, true, true, true, true),
       {"B000003 Acompte 31/03/2026", "F000008 Versement 31/03/2026", "A000003 Avoir 31/03/2026"}},
      {"a period with nothing in it: the header alone",
       choose(QDate(2025, 1, 1), QDate(2025, 12, 31), true, true, true, true, true),
       {}},
  };
  // Every case writes to the same path, replacing the previous case's file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaymentExport::Result result = exportTo(c.choices, path());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    const QStringList kept = numbersSortsAndDates(path());
    EXPECT_EQ(kept, c.kept);
    // result.lines counts the data lines only, never the header.
    EXPECT_EQ(result.lines, kept.size());
  }
}

TEST_F(PaymentExportTest, ADateWithADay0IsInAPeriodFromTheFirstOfItsMonthAndShownAsStored) {
  ExportRows rows(*db);
  const int travaux = rows.category(QStringLiteral("Travaux"));
  const int b1 = rows.document(kBdc, 1, QStringLiteral("Martin Paul"), QStringLiteral("2009-04-10"), travaux);
  // A stored date with day 0 ("2009-05-00") counts as the first of its month for the period and is
  // written back as "00/05/2009".
  rows.deposit(b1, QStringLiteral("2009-05-00"), QStringLiteral("Chèque"), QStringLiteral("50,00"));
  const int f1 =
      rows.document(kFacture, 1, QStringLiteral("Martin Paul"), QStringLiteral("2009-04-10"), travaux);
  rows.deposit(f1, QStringLiteral("2009-05-00"), QStringLiteral("Virement"), QStringLiteral("30,00"));
  rows.payment(f1, QStringLiteral("2009-05-00"), QStringLiteral("Chèque"), QStringLiteral("100,00"));
  rows.payment(f1, QStringLiteral("2009-05-01"), QStringLiteral("Espèces"), QStringLiteral("20,00"));
  rows.payment(f1, QStringLiteral("2009-06-00"), QStringLiteral("Chèque"), QStringLiteral("5,00"));
  // "2009-00-00" counts as 1 January 2009 and is shown as 00/00/2009.
  rows.payment(f1, QStringLiteral("2009-00-00"), QStringLiteral("Chèque"), QStringLiteral("1,00"));
  rows.document(kAvoir, 1, QStringLiteral("Martin Paul"), QStringLiteral("2009-05-00"), 0,
                QStringLiteral("X;Y;1;10;0;0|"));
  // "0000-00-00" falls in none of the periods below.
  rows.document(kAvoir, 2, QStringLiteral("Martin Paul"), QStringLiteral("0000-00-00"), 0,
                QStringLiteral("X;Y;1;10;0;0|"));

  // In May both day-0 rows of invoice 1 sort before its 01/05 payment; from 2 May the May day-0
  // rows drop out while 2009-06-00, read as 1 June, stays.
  const struct {
    const char* name;
    QDate debut;
    QDate fin;
    QStringList kept;  // number, kind of payment and date of each line
  } cases[] = {
      {"May",
       QDate(2009, 5, 1),
       QDate(2009, 5, 31),
       {"B000001 Acompte 00/05/2009", "F000001 Acompte 00/05/2009", "F000001 Versement 00/05/2009",
        "F000001 Versement 01/05/2009", "A000001 Avoir 00/05/2009"}},
      {"the first of May alone",
       QDate(2009, 5, 1),
       QDate(2009, 5, 1),
       {"B000001 Acompte 00/05/2009", "F000001 Acompte 00/05/2009", "F000001 Versement 00/05/2009",
        "F000001 Versement 01/05/2009", "A000001 Avoir 00/05/2009"}},
      {"from the second of May", QDate(2009, 5, 2), QDate(2009, 6, 30), {"F000001 Versement 00/06/2009"}},
      {"April", QDate(2009, 4, 1), QDate(2009, 4, 30), {}},
      {"the first of January", QDate(2009, 1, 1), QDate(2009, 1, 1), {"F000001 Versement 00/00/2009"}},
      {"December 2008", QDate(2008, 12, 1), QDate(2008, 12, 31), {}},
  };
  // Only the period is set; the sections keep their defaults.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Choices choices;
    choices.debut = c.debut;
    choices.fin = c.fin;
    const PaymentExport::Result result = exportTo(choices, path());
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(numbersSortsAndDates(path()), c.kept);
  }
}

TEST_F(PaymentExportTest, CreditNoteAmountIsTheLinesTotalWithoutCarriage) {
  // The third to sixth fields of each "|"-separated line act as quantity, unit price, VAT rate and
  // discount percent, as the worked cases bear out: 1 × 100 less 10 % is 90, plus 19,6 % gives
  // 107,64.
  const struct {
    const char* contenu;
    double amount;
  } cases[] = {
      {"R;Remise;1;100;19,6;10|", 107.64},          // 100 - 10 + 17,64
      {"A;B;3;0,335;0;10|", 3 * 0.335 - 3 * 0.03},  // the unit discount rounded to two decimals
      {"A;B;2;10;20;0||C;D;1;5;0;0|", 29},          // empty pieces are skipped
      {"A;B;x;10;20;0|C;D;1;5;0;0|", 5},            // an unreadable quantity counts as 0
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contenu);
    // The tolerance absorbs binary rounding: 3 × 0,335 − 3 × 0,03 = 0,915 has no exact double.
    EXPECT_NEAR(PaymentExport::calcul_total(QString::fromUtf8(c.contenu)), c.amount, 1e-9);
  }
}

TEST_F(PaymentExportTest, ValuesThatWouldMoveAFieldOrRunAsAFormulaAreProtected) {
  // A value holding ";", a quote, CR or LF is quoted with its quotes doubled; one starting with =,
  // +, -, @, tab or CR gets a leading apostrophe; when both apply the apostrophe sits inside the
  // quotes.
  const struct {
    const char* value;
    bool amount;
    const char* written;
  } cases[] = {
      {"Dupré SARL", false, "Dupré SARL"},
      {"Travaux; neufs", false, "\"Travaux; neufs\""},
      {"Le \"Petit\" Bistrot", false, "\"Le \"\"Petit\"\" Bistrot\""},
      {"deux\r\nlignes", false, "\"deux\r\nlignes\""},
      {"=HYPERLINK(\"x\")", false, "\"'=HYPERLINK(\"\"x\"\")\""},
      {"=1+1", false, "'=1+1"},
      {"+33 6 12", false, "'+33 6 12"},
      {"-", false, "'-"},
      {"@SOMME", false, "'@SOMME"},
      {"\t=1+1", false, "'\t=1+1"},
      {"\r=1+1", false, "\"'\r=1+1\""},
      {"-12,50", true, "-12,50"},  // a negative amount stays a number
      {"=1+1", true, "'=1+1"},     // an amount that is no number is text like any other
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // Nine "x" fields stand for a full line; the tested value goes in the client field (3) or the
    // amount field (7).
    QStringList fields(9, QStringLiteral("x"));
    fields[c.amount ? 7 : 3] = QString::fromUtf8(c.value);
    const QString line = PaymentExport::line(fields);
    const QStringList read = fieldsOf(line);
    // Reading back nine fields shows the quoting kept the value in a single field.
    ASSERT_EQ(read.size(), 9);
    EXPECT_EQ(line.section(u';', 0, 2), QStringLiteral("x;x;x"));
    if (c.amount) {
      // The amount is followed by field 8 and the closing ";", hence the ";x;" suffix.
      EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.written) + QStringLiteral(";x;")));
    } else {
      EXPECT_TRUE(line.startsWith(QStringLiteral("x;x;x;") + QString::fromUtf8(c.written) + u';'));
    }
  }
}

TEST_F(PaymentExportTest, ClientNamesWithSemicolonsOrFormulasKeepTheLineFieldCount) {
  ExportRows rows(*db);
  // The category and the payment mode hold ";" and are written quoted, while the client's ";" ends
  // the name.
  const int travaux = rows.category(QStringLiteral("Travaux; neufs"));
  const int f1 =
      rows.document(kFacture, 1, QStringLiteral("Dupont; Fils"), QStringLiteral("2026-03-02"), travaux);
  rows.payment(f1, QStringLiteral("2026-03-02"), QStringLiteral("Chèque; banque"), QStringLiteral("10,00"));
  // Cut at its ";", this client name still holds a quote and starts with "=", so it is written
  // both prefixed and quoted.
  const int f2 = rows.document(kFacture, 2, QStringLiteral("=HYPERLINK(\"http://x\";\"y\")"),
                               QStringLiteral("2026-03-03"), travaux);
  rows.deposit(f2, QStringLiteral("2026-03-03"), QStringLiteral("Virement"), QStringLiteral("20,00"));
  // A negative unit price gives the amount -5, which gets no apostrophe, while the "@" client
  // does.
  rows.document(kAvoir, 1, QStringLiteral("@Client \"Le Bon\""), QStringLiteral("2026-03-04"), 0,
                QStringLiteral("X;Y;1;-5;0;0|"));

  ASSERT_TRUE(exportTo(march(), path()).ok());
  const QStringList lines = dataLines(path());
  // One payment, one deposit and one credit note.
  ASSERT_EQ(lines.size(), 3);
  // The snapshot ends the client name at its first ";", as everywhere else the name is shown.
  EXPECT_EQ(lines[0], QStringLiteral("F000001;Facture;\"Travaux; neufs\";Dupont;02/03/2026;Versement;"
                                     "\"Chèque; banque\";10,00;;"));
  const QList<QStringList> expected = {
      {"F000001", "Facture", "Travaux; neufs", "Dupont", "02/03/2026", "Versement", "Chèque; banque", "10,00",
       ""},
      {"F000002", "Facture", "Travaux; neufs", "'=HYPERLINK(\"http://x\"", "03/03/2026", "Acompte",
       "Virement", "20,00", ""},
      {"A000001", "Avoir", "", "'@Client \"Le Bon\"", "04/03/2026", "Avoir", "", "-5", "aucune"},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i].toStdString());
    EXPECT_EQ(fieldsOf(lines[i]), expected[i]);
  }
}

TEST_F(PaymentExportTest, ALineWithACharacterTheFileCannotHoldIsLeftOutAndCounted) {
  ExportRows rows(*db);
  const int travaux = rows.category(QStringLiteral("Travaux"));
  const int f1 =
      rows.document(kFacture, 1, QStringLiteral("Łukasz Nowak"), QStringLiteral("2026-03-02"), travaux);
  rows.payment(f1, QStringLiteral("2026-03-02"), QStringLiteral("Chèque"), QStringLiteral("10,00"));
  rows.payment(f1, QStringLiteral("2026-03-03"), QStringLiteral("Chèque"), QStringLiteral("11,00"));
  const int f2 =
      rows.document(kFacture, 2, QStringLiteral("Œuvres & Cie"), QStringLiteral("2026-03-02"), travaux);
  rows.payment(f2, QStringLiteral("2026-03-04"), QStringLiteral("Chèque"), QStringLiteral("12,00"));
  rows.document(kAvoir, 1, QStringLiteral("Łukasz Nowak"), QStringLiteral("2026-03-05"));

  const PaymentExport::Result result = exportTo(march(), path());
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.lines, 1);
  // skipped keeps one number per left-out line, duplicates included; the message counts them (3)
  // but lists each number once.
  EXPECT_EQ(result.skipped, (QStringList{"F000001", "F000001", "A000001"}));
  EXPECT_EQ(dataLines(path()),
            QStringList{
                QStringLiteral("F000002;Facture;Travaux;Œuvres & Cie;04/03/2026;Versement;Chèque;12,00;;")});
  EXPECT_EQ(
      PaymentExport::closingMessage(result),
      QStringLiteral("L'extraction a été effectuée avec succés.\n\n3 lignes n'ont pas été écrites : elles "
                     "contiennent un caractère que le fichier ne peut pas représenter (F000001, A000001)."));
  // closingMessage needs only skipped; with one number it uses the singular wording.
  PaymentExport::Result one;
  one.skipped = QStringList{QStringLiteral("A000001")};
  EXPECT_EQ(PaymentExport::closingMessage(one),
            QStringLiteral(
                "L'extraction a été effectuée avec succés.\n\n1 ligne n'a pas été écrite : elle contient "
                "un caractère que le fichier ne peut pas représenter (A000001)."));
}

TEST_F(PaymentExportTest, TheFileIsReplacedAndReadableByItsOwnerOnly) {
  QFile old(path());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older and longer export that must disappear\r\n");
  old.close();
  // The older file is longer than a header-only export and readable by group and others.
  ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther));
  const QString fresh = path("nouveau.csv");
  // Once over the existing file, once at a new name.
  for (const QString& file : {path(), fresh}) {
    SCOPED_TRACE(file.toStdString());
    ASSERT_TRUE(exportTo(march(), file).ok());
    // This database has no rows, so the file must hold exactly the header and CR LF: none of the
    // older, longer text remains after it.
    EXPECT_EQ(bytes(file), *Windows1252::encode(PaymentExport::header() + QStringLiteral("\r\n")));
    // Through this mask the export must leave exactly read and write for the owner, and no group
    // or other bit.
    const QFileDevice::Permissions ownerGroupOther(0x7077);
    EXPECT_EQ(QFile::permissions(file) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

TEST_F(PaymentExportTest, AFileThatCannotBeWrittenIsReportedWithItsReason) {
  QFile plain(path("fichier.txt"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // A path under a missing directory, one under a regular file, and the directory itself all fail
  // to open for writing.
  for (const QString& file : {path("absent/export.csv"), path("fichier.txt/export.csv"), dir.path()}) {
    SCOPED_TRACE(file.toStdString());
    const PaymentExport::Result result = exportTo(march(), file);
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error.startsWith(
        QStringLiteral("L'extraction n'a pas été effectuée : le fichier « %1 » ne peut pas être écrit.\n\n")
            .arg(file)))
        << result.error.toStdString();
    EXPECT_GT(result.error.size(), result.error.indexOf(QStringLiteral("\n\n")) + 2);  // the system's reason
  }
  // A failed run creates no directory along the way.
  EXPECT_FALSE(QFile::exists(path("absent/export.csv")));
}

TEST_F(PaymentExportTest, ARefusedStatementWritesNothingAndKeepsTheFileThere) {
  ExportRows rows(*db);
  const int travaux = rows.category(QStringLiteral("Travaux"));
  rows.payment(rows.document(kFacture, 1, QStringLiteral("Dupont"), QStringLiteral("2026-03-02"), travaux),
               QStringLiteral("2026-03-02"), QStringLiteral("Chèque"), QStringLiteral("10,00"));
  QFile old(path());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("previous export\r\n");
  old.close();

  // Renaming the table makes the statement reading invoice deposits and payments fail.
  db->exec(QStringLiteral("RENAME TABLE versement TO versement_hors_service"));
  const PaymentExport::Result result = exportTo(march(), path());
  // Restored before any assertion, since a failing ASSERT leaves the test at once.
  db->exec(QStringLiteral("RENAME TABLE versement_hors_service TO versement"));

  ASSERT_FALSE(result.ok());
  // unread names what could not be read, and error carries the database's message, which names the
  // table.
  EXPECT_EQ(result.unread, QStringLiteral("Les acomptes et versements des factures n'ont pas pu être lus"));
  EXPECT_TRUE(result.error.contains(QStringLiteral("versement"))) << result.error.toStdString();
  EXPECT_TRUE(result.error.endsWith(QStringLiteral("\n\nL'extraction n'a pas été effectuée.")))
      << result.error.toStdString();
  // Nothing is written when reading fails, so the earlier file keeps its bytes.
  EXPECT_EQ(bytes(path()), QByteArray("previous export\r\n"));
}

TEST_F(PaymentExportTest, ARunWhoseConnectionIsKilledPartwayWritesNothingAndSaysWhatWasCutShort) {
  ExportRows rows(*db);
  // The invoice has no category and no payments, so only the credit notes can give lines.
  const int invoice = rows.document(kFacture, 1, QStringLiteral("Martin Paul"), QStringLiteral("2026-03-02"));
  // Thousands of credit notes linked to the invoice, whose number is read note by note.
  rows.creditNotes(5000, QStringLiteral("2026-03-15"), invoice);
  QFile old(path());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("previous export\r\n");
  old.close();

  // Another workstation ends the export's connection while it reads the linked invoices: the
  // next one is read on a connection opened again, and the credit notes not read yet are lost.
  KillWhileRunning other(QStringLiteral("SELECT numero_facture FROM facture WHERE id_facture"));
  const PaymentExport::Result result = exportTo(march(), path());
  QString why;
  // Fails with the reason if the kill never happened, since the run would then show nothing about
  // an interruption.
  ASSERT_TRUE(other.killed(&why)) << why.toStdString();

  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.unread, QStringLiteral("Les avoirs n'ont pas pu être lus"));
  EXPECT_TRUE(result.error.startsWith(QStringLiteral("La lecture des lignes a été interrompue avant leur fin.")))
      << result.error.toStdString();
  EXPECT_TRUE(result.error.endsWith(QStringLiteral("\n\nL'extraction n'a pas été effectuée.")))
      << result.error.toStdString();
  EXPECT_EQ(bytes(path()), QByteArray("previous export\r\n"));
  // Only export.csv is in the directory, hidden files included: no partial or temporary file is
  // left behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.csv")});

  // Run again, whole, it writes every credit note.
  const PaymentExport::Result again = exportTo(march(), path());
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  // With the connection left alone, each of the 5000 credit notes gives one line.
  EXPECT_EQ(again.lines, 5000);
}
