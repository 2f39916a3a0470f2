/*
 * Tests PrintLayout::operations, which turns a printed document and its print settings into a flat
 * list of drawing operations, by comparing describe()'s one string per operation with expected
 * strings. Texts read as T(x,y) size colour, optionally bold, and the quoted text; lines read as
 * L(x1,y1)-(x2,y2) and the logo as P(x,y) and its path, with BEGIN, NEWPAGE and END around the
 * pages, in twips. The constants rebuild page 1 of the shared test invoice piece by piece: header,
 * two rows, the last-page block, the deposit and balance boxes and the footer. Other tests check
 * the helpers underneath: halfLength, wrapWords, rows and pageCount.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "PrintTestData.h"
#include "TestDoubles.h"
#include "core/printing/PrintLayout.h"

using namespace PrintTestData;

namespace {

// The header of page 1 of the test invoice, its client with both numbers.
const QStringList kInvoiceHeader = {
    "T(8500,100) 10 blue bold \"Facture n° F000012 - Page 1/1\"",
    "L(200,370)-(11250,370)",
    "P(300,390) /logo.bmp",
    "T(300,1450) 12 navy bold \"Brevix SARL\"",
    "T(300,1700) 10 navy bold \"12 rue des Lilas\"",
    "T(300,1950) 10 navy bold \"69003 LYON\"",
    "T(300,2200) 10 navy bold \"Tél. 04 00 00 00 00\"",
    "T(300,2450) 10 navy bold \"SIRET 123\"",
    "L(5000,900)-(11000,900)",
    "L(11000,900)-(11000,2700)",
    "L(11000,2700)-(6800,2700)",
    "L(6800,2700)-(6800,900)",
    "L(5000,1300)-(11000,1300)",
    "L(5000,900)-(5000,1300)",
    "L(5000,1300)-(5000,1700)",
    "L(5000,1700)-(6800,1700)",
    "T(5550,1000) 10 black bold \"Date, le\"",
    "T(8600,1000) 10 black bold \"Client\"",
    "T(5450,1400) 10 black bold \"05/12/2026\"",
    "T(8500,1400) 10 black bold \"Durand SA\"",
    "T(8100,1650) 10 black bold \"3 place Bellecour\"",
    "T(8400,1900) 10 black bold \"69002 Lyon\"",
    "T(7700,2400) 10 black bold \"RCS: Lyon B 123 456 789\"",
    "T(7700,2150) 10 black bold \"TVA Intra: FR12123456789\"",
    "T(5250,2850) 10 black bold \"FACTURE\"",
    "L(300,2800)-(11000,2800)",
    "L(300,3150)-(11000,3150)",
    "L(300,3500)-(11000,3500)",
    "L(300,3500)-(300,10500)",
    "L(300,10500)-(11000,10500)",
    "L(11000,10500)-(11000,3500)",
    "L(300,3900)-(11000,3900)",
    "T(375,3600) 10 black bold \"REFERENCE\"",
    "L(1675,3500)-(1675,10500)",
    "T(3120,3600) 10 black bold \"DESIGNATION\"",
    "L(5825,3500)-(5825,10500)",
    "T(5900,3600) 10 black bold \"Qté\"",
    "L(6275,3500)-(6275,10500)",
    "T(6715,3600) 10 black bold \"P.U HT\"",
    "L(7700,3500)-(7700,10500)",
    "T(7815,3600) 10 black bold \"MONTANT H.T\"",
    "L(9250,3500)-(9250,10500)",
    "T(9550,3600) 10 black bold \"R(%)\"",
    "L(10150,3500)-(10150,10500)",
    "T(10250,3600) 10 black bold \"TVA(%)\"",
    "T(8100,10600) 10 black bold \"Tous nos tarifs sont en Euros\"",
};

// The two rows of the test document: the first designation wraps, so the second row starts
// 450 twips lower.
const QStringList kRows = {
    "T(375,4100) 10 black \"REF1\"",    "T(1750,4100) 9 black \" Installation du poste de travail\"",
    "T(1750,4300) 9 black \"complet\"", "T(6000,4100) 10 black \"2\"",
    "T(7025,4100) 10 black \"125,50\"", "T(8575,4100) 10 black \"251,00\"",
    "T(9600,4100) 10 black \"10\"",     "T(10375,4100) 10 black \"20,00\"",
    "T(375,4550) 10 black \"REF2\"",    "T(1750,4550) 9 black \" Câble\"",
    "T(5900,4550) 10 black \"1,5\"",    "T(7225,4550) 10 black \"3,00\"",
    "T(8775,4550) 10 black \"4,50\"",   "T(9700,4550) 10 black \"0\"",
    "T(10375,4550) 10 black \"5,50\"",
};

// The last-page block up to the total, for every kind.
QStringList blockHead(bool avoir, bool facture) {
  // The block opens with the comments frame, titled as justifications for an avoir and as comments
  // for every other kind, then the totals table. Its figures trace as a 255,50 base minus 25,10
  // discount, plus 45,43 VAT and 12,50 carriage, giving 288,33.
  QStringList head = {
      avoir ? "T(300,10800) 10 black bold \"Justification(s) de l'avoir\""
            : "T(300,10800) 10 black bold \"Commentaires / Description des prestations\"",
      "L(300,11050)-(11000,11050)",
      "L(300,11050)-(300,12050)",
      "L(300,12050)-(11000,12050)",
      "L(11000,12050)-(11000,11050)",
      "T(375,11125) 8 black \" Livraison le matin - Accès par la cour\"",
      "L(300,12500)-(8200,12500)",
      "L(300,12500)-(300,13300)",
      "L(300,13300)-(8200,13300)",
      "L(8200,13300)-(8200,12500)",
      "L(300,12900)-(8200,12900)",
      "T(1125,14250) 9 black \" Nous vous prions d'agréer, Madame, Monsieur,\"",
      "T(1170,14500) 9 black \"l'expression de nos salutations distinguées.\"",
      "T(575,12600) 10 black bold \"BASES HT\"",
      "L(1875,12500)-(1875,13300)",
      "T(787,13000) 10 black \"255,50\"",
      "T(1960,12600) 10 black bold \"TOTAL REMISE\"",
      "L(3500,12500)-(3500,13300)",
      "T(2437,13000) 10 black \"25,10\"",
      "T(3575,12600) 10 black bold \"MONTANT TVA\"",
      "L(5075,12500)-(5075,13300)",
      "T(4037,13000) 10 black \"45,43\"",
  };
  // An avoir prints neither the carriage caption nor its amount, but it keeps the column rule
  // drawn after them.
  if (!avoir) head << "T(5412,12600) 10 black bold \"Port\"";
  head << "L(6350,12500)-(6350,13300)";
  if (!avoir) head << "T(5462,13000) 10 black \"12,50\"";
  head << "T(6850,12600) 10 black bold \"TOTAUX\"";
  // Only an invoice shows its total in blue bold; the other kinds print it plainly.
  head << (facture ? "T(6950,13000) 10 blue bold \"288,33\"" : "T(6950,13000) 10 black \"288,33\"");
  return head;
}

// Drawn only when the deposit is not zero: the order form with 50 has it, while the quote and the
// avoir with 0 do not.
const QStringList kDepositBox = {
    "L(9100,12500)-(11000,12500)",      "L(9100,12500)-(9100,13300)",
    "L(9100,13300)-(11000,13300)",      "L(11000,13300)-(11000,12500)",
    "L(9100,12900)-(11000,12900)",      "T(9600,12600) 10 black bold \"ACOMPTE\"",
    "T(9800,13000) 10 black \"50,00\"",
};

// The frame of the balance box when it sits directly under the totals at 13500; an invoice's box
// starts at 13900, below the deposit box.
const QStringList kBalanceBoxAt13500 = {
    "L(6250,13500)-(11000,13500)",  "L(6250,13500)-(6250,14300)",  "L(6250,14300)-(11000,14300)",
    "L(11000,14300)-(11000,13500)", "L(6250,13900)-(11000,13900)", "L(9100,13500)-(9100,14300)",
};

// Every page ends with this rule and the footer text; END follows the last page only.
const QStringList kFooter = {"L(200,15500)-(11250,15500)",
                             "T(4620,15550) 8 black \" Merci de votre confiance.\"", "END"};

}  // namespace

TEST(PrintLayoutTest, AnInvoicePrintsItsHeaderRowsBlockAndFooter) {
  PrintedDocument d = document(QStringLiteral("Facture"), QStringLiteral("F000012"));
  d.rcs = QStringLiteral("Lyon B 123 456 789");
  d.tva = QStringLiteral("FR12123456789");
  d.payments = 100;
  // Setting rcs and tva fills both registration lines, which deepens the client box to 2700, and
  // payments of 100 count as money already received.
  const QStringList all = describe(PrintLayout::operations(d, settings()));

  QStringList expected = QStringList{"BEGIN"} + kInvoiceHeader + kRows + blockHead(false, true) + kDepositBox;
  // With a deposit of 50,00 and payments of 100,00, what remains is 288,33 - 50 - 100 = 138,33.
  // The balance box grows a third row for the remainder in the second currency, and the converted
  // total goes in a small box under the totals table.
  expected << "L(6250,13900)-(11000,13900)"
           << "L(6250,13900)-(6250,14700)"
           << "L(6250,14700)-(11000,14700)"
           << "L(11000,14700)-(11000,13900)"
           << "L(6250,14300)-(11000,14300)"
           << "L(9100,13900)-(9100,14700)"
           << "T(6650,14000) 10 black bold \"VERSEMENTS RECUS\""
           << "T(9750,14000) 10 blue bold \"100,00\""
           << "T(11050,14000) 10 black bold \"EUR\""
           << "T(6850,14400) 10 black bold \"RESTE A PAYER\""
           << "T(9750,14400) 10 blue bold \"138,33\""
           << "T(11050,14400) 10 black bold \"EUR\""
           << "L(6250,14700)-(6250,15100)"
           << "L(6250,15100)-(11000,15100)"
           << "L(11000,15100)-(11000,14700)"
           << "L(9100,15100)-(9100,14700)"
           << "T(6850,14800) 10 black \"(Pour information)\""
           << "T(9750,14800) 10 black \"907,39\""
           << "T(11050,14800) 10 black \"FRF\""
           << "L(3500,13300)-(3500,13700)"
           << "L(3500,13700)-(8200,13700)"
           << "L(8200,13700)-(8200,13300)"
           << "L(6350,13700)-(6350,13300)"
           << "T(4200,13400) 10 black \"(Pour information)\""
           << "T(6900,13400) 10 black \"1891,30\""
           << "T(8250,13400) 10 black \"FRF\""
           << "T(8250,13000) 10 black bold \"EUR\"";
  expected += kFooter;
  EXPECT_EQ(all, expected);
}

// The quote and the avoir are printed with a deposit of 0 and get no deposit box; the order form's
// deposit of 50 is taken off its total: 288,33 - 50 = 238,33.
TEST(PrintLayoutTest, EachKindHasItsTitleCaptionAndLastPageBlock) {
  struct Case {
    const char* kind;
    const char* numero;
    const char* acompte;
    QString title;
    QString caption;
    QStringList tail;  // after the total, before the footer
  } cases[] = {
      {"Devis", "D000012", "0", "T(8500,100) 10 blue bold \"Devis n° D000012 - Page 1/1\"",
       "T(5450,2850) 10 black bold \"DEVIS\"",
       kBalanceBoxAt13500 +
           QStringList{"T(6750,13600) 10 black bold \"TOTAL TTC DEVIS\"",
                       "T(9750,13600) 10 blue bold \"288,33\"", "T(11050,13600) 10 black bold \"EUR\"",
                       "T(6850,14000) 10 black \"(Pour information)\"", "T(9700,14000) 10 black \"1891,30\"",
                       "T(11050,14000) 10 black \"FRF\""}},
      {"Bon de commande", "B000012", "50",
       "T(7400,100) 10 blue bold \"Bon de commande n° B000012 - Page 1/1\"",
       "T(4850,2850) 10 black bold \"BON DE COMMANDE\"",
       kDepositBox + kBalanceBoxAt13500 +
           QStringList{"T(6650,13600) 10 black bold \"TOTAL TTC A PAYER\"",
                       "T(9750,13600) 10 blue bold \"238,33\"", "T(11050,13600) 10 black bold \"EUR\"",
                       "T(6850,14000) 10 black \"(Pour information)\"", "T(9700,14000) 10 black \"1563,33\"",
                       "T(11050,14000) 10 black \"FRF\""}},
      {"Avoir", "A000012", "0", "T(8500,100) 10 blue bold \"Avoir n° A000012 - Page 1/1\"",
       "T(5450,2850) 10 black bold \"AVOIR\"",
       kBalanceBoxAt13500 +
           QStringList{"T(6650,13600) 10 black bold \"TOTAL TTC AVOIR\"",
                       "T(9750,13600) 10 blue bold \"288,33\"", "T(11050,13600) 10 black bold \"EUR\"",
                       "T(6850,14000) 10 black \"(Pour information)\"", "T(9700,14000) 10 black \"1891,30\"",
                       "T(11050,14000) 10 black \"FRF\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PrintedDocument d = document(QString::fromUtf8(c.kind), QString::fromUtf8(c.numero));
    d.acompte = QString::fromUtf8(c.acompte);
    const QStringList all = describe(PrintLayout::operations(d, settings()));

    QStringList header = kInvoiceHeader;
    header[0] = c.title;
    // The rest of the header matches the invoice's, apart from the title, the caption and a client
    // box without the two registration lines.
    header.replace(header.indexOf("T(5250,2850) 10 black bold \"FACTURE\""), c.caption);
    // A client without registration or VAT number: the client cell ends at 2200.
    header.removeAll("T(7700,2400) 10 black bold \"RCS: Lyon B 123 456 789\"");
    header.removeAll("T(7700,2150) 10 black bold \"TVA Intra: FR12123456789\"");
    header.replace(header.indexOf("L(11000,900)-(11000,2700)"), "L(11000,900)-(11000,2200)");
    header.replace(header.indexOf("L(11000,2700)-(6800,2700)"), "L(11000,2200)-(6800,2200)");
    header.replace(header.indexOf("L(6800,2700)-(6800,900)"), "L(6800,2200)-(6800,900)");

    const QString kind = QString::fromUtf8(c.kind);
    const QStringList expected = QStringList{"BEGIN"} + header + kRows +
                                 blockHead(kind == QStringLiteral("Avoir"), false) + c.tail + kFooter;
    EXPECT_EQ(all, expected);
  }
}

// The box keeps its full depth down to 2700 when either number is present, and stops at 2200 only
// when both are empty; RCS is emitted before the VAT number even though it sits lower, at 2400
// against 2150.
TEST(PrintLayoutTest, TheClientBoxDeepensForEitherNumber) {
  struct Case {
    const char* rcs;
    const char* tva;
    int bottom;
    QStringList numbers;
  } cases[] = {
      {"", "", 2200, {}},
      {"B 1",
       "FR1",
       2700,
       {"T(8500,2400) 10 black bold \"RCS: B 1\"", "T(8200,2150) 10 black bold \"TVA Intra: FR1\""}},
      // With only one number the box takes its full depth and shows that number in its place.
      {"B 1", "", 2700, {"T(8500,2400) 10 black bold \"RCS: B 1\""}},
      {"", "FR1", 2700, {"T(8200,2150) 10 black bold \"TVA Intra: FR1\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rcs) + "/" + c.tva);
    PrintedDocument d = document(QStringLiteral("Facture"), QStringLiteral("F000001"));
    d.rcs = QString::fromUtf8(c.rcs);
    d.tva = QString::fromUtf8(c.tva);
    const QStringList all = describe(PrintLayout::operations(d, settings()));
    EXPECT_TRUE(all.contains(QStringLiteral("L(11000,900)-(11000,%1)").arg(c.bottom)));
    EXPECT_TRUE(all.contains(QStringLiteral("L(11000,%1)-(6800,%1)").arg(c.bottom)));
    // Checks exactly what follows the client's town line: the numbers that are present, then the
    // caption, with nothing in between.
    const int from = all.indexOf("T(8400,1900) 10 black bold \"69002 Lyon\"") + 1;
    EXPECT_EQ(all.mid(from, c.numbers.size() + 1),
              c.numbers + QStringList{"T(5250,2850) 10 black bold \"FACTURE\""});
  }
}

// This table fixes halfLength for lengths 0 to 11; every centred text below starts at its centre
// minus a fixed step times that value.
TEST(PrintLayoutTest, HeaderTextsAreCentredAndAlignedByTheirLength) {
  struct Case {
    const char* text;
    int half;
  } cases[] = {{"", 0},      {"a", 0},      {"ab", 1},      {"abc", 2},       {"abcd", 2},
               {"abcde", 2}, {"abcdef", 3}, {"abcdefg", 4}, {"abcdefghi", 4}, {"abcdefghijk", 6}};
  for (const Case& c : cases) EXPECT_EQ(PrintLayout::halfLength(QString::fromUtf8(c.text)), c.half) << c.text;

  // Centring on 8900: 5 characters start at 8700, 6 at 8600, 7 at 8500.
  PrintSettings s = settings();
  // Client captions centre on 8900 in steps of 100: "Client" has six characters and a halfLength
  // of 3, so it starts at 8900 - 300 = 8600.
  for (const auto& [label, x] : {std::pair{"Nom 1", 8700}, {"Client", 8600}, {"Clients", 8500}}) {
    s.libelle_client = QString::fromUtf8(label);
    const QStringList all = describe(PrintLayout::operations(document("Devis", "D000001"), s));
    EXPECT_TRUE(all.contains(QStringLiteral("T(%1,1000) 10 black bold \"%2\"").arg(x).arg(s.libelle_client)))
        << label;
  }

  // An empty caption is drawn empty, without its two rules; an empty setting is an empty text.
  s = settings();
  // The caption centres on 5650 the same way, as DEVIS at 5450 and FACTURE at 5250 show, so an
  // empty caption sits at 5650 itself.
  s.encart_devis.clear();
  s.ligneEntete[2].clear();
  // devise_details ends the prices notice, whose start moves 100 to the right when "Euros" becomes
  // the shorter "Yens".
  s.devise_details = QStringLiteral("Yens");
  PrintedDocument d = document("Devis", "D000001");
  const QStringList all = describe(PrintLayout::operations(d, s));
  EXPECT_TRUE(all.contains("T(5650,2850) 10 black bold \"\""));
  EXPECT_FALSE(all.contains("L(300,2800)-(11000,2800)"));
  EXPECT_FALSE(all.contains("L(300,3150)-(11000,3150)"));
  EXPECT_TRUE(all.contains("T(300,1950) 10 navy bold \"\""));
  EXPECT_TRUE(all.contains("T(8200,10600) 10 black bold \"Tous nos tarifs sont en Yens\""));
}

// Each row fills the reference, designation, quantity, unit price, amount, discount and VAT
// columns, and the x of a figure shifts with its length, so a longer text starts further left.
TEST(PrintLayoutTest, RowColumnsFollowTheirTexts) {
  struct Case {
    const char* line;
    QStringList row;
  } cases[] = {
      {"A;Vis;1;12,500;5,5;10|",
       {"T(375,4100) 10 black \"A\"", "T(1750,4100) 9 black \" Vis\"", "T(6000,4100) 10 black \"1\"",
        "T(7125,4100) 10 black \"12,50\"", "T(8675,4100) 10 black \"12,50\"", "T(9600,4100) 10 black \"10\"",
        "T(10375,4100) 10 black \"5,50\""}},
      // The line amount is the unrounded product, formatted; the quantity and discount as stored.
      {"B;Ecrou;12;0,125;20;0|",
       {"T(375,4100) 10 black \"B\"", "T(1750,4100) 9 black \" Ecrou\"", "T(5950,4100) 10 black \"12\"",
        "T(7225,4100) 10 black \"0,13\"", "T(8775,4100) 10 black \"1,50\"", "T(9700,4100) 10 black \"0\"",
        "T(10375,4100) 10 black \"20,00\""}},
      // A field that is not a number prints as stored, and counts as 0 in the figures.
      {"C;Forfait;x;abc;;2,5|",
       {"T(375,4100) 10 black \"C\"", "T(1750,4100) 9 black \" Forfait\"", "T(6000,4100) 10 black \"x\"",
        "T(7225,4100) 10 black \"0,00\"", "T(8775,4100) 10 black \"0,00\"", "T(9500,4100) 10 black \"2,5\"",
        "T(10375,4100) 10 black \"0,00\""}},
      // A line short of fields prints the ones it has.
      {"D;Seul|",
       {"T(375,4100) 10 black \"D\"", "T(1750,4100) 9 black \" Seul\"", "T(6050,4100) 10 black \"\"",
        "T(7225,4100) 10 black \"0,00\"", "T(8775,4100) 10 black \"0,00\"", "T(9800,4100) 10 black \"\"",
        "T(10375,4100) 10 black \"0,00\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PrintedDocument d = document("Facture", "F000001");
    d.contenu = QString::fromUtf8(c.line);
    const QStringList all = describe(PrintLayout::operations(d, settings()));
    // The row's operations are looked up right after the prices notice, which is the last
    // operation of the table header.
    const int from = all.indexOf("T(8100,10600) 10 black bold \"Tous nos tarifs sont en Euros\"") + 1;
    EXPECT_EQ(all.mid(from, c.row.size()), c.row);
  }
}

// wrapWords counts letters only, collapses runs of blanks and starts the first line with one
// blank; the word that opens a new line does not count toward that line's limit.
TEST(PrintLayoutTest, DesignationsWrapAtThirtyLetters) {
  struct Case {
    const char* designation;
    QStringList lines;
  } cases[] = {
      {"", {""}},
      {"  deux   blancs ", {" deux blancs"}},
      // 30 letters, blanks not counted, stay on one line; one word more opens a second line.
      {"abcdefghij abcdefghij abcdefghij", {" abcdefghij abcdefghij abcdefghij"}},
      {"abcdefghij abcdefghij abcdefghij x", {" abcdefghij abcdefghij abcdefghij", "x"}},
      // The word opening a line is not counted in it.
      {"abcdefghij abcdefghij abcdefghij abcdefghijklmnopqrst abcdefghij",
       {" abcdefghij abcdefghij abcdefghij", "abcdefghijklmnopqrst abcdefghij"}},
      // A first word over 30 letters leaves the first line empty.
      {"abcdefghijabcdefghijabcdefghij1", {"", "abcdefghijabcdefghijabcdefghij1"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintLayout::wrapWords(QString::fromUtf8(c.designation), 30), c.lines) << c.designation;

  // Drawn 200 twips apart from the row top; the next row starts 250 under the last of them.
  PrintedDocument d = document("Facture", "F000001");
  // The 31-letter designation leaves its first line empty, so row B's reference drops to 4100 +
  // 200 + 250 = 4550.
  d.contenu = QStringLiteral("A;abcdefghijabcdefghijabcdefghij1;1;1;0;0|B;b;1;1;0;0|");
  const QStringList all = describe(PrintLayout::operations(d, settings()));
  EXPECT_TRUE(all.contains("T(1750,4100) 9 black \"\""));
  EXPECT_TRUE(all.contains("T(1750,4300) 9 black \"abcdefghijabcdefghijabcdefghij1\""));
  EXPECT_TRUE(all.contains("T(375,4550) 10 black \"B\""));
}

// A page of single-line rows holds twenty; the notice prints on every page but the last, the
// footer on every page, and the balance only once, on the last page.
TEST(PrintLayoutTest, PagesHoldTwentyLinesWithTheNoticeOnFullPages) {
  struct Case {
    int lines;
    int pages;
  } cases[] = {{0, 1}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {60, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    PrintedDocument d = document("Facture", "F000001");
    d.contenu = lines(c.lines);
    const std::vector<PrintOperation> ops = PrintLayout::operations(d, settings());
    EXPECT_EQ(pageCount(ops), c.pages);
    const QStringList all = describe(ops);
    EXPECT_EQ(all.filter("LA FACTURE S'ETEND SUR PLUSIEURS PAGES").size(), c.pages - 1);
    EXPECT_EQ(all.filter("Merci de votre confiance.").size(), c.pages);
    EXPECT_EQ(all.filter("RESTE A PAYER").size(), 1);
    // Each page's title carries its own number and the final count, so the count must be known
    // before the first page is drawn.
    for (int p = 1; p <= c.pages; ++p) {
      EXPECT_EQ(all.filter(QStringLiteral("Facture n° F000001 - Page %1/%2\"").arg(p).arg(c.pages)).size(),
                1);
    }
  }
}

TEST(PrintLayoutTest, AFullPageEndsWithTheNoticeAndFooterAndTheNextOpensWithItsHeader) {
  PrintedDocument d = document("Facture", "F000001");
  d.contenu = lines(21);
  const QStringList all = describe(PrintLayout::operations(d, settings()));
  const int newPage = all.indexOf("NEWPAGE");
  ASSERT_GT(newPage, 0);
  // Twenty rows from 4100 to 8850, 250 apart, then the notice and the footer.
  EXPECT_EQ(all[newPage - 11], "T(375,8850) 10 black \"R20\"");
  EXPECT_EQ(all.mid(newPage - 4, 5),
            (QStringList{"T(2875,12500) 13 black bold \"LA FACTURE S'ETEND SUR PLUSIEURS PAGES\"",
                         "T(3900,12750) 10 black \"(les totaux sont affichés à la dernière page)\"",
                         "L(200,15500)-(11250,15500)", "T(4620,15550) 8 black \" Merci de votre confiance.\"",
                         "NEWPAGE"}));
  EXPECT_EQ(all[newPage + 1], "T(8500,100) 10 blue bold \"Facture n° F000001 - Page 2/2\"");
  const int firstRow =
      all.indexOf("T(8100,10600) 10 black bold \"Tous nos tarifs sont en Euros\"", newPage) + 1;
  // Row 21 opens page 2 at the first row position, straight after the repeated table header.
  EXPECT_EQ(all[firstRow], "T(375,4100) 10 black \"R21\"");
  // The totals of every line reach the last page: 21 lines of 10,00 at 20 %.
  EXPECT_TRUE(all.contains("T(787,13000) 10 black \"210,00\""));
  EXPECT_TRUE(all.contains("T(6950,13000) 10 blue bold \"264,50\""));  // with the carriage of 12,50
  EXPECT_EQ(all.back(), "END");
}

// The wording and x position of the notice come from the kind; a kind that is not matched exactly,
// such as a lower-case "facture", gets the avoir wording.
TEST(PrintLayoutTest, EveryKindNamesItselfInTheNotice) {
  struct Case {
    const char* kind;
    const char* notice;
  } cases[] = {
      {"Devis", "T(3025,12500) 13 black bold \"LE DEVIS S'ETEND SUR PLUSIEURS PAGES\""},
      {"Bon de commande", "T(2275,12500) 13 black bold \"LE BON DE COMMANDE S'ETEND SUR PLUSIEURS PAGES\""},
      {"Facture", "T(2875,12500) 13 black bold \"LA FACTURE S'ETEND SUR PLUSIEURS PAGES\""},
      {"Avoir", "T(3100,12500) 13 black bold \"L'AVOIR S'ETEND SUR PLUSIEURS PAGES\""},
      {"facture", "T(3100,12500) 13 black bold \"L'AVOIR S'ETEND SUR PLUSIEURS PAGES\""}};
  for (const Case& c : cases) {
    PrintedDocument d = document(QString::fromUtf8(c.kind), "X000001");
    d.contenu = lines(21);
    EXPECT_EQ(describe(PrintLayout::operations(d, settings())).filter("S'ETEND").join('|'), c.notice)
        << c.kind;
  }
}

TEST(PrintLayoutTest, RowsThatWouldRunPastTheTableGoToTheNextPage) {
  // Each designation takes two lines: a row then needs 450 twips and a page holds 14 of them.
  const QString twoLines = QStringLiteral("abcdefghij abcdefghij abcdefghij suite");
  // A two-line row needs 450 twips: row 13 starts at 4100 + 13 x 450 = 9950, and a row at 10400
  // would end at 10850, past the table's bottom at 10500, so row 14 opens page 2 at 4100.
  const std::vector<PrintLayout::Row> rows =
      PrintLayout::rows(DocumentText::readContenu(lines(20, twoLines)));
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[0].top, 4100);
  EXPECT_EQ(rows[13].page, 1);
  EXPECT_EQ(rows[13].top, 9950);
  EXPECT_EQ(rows[14].page, 2);
  EXPECT_EQ(rows[14].top, 4100);
  EXPECT_EQ(PrintLayout::pageCount(rows), 2);
  // The second line of a designation is 200 below the top of its row: 4100 + 200 = 4300.
  EXPECT_EQ(rows[14].designation[1].y, 4300);

  // Whatever the designations, no row runs past the bottom of the table and every header's
  // page count is the number of pages drawn.
  struct Case {
    int lines;
    QString designation;
    int pages;
  } cases[] = {
      {20, twoLines, 2},
      {40, QString(), 2},
      {28, twoLines, 2},
      {29, twoLines, 3},
      {3, QString(QStringLiteral("mot ")).repeated(160), 2},  // 160 words of 3 letters: 15 lines each
      // 400 words of 3 letters: 37 lines, longer than a whole table.
      {1, QString(QStringLiteral("mot ")).repeated(400), 2},
      {2, QString(QStringLiteral("mot ")).repeated(400), 4}};
  // 160 three-letter words wrap as 10 + 13 x 11 + 7 words, which makes fifteen lines; a
  // designation longer than the table is split across pages, so two such rows need four pages.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    PrintedDocument d = document("Devis", "D000001");
    d.contenu = lines(c.lines, c.designation);
    const std::vector<PrintOperation> ops = PrintLayout::operations(d, settings());
    EXPECT_EQ(pageCount(ops), c.pages);
    const QStringList all = describe(ops);
    EXPECT_EQ(all.filter(QStringLiteral("Page %1/%1\"").arg(c.pages)).size(), 1);
    for (const PrintOperation& o : ops) {
      // Row texts are picked out by position and size: designation lines at x 1750 in size 9, and
      // references at x 375 in size 10 from the first row down, which leaves out the REFERENCE
      // heading at 3600.
      const bool rowText = (o.x == 1750 && o.size == 9) || (o.x == 375 && o.size == 10 && o.y >= 4100);
      if (o.type == PrintOperation::Type::Text && rowText) {
        // Every row text, plus the 250 a line is given, must stay inside the table that ends at
        // 10500.
        EXPECT_LE(o.y + 250, 10500) << o.text.toStdString();
      }
    }
  }
}

TEST(PrintLayoutTest, CommentsAndPolitenessWrapAndDropWhatDoesNotFit) {
  // Distinct words of `letters` characters: w000000001, ...
  auto words = [](int count, int letters) {
    QStringList w;
    for (int i = 0; i < count; ++i) w << QStringLiteral("w%1").arg(i, letters - 1, 10, QChar(u'0'));
    return w;
  };
  // Sixty words of ten letters: four lines of 10, 11, 11 and 11 words; the other 17 are dropped.
  PrintedDocument d = document("Facture", "F000001");
  // Comments wrap at 100 letters: ten ten-letter words on the first line, then eleven a line
  // because the opening word is not counted, so four lines hold 10 + 3 x 11 = 43 words and w[43]
  // onwards is dropped.
  d.comments = words(60, 10).join(u' ');
  PrintSettings s = settings();
  // 50 letters in nine words: 59 characters with the leading blank.
  s.politesse =
      (QStringList(5, QStringLiteral("aaaaaa")) + QStringList(4, QStringLiteral("bbbbb"))).join(u' ');
  QStringList all = describe(PrintLayout::operations(d, s));
  const QStringList comments = all.filter(QRegularExpression("^T\\(375,1(1125|1350|1575|1800)\\) 8 "));
  ASSERT_EQ(comments.size(), 4);
  const QStringList w = words(60, 10);
  EXPECT_EQ(comments[0], "T(375,11125) 8 black \" " + w.mid(0, 10).join(u' ') + "\"");
  EXPECT_EQ(comments[1], "T(375,11350) 8 black \"" + w.mid(10, 11).join(u' ') + "\"");
  EXPECT_EQ(comments[3], "T(375,11800) 8 black \"" + w.mid(32, 11).join(u' ') + "\"");
  EXPECT_TRUE(all.filter(w[43]).isEmpty());
  EXPECT_TRUE(all.contains("T(495,14250) 9 black \" " + s.politesse + "\""));

  // A first word over the threshold leaves the first line empty; an empty text prints one
  // empty line.
  d.comments = QString(101, u'c');
  s.politesse.clear();
  all = describe(PrintLayout::operations(d, s));
  EXPECT_TRUE(all.contains("T(375,11125) 8 black \"\""));
  EXPECT_TRUE(all.contains("T(375,11350) 8 black \"" + d.comments + "\""));
  // An empty politeness prints one empty line at 3150 and nothing at 14500.
  EXPECT_TRUE(all.contains("T(3150,14250) 9 black \"\""));
  EXPECT_TRUE(all.filter("14500) 9").isEmpty());

  // Politeness: at most three lines of 50 letters, at 14250, 14500 and 14750.
  s.politesse = words(40, 5).join(u' ');
  all = describe(PrintLayout::operations(d, s));
  EXPECT_EQ(all.filter(QRegularExpression("^T\\(-?\\d+,14(250|500|750)\\) 9 ")).size(), 3);
  EXPECT_TRUE(all.filter(QRegularExpression(",15000\\) 9 ")).isEmpty());
}

// Only plain blanks split comments into words: the no-break spaces stay inside their words, and
// #;r;# is printed as ordinary text on one line, with nothing at 11350.
TEST(PrintLayoutTest, AStoredCommentPrintsAsItIsStored) {
  // The comments as the print run hands them over: a no-break space keeps its words together and
  // is printed as such; a mark the printout does not read as a line break is printed as stored.
  const QString nbsp(QChar(0x00A0));
  struct Case {
    QString comments;
    QString printed;
  } const cases[] = {
      {QStringLiteral("Prix") + nbsp + QStringLiteral(": 50") + nbsp + QStringLiteral("€ - voir annexe"),
       QStringLiteral(" Prix") + nbsp + QStringLiteral(": 50") + nbsp + QStringLiteral("€ - voir annexe")},
      {QStringLiteral("a#;r;#b"), QStringLiteral(" a#;r;#b")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comments.toStdString());
    PrintedDocument d = document("Facture", "F000001");
    d.comments = c.comments;
    const QStringList all = describe(PrintLayout::operations(d, settings()));
    EXPECT_TRUE(all.contains("T(375,11125) 8 black \"" + c.printed + "\""));
    EXPECT_TRUE(all.filter(QRegularExpression("^T\\(375,11350\\) 8 ")).isEmpty());
  }
}

TEST(PrintLayoutTest, FooterLinesAreCentredAndAtMostThree) {
  // Builds count words made of letters w characters each, joined by single blanks.
  auto words = [](int count, int letters) { return QStringList(count, QString(letters, u'w')).join(u' '); };
  // Footer lines centre on 5725 in steps of 85 and are drawn 250 apart from 15550; "Merci" with
  // its leading blank is 6 characters, halfLength 3, so it starts at 5725 - 255 = 5470.
  struct Case {
    QString text;
    QStringList lines;
  } cases[] = {
      {"", {"T(5725,15550) 8 black \"\""}},
      {"Merci", {"T(5470,15550) 8 black \" Merci\""}},  // 6 characters with the blank: h = 3
      {"un   deux", {"T(5385,15550) 8 black \" un deux\""}},
      // 100 letters stay on one line; the next word opens the second.
      {words(10, 10), {QStringLiteral("T(%1,15550) 8 black \" %2\"").arg(5725 - 85 * 55).arg(words(10, 10))}},
      {words(11, 10),
       {QStringLiteral("T(%1,15550) 8 black \" %2\"").arg(5725 - 85 * 55).arg(words(10, 10)),
        QStringLiteral("T(%1,15800) 8 black \"%2\"").arg(5725 - 85 * 5).arg(words(1, 10))}},
      // A fourth line is not printed.
      {words(40, 10),
       {QStringLiteral("T(%1,15550) 8 black \" %2\"").arg(5725 - 85 * 55).arg(words(10, 10)),
        QStringLiteral("T(%1,15800) 8 black \"%2\"").arg(5725 - 85 * 60).arg(words(11, 10)),
        QStringLiteral("T(%1,16050) 8 black \"%2\"").arg(5725 - 85 * 60).arg(words(11, 10))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    PrintSettings s = settings();
    s.texte_baspage = c.text;
    const QStringList all = describe(PrintLayout::operations(document("Devis", "D000001"), s));
    // Everything after the last footer rule must be the footer lines and then END, so a fourth
    // line would show up as an extra entry.
    const int rule = all.lastIndexOf("L(200,15500)-(11250,15500)");
    EXPECT_EQ(all.mid(rule + 1), c.lines + QStringList{"END"});
  }
  // Centring: 50 characters start at 3600, 51 and 53 at 3515.
  for (const auto& [length, x] : {std::pair{50, 3600}, {51, 3515}, {53, 3515}}) {
    // 50 characters give a halfLength of 25, and 51 and 53 both give 26: 5725 - 85 x 25 = 3600 and
    // 5725 - 85 x 26 = 3515.
    EXPECT_EQ(5725 - 85 * PrintLayout::halfLength(QString(length, u'x')), x) << length;
  }
}

TEST(PrintLayoutTest, AmountsFollowTheStoredCarriageDepositAndRate) {
  // The single line is 1234,500 at 20 %, so the total is 1234,50 x 1,2 = 1481,40; payments of
  // 1493,90 then leave 1481,40 - 1493,90 = -12,50, and a rate of 2 converts 1481,40 into 2962,80.
  struct Case {
    const char* kind;
    const char* port;
    const char* acompte;
    double payments;
    double rate;
    QString label;
    QStringList expected;
  } cases[] = {
      // Bases of 1234,5 centre as seven characters; a remaining amount below zero keeps its sign.
      {"Facture",
       "0",
       "0",
       1493.9,
       1,
       "FRF",
       {"T(737,13000) 10 black \"1234,50\"", "T(9750,14400) 10 blue bold \"-12,50\""}},
      // A carriage or deposit that is not a number counts as 0.
      {"Bon de commande",
       "abc",
       "1,2,3",
       0,
       2,
       "FRF",
       {"T(5512,13000) 10 black \"0,00\"", "T(9850,13000) 10 black \"0,00\"",
        "T(6900,13000) 10 black \"1481,40\"", "T(9700,13600) 10 blue bold \"1481,40\"",
        "T(9700,14000) 10 black \"2962,80\""}},
      // A rate of 0 and an empty second currency print 0,00 and an empty label.
      {"Devis", "0", "0", 0, 0, "", {"T(9850,14000) 10 black \"0,00\"", "T(11050,14000) 10 black \"\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PrintedDocument d = document(QString::fromUtf8(c.kind), "X000001");
    d.contenu = QStringLiteral("A;Bloc;1;1234,500;20;0|");
    d.port = QString::fromUtf8(c.port);
    d.acompte = QString::fromUtf8(c.acompte);
    d.payments = c.payments;
    PrintSettings s = settings();
    s.taux_conversion = c.rate;
    s.autre_devise = c.label;
    const QStringList all = describe(PrintLayout::operations(d, s));
    // Each case checks only the operations it lists, among all those drawn.
    for (const QString& e : c.expected) EXPECT_TRUE(all.contains(e)) << e.toStdString();
  }

  // An empty carriage caption prints empty and the amount not at all; the carriage still counts.
  PrintedDocument d = document("Facture", "F000001");
  PrintSettings s = settings();
  // With the caption cleared, the carriage column shows an empty caption and no amount, yet 12,50
  // still counts in the 288,33 total.
  s.libelle_port.clear();
  const QStringList all = describe(PrintLayout::operations(d, s));
  EXPECT_TRUE(all.contains("T(5612,12600) 10 black bold \"\""));
  EXPECT_FALSE(all.contains("T(5462,13000) 10 black \"12,50\""));
  EXPECT_TRUE(all.contains("T(6950,13000) 10 blue bold \"288,33\""));
}

// A default-constructed document, with no kind, number or lines; the title keeps its fixed words
// around the empty fields.
TEST(PrintLayoutTest, ADocumentWithoutLinesPrintsOnePageWithZeroTotals) {
  PrintedDocument d;
  const std::vector<PrintOperation> ops = PrintLayout::operations(d, settings());
  EXPECT_EQ(pageCount(ops), 1);
  const QStringList all = describe(ops);
  EXPECT_EQ(all[1], "T(8500,100) 10 blue bold \" n°  - Page 1/1\"");
  // Bases centre by their length: 0,00 at 887, 255,50 at 787 and 1234,50 at 737.
  EXPECT_TRUE(all.contains("T(887,13000) 10 black \"0,00\""));
  EXPECT_TRUE(all.contains("T(9850,13600) 10 blue bold \"0,00\""));
  EXPECT_EQ(all.back(), "END");
  // Every text is set in Arial and every line is drawn in black.
  for (const PrintOperation& o : ops) {
    if (o.type == PrintOperation::Type::Text) {
      EXPECT_EQ(o.font, QStringLiteral("Arial"));
    }
    if (o.type == PrintOperation::Type::Line) {
      EXPECT_EQ(o.colour, PrintColour::kBlack);
    }
  }
}

TEST(PrintLayoutTest, ADesignationLongerThanATableGoesOnOnTheNextPage) {
  PrintedDocument d = document("Facture", "F000001");
  // The first row's 400 three-letter words wrap into 37 lines, that is 10 + 35 x 11 + 5 words.
  d.contenu =
      QStringLiteral("A;%1;2;5;20;0|B;Suite;1;1;20;0|").arg(QString(QStringLiteral("mot ")).repeated(400));
  const QStringList all = describe(PrintLayout::operations(d, settings()));
  const int newPage = all.indexOf("NEWPAGE");
  ASSERT_GT(newPage, 0);
  // Page 1: the row's figures and its first 31 designation lines, down to 10100; then the notice.
  EXPECT_TRUE(
      all.mid(0, newPage).contains("T(1750,10100) 9 black \"mot mot mot mot mot mot mot mot mot mot mot\""));
  EXPECT_TRUE(all.mid(0, newPage).contains("T(6000,4100) 10 black \"2\""));
  EXPECT_EQ(all[newPage - 4], "T(2875,12500) 13 black bold \"LA FACTURE S'ETEND SUR PLUSIEURS PAGES\"");
  // Page 2: its header, the other six lines from the table's top, then the next row under them.
  EXPECT_EQ(all[newPage + 1], "T(8500,100) 10 blue bold \"Facture n° F000001 - Page 2/2\"");
  const int header = all.indexOf("T(8100,10600) 10 black bold \"Tous nos tarifs sont en Euros\"", newPage);
  EXPECT_EQ(all[header + 1], "T(1750,4100) 9 black \"mot mot mot mot mot mot mot mot mot mot mot\"");
  // The remaining lines follow 200 apart, the last at 4100 + 5 x 200 = 5100, and row B starts 250
  // below it, at 5350.
  EXPECT_EQ(all[header + 6], "T(1750,5100) 9 black \"mot mot mot mot mot\"");  // 400 = 10 + 35 x 11 + 5
  EXPECT_EQ(all[header + 7], "T(375,5350) 10 black \"B\"");
  EXPECT_EQ(all.filter("NEWPAGE").size(), 1);
}
