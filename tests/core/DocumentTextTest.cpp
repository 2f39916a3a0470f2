/*
 * Checks the text forms DocumentText reads and writes: contenu lines each ending in '|' with six
 * ';'-separated fields, lines kept verbatim, comment line breaks stored as "#;R;#", and the client
 * snapshot's name. It also checks how DocumentTotals rounds the discount per unit while VAT uses
 * the unrounded discount.
 */
#include <gtest/gtest.h>

#include "core/DocumentText.h"
#include "core/DocumentTotals.h"
#include "core/NumberText.h"

using namespace DocumentText;

TEST(DocumentText, BuildsAndReadsTheLinesOfADocument) {
  const QString contenu = buildContenu({
      {"AB;12", "Vis; inox", "2", "1,500", "20", "0"},
      {"C|D", "l'étau \\ 10\"", "1,5", "0,250", "5,5", "10"},
  });
  // Within a field ';' becomes ',' and '|' becomes '/', so typed text cannot split a field or a
  // line; backslashes and double quotes pass through.
  EXPECT_EQ(contenu, QStringLiteral("AB,12;Vis, inox;2;1,500;20;0|C/D;l'étau \\ 10\";1,5;0,250;5,5;10|"));
  const std::vector<Line> lines = readContenu(contenu + QStringLiteral("|"));  // "||" adds nothing
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].designation, QStringLiteral("l'étau \\ 10\""));
  EXPECT_DOUBLE_EQ(lines[1].quantity, 1.5);
  // "0,250" reads as 0.25, and rateText keeps the rate as written, "5,5".
  EXPECT_DOUBLE_EQ(lines[1].unitPrice, 0.25);
  EXPECT_DOUBLE_EQ(lines[1].rate, 5.5);
  EXPECT_DOUBLE_EQ(lines[1].discount, 10);
  EXPECT_EQ(lines[1].rateText, QStringLiteral("5,5"));
  EXPECT_TRUE(readContenu(QString()).empty());
}

TEST(DocumentText, IllFormedLinesCountTheirUnreadableFieldsAsZero) {
  // A five-field line (no discount), then a line whose quantity is not a number: nothing of the
  // line before carries over.
  const auto lines = readContenu(QStringLiteral("a;b;2;10,000;20|c;d;x;5,000;20;50|"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].discount, 0);
  EXPECT_DOUBLE_EQ(lines[1].quantity, 0);
  const DocumentTotals t = DocumentTotals::of(lines, 0);
  // Only the first line counts: 2 × 10 = 20 before tax, and 20 % of that gives 4; the second
  // line's unreadable quantity makes it 0.
  EXPECT_DOUBLE_EQ(t.ht, 20);
  EXPECT_DOUBLE_EQ(t.remise, 0);
  EXPECT_DOUBLE_EQ(t.tva, 4);
}

TEST(DocumentText, EachLineKeepsItsStoredTextAndAKeptLineIsWrittenBackUnchanged) {
  const QString stored = QStringLiteral("R1;Prestation;1;100,000;20");
  const std::vector<Line> lines = readContenu(QStringLiteral("A;Vis;2;10,000;20;0|") + stored + QStringLiteral("|"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].stored, QStringLiteral("A;Vis;2;10,000;20;0"));
  EXPECT_EQ(lines[1].stored, stored);
  // The stored line has five fields, so the discount text is empty while its value reads 0.
  EXPECT_EQ(lines[1].discountText, QString());  // the missing field reads empty
  EXPECT_EQ(readLine(stored).unitPrice, 100);

  LineFields kept;
  kept.kept = stored;
  // A LineFields with kept set is written back as its text, without the ';' to ',' replacement the
  // other lines get.
  EXPECT_EQ(buildContenu({{"A;x", "Vis", "2", "10,000", "20", "0"}, kept, {"C", "Écrou", "3", "1,000", "5,5", "10"}}),
            QStringLiteral("A,x;Vis;2;10,000;20;0|R1;Prestation;1;100,000;20|C;Écrou;3;1,000;5,5;10|"));
}

TEST(DocumentText, CommentsAndSnapshots) {
  // "\r\n" and "\n" each become one marker.
  EXPECT_EQ(encodeComments(QStringLiteral("a\r\nb\nc")), QStringLiteral("a#;R;#b#;R;#c"));
  EXPECT_EQ(encodeComments(QString()), QString());
  EXPECT_EQ(decodeComments(QStringLiteral("a#;R;#b")), QStringLiteral("a\nb"));
  // Decoding matches the marker's case by default, so a lowercase marker stays unless
  // Qt::CaseInsensitive is passed.
  EXPECT_EQ(decodeComments(QStringLiteral("a#;r;#b")), QStringLiteral("a#;r;#b"));
  EXPECT_EQ(decodeComments(QStringLiteral("a#;r;#b#;R;#c"), Qt::CaseInsensitive), QStringLiteral("a\nb\nc"));
  // The name is the text before the first ';', or the whole text when there is none.
  EXPECT_EQ(snapshotName(QStringLiteral("ACME;1 rue;75001;Paris;;;;;")), QStringLiteral("ACME"));
  EXPECT_EQ(snapshotName(QStringLiteral("sans point-virgule")), QStringLiteral("sans point-virgule"));
  EXPECT_EQ(snapshotName(QString()), QString());

}

TEST(DocumentTotals, RoundsTheUnitDiscountOnlyAndDisplaysLikeTheRegister) {
  struct Case {
    const char* contenu;
    double port;
    const char* ht;
    const char* remise;
    const char* tva;
    const char* ttc;
  } cases[] = {
      {"R;D;3;3,333;20;10|", 0, "10,00", "0,99", "1,80", "10,81"},
      {"R;D;10;1,006;20;50|", 0, "10,06", "5,00", "1,01", "6,07"},
      {"R;D;2;10,000;0;0|R;D;1;5,000;20;0|", 3.5, "25,00", "0,00", "1,00", "29,50"},
      {"", 7, "0,00", "0,00", "0,00", "7,00"},
  };
  for (const Case& c : cases) {
    const DocumentTotals t = DocumentTotals::of(QString::fromUtf8(c.contenu), c.port);
    SCOPED_TRACE(c.contenu);
    EXPECT_EQ(NumberText::fixed(t.ht, 2), QString::fromUtf8(c.ht));
    EXPECT_EQ(NumberText::fixed(t.remise, 2), QString::fromUtf8(c.remise));
    EXPECT_EQ(NumberText::fixed(t.tva, 2), QString::fromUtf8(c.tva));
    EXPECT_EQ(NumberText::fixed(t.ttc, 2), QString::fromUtf8(c.ttc));
  }
  const DocumentTotals w = DocumentTotals::of(QStringLiteral("R;D;3;3,333;20;10|"), 0);
  EXPECT_DOUBLE_EQ(w.ht, 9.999);
  EXPECT_DOUBLE_EQ(w.remise, 0.99);
  EXPECT_DOUBLE_EQ(w.tva, 1.79982);
  EXPECT_DOUBLE_EQ(w.ttc, 10.80882);
}
