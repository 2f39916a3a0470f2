/*
 * Checks LineEntry, which turns an entry strip's typed texts into a row of cells or a refusal. It
 * also covers how stored lines are taken back into the strip or shown as kept, the single message
 * naming the kept lines, and the amountOnTheWay filter for amount boxes. PurchaseTotal's per-unit
 * and per-order VAT roundings are checked at the end.
 */
#include <gtest/gtest.h>

#include <array>

#include "core/DocumentText.h"
#include "core/MessageStyle.h"
#include "core/LineEntry.h"
#include "core/PurchaseTotal.h"

namespace {

using LineEntry::Refusal;

// Reference and designation are fixed and non-empty, so each case differs only in the amounts it
// passes.
LineEntry::Entry entry(const char* quantity, const char* price, const char* rate, bool ttc = false,
                       const char* discount = "0") {
  LineEntry::Entry e;
  e.reference = QStringLiteral("REF");
  e.designation = QStringLiteral("Vis");
  e.quantity = QString::fromUtf8(quantity);
  e.unitPrice = QString::fromUtf8(price);
  e.rate = QString::fromUtf8(rate);
  e.discount = QString::fromUtf8(discount);
  e.priceIncludesVat = ttc;
  return e;
}

}  // namespace

// The price box holds the unrounded price excluding VAT, and the cells hold the price and the
// amount at the given decimals.
TEST(LineEntry, AcceptedLinesGiveTheirRow) {
  struct Case {
    const char* name;
    LineEntry::Entry entry;
    int decimals;
    const char* priceBox;  // what the price box holds afterwards
    const char* quantity;
    const char* unitPrice;
    const char* amount;
  } cases[] = {
      {"decimal quantity", entry("2,5", "12,5", "20"), 3, "12,5", "2,5", "12,500", "31,250"},
      {"whole quantity written with decimals", entry("2,0", "1", "20"), 3, "1", "2", "1,000", "2,000"},
      {"price including VAT at 20", entry("1", "12", "20", true), 3, "10", "1", "10,000", "10,000"},
      {"price including VAT at 19,6", entry("3", "12", "19,6", true), 3, "10,0334448160535", "3", "10,033",
       "30,100"},
      {"amount from the unrounded price", entry("3", "10", "20", true), 3, "8,33333333333333", "3", "8,333",
       "25,000"},
      {"two decimals", entry("3", "10", "20", true), 2, "8,33333333333333", "3", "8,33", "25,00"},
      {"zero quantity", entry("0", "5", "20"), 3, "5", "0", "5,000", "0,000"},
      {"negative quantity", entry("-1", "12,5", "20"), 3, "12,5", "-1", "12,500", "-12,500"},
      {"free line", entry("4", "0", "20"), 3, "0", "4", "0,000", "0,000"},
      {"discount kept as typed", entry("1", "10", "5,5", false, "150"), 3, "10", "1", "10,000", "10,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last argument asks for the rate to be checked; the third test shows a stored line
    // passing false.
    const LineEntry::Result r = LineEntry::evaluate(c.entry, c.decimals, true);
    ASSERT_EQ(r.refusal, Refusal::None);
    EXPECT_EQ(r.unitPriceText, QString::fromUtf8(c.priceBox));
    EXPECT_EQ(r.cells[LineEntry::kReference], QStringLiteral("REF"));
    EXPECT_EQ(r.cells[LineEntry::kDesignation], QStringLiteral("Vis"));
    EXPECT_EQ(r.cells[LineEntry::kQuantity], QString::fromUtf8(c.quantity));
    EXPECT_EQ(r.cells[LineEntry::kUnitPrice], QString::fromUtf8(c.unitPrice));
    EXPECT_EQ(r.cells[LineEntry::kAmount], QString::fromUtf8(c.amount));
    EXPECT_EQ(r.cells[LineEntry::kDiscount], c.entry.discount);
    EXPECT_EQ(r.cells[LineEntry::kRate], c.entry.rate);
  }
}

// Checks run in a fixed order: any empty field, then quantity, unit price, discount, rate, and
// last a rate that cannot convert a price including VAT.
TEST(LineEntry, RefusalsComeInTheirOrder) {
  struct Case {
    const char* name;
    LineEntry::Entry entry;
    bool checkRate;
    Refusal refusal;
  } cases[] = {
      {"empty discount before a bad quantity", entry("abc", "1", "20", false, ""), true,
       Refusal::MissingField},
      {"quantity before price", entry("abc", "x", "20"), true, Refusal::Quantity},
      {"quantity with a point", entry("2.5", "1", "20"), true, Refusal::Quantity},
      {"price", entry("1", "1,2,3", "20"), true, Refusal::UnitPrice},
      {"discount", entry("1", "1", "20", false, "5%"), true, Refusal::Discount},
      {"no rate chosen", entry("1", "1", ""), true, Refusal::Rate},
      {"stored line keeps any rate", entry("1", "1", ""), false, Refusal::None},
      {"a price including VAT needs a rate", entry("1", "1", "", true), false, Refusal::Rate},
      {"a rate of -100 cannot convert it", entry("1", "12", "-100", true), false, Refusal::RateIncludingVat},
      {"nor one below", entry("1", "12", "-150", true), true, Refusal::RateIncludingVat},
      {"a rate above -100 converts it", entry("1", "12", "-50", true), true, Refusal::None},
      {"a price excluding VAT takes any rate", entry("1", "12", "-100"), true, Refusal::None},
      {"zero rate", entry("1", "1", "0"), true, Refusal::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineEntry::evaluate(c.entry, 3, c.checkRate).refusal, c.refusal) << c.name;
  }
  LineEntry::Entry noReference = entry("1", "1", "20");
  noReference.reference.clear();
  EXPECT_EQ(LineEntry::evaluate(noReference, 3, true).refusal, Refusal::MissingField);

  // A missing field gets an OK-only message; a bad number gets an exclamation.
  EXPECT_EQ(LineEntry::message(Refusal::MissingField).text,
            QStringLiteral("Merci de saisir tous les champs pour ajouter"));
  EXPECT_EQ(LineEntry::message(Refusal::MissingField).style, MsgStyle::OkOnly);
  EXPECT_EQ(LineEntry::message(Refusal::Quantity).style, MsgStyle::Exclamation);
}

TEST(LineEntry, StoredLinesTheStripRefusesAreKeptAsThePrintoutReadsThem) {
  struct Case {
    const char* stored;
    // One text per cell in column order, from reference to rate.
    std::array<const char*, LineEntry::kColumns> cells;  // with three decimals
    const char* price2;                                  // the unit price and the amount with two
    const char* amount2;
  } cases[] = {
      {"R1;Prestation;1;100,000;20", {"R1", "Prestation", "1", "100,000", "100,000", "", "20"}, "100,00", "100,00"},
      {"R1;Prestation;abc;100,000;20;0", {"R1", "Prestation", "abc", "100,000", "0,000", "0", "20"}, "100,00", "0,00"},
      {"R1;Prestation;1;12a;20;0", {"R1", "Prestation", "1", "0,000", "0,000", "0", "20"}, "0,00", "0,00"},
      {";Sans référence;2;5;20;0", {"", "Sans référence", "2", "5,000", "10,000", "0", "20"}, "5,00", "10,00"},
      {"R1;Prestation;2;1.5;20;5%", {"R1", "Prestation", "2", "0,000", "0,000", "5%", "20"}, "0,00", "0,00"},
      // "1.5" is no number for the register and the printout: the editor reads it as they do.
      {"R1;Prestation;1.5;10;20;0", {"R1", "Prestation", "1.5", "10,000", "0,000", "0", "20"}, "10,00", "0,00"},
      // A seventh field would be lost at the next save.
      {"R1;Prestation;2;10;20;0;x", {"R1", "Prestation", "2", "10,000", "20,000", "0", "20"}, "10,00", "20,00"},
  };
  // The row's cells with three decimals, and its unit price and amount with two.
  const auto expectRow = [](const Case& c, const LineEntry::Cells& three, const LineEntry::Cells& two) {
    for (int i = 0; i < LineEntry::kColumns; ++i) EXPECT_EQ(three[i], QString::fromUtf8(c.cells[i])) << i;
    EXPECT_EQ(two[LineEntry::kUnitPrice], QString::fromUtf8(c.price2));
    EXPECT_EQ(two[LineEntry::kAmount], QString::fromUtf8(c.amount2));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const DocumentText::Line line = DocumentText::readLine(QString::fromUtf8(c.stored));
    // enterStored refuses each of these lines, so the editor falls back to keptCells for them.
    EXPECT_NE(LineEntry::enterStored(line, 3).refusal, Refusal::None);
    expectRow(c, LineEntry::keptCells(line, 3), LineEntry::keptCells(line, 2));
  }
  // Lines the strip takes again as they are loaded: the price excluding VAT, any rate kept, the
  // discount's number; each gets the row the strip shows for it.
  const Case entered[] = {
      {"R1;Prestation;1,5;10;20;05", {"R1", "Prestation", "1,5", "10,000", "15,000", "5", "20"}, "10,00", "15,00"},
      {"R1;Prestation;2;10,000;abc;0", {"R1", "Prestation", "2", "10,000", "20,000", "0", "abc"}, "10,00", "20,00"},
      {"R;D;-1;0,0005;0;150", {"R", "D", "-1", "0,001", "-0,001", "150", "0"}, "0,00", "0,00"},
  };
  for (const Case& c : entered) {
    SCOPED_TRACE(c.stored);
    const DocumentText::Line line = DocumentText::readLine(QString::fromUtf8(c.stored));
    const LineEntry::Result three = LineEntry::enterStored(line, 3);
    const LineEntry::Result two = LineEntry::enterStored(line, 2);
    ASSERT_EQ(three.refusal, Refusal::None);
    expectRow(c, three.cells, two.cells);
  }
}

TEST(LineEntry, TheKeptLinesAreNamedInOneMessage) {
  const LineEntry::Message one = LineEntry::keptLinesMessage({{2, QStringLiteral("R1;Prestation;1;100,000;20")}});
  // The message quotes the line's number and its stored text and says it will be saved unchanged.
  EXPECT_EQ(one.text, QStringLiteral("Une ligne de cette pièce ne peut pas être lue : un de ses champs manque ou "
                                     "n'est pas un nombre, ou elle en a plus de six.\n\nLigne 2 : R1;Prestation;1;100,000;20\n\nElle est "
                                     "affichée telle que l'impression la lit : un champ qui n'est pas un nombre y "
                                     "compte pour 0. Elle sera enregistrée sans changement, sauf si vous la "
                                     "supprimez."));
  EXPECT_EQ(one.style, MsgStyle::Exclamation);
  const LineEntry::Message two =
      LineEntry::keptLinesMessage({{1, QStringLiteral("a;b;x;1;20;0")}, {4, QStringLiteral("%1;c")}});
  EXPECT_TRUE(two.text.startsWith(QStringLiteral("Des lignes de cette pièce ne peuvent pas être lues")));
  EXPECT_TRUE(two.text.contains(QStringLiteral("\n\nLigne 1 : a;b;x;1;20;0\nLigne 4 : %1;c\n\nElles sont")));
}

TEST(LineEntry, AmountBoxesLetThroughWhatIsMetOnTheWayToANumber) {
  // Accepted are texts that typing more can still turn into a number: a lone sign or comma, a
  // trailing or leading comma, and blanks around.
  for (const char* text : {"1,", "-", "+", ",", "-,", ",5", "-5", "1,5", "12", " 3 ", "0"}) {
    EXPECT_TRUE(LineEntry::amountOnTheWay(QString::fromUtf8(text))) << text;
  }
  // A point, an exponent, a second sign, a sign after digits, a percent or a second comma can
  // never become one.
  for (const char* text : {"abc", "1,2,3", "--", "1-", "1.5", "1e3", "5 %", "-,-"}) {
    EXPECT_FALSE(LineEntry::amountOnTheWay(QString::fromUtf8(text))) << text;
  }
}

TEST(PurchaseTotal, PerUnitAndOrderRoundings) {
  struct Case {
    const char* name;
    const char* contenu;
    double port;
    double perUnit;
    double order;
  } cases[] = {
      {"3 x 9,99 at 20", "R;D;3;9,99;20;0|", 0, 35.97, 35.964},
      {"without the final bar", "R;D;3;9,99;20;0", 0, 35.97, 35.964},
      {"no lines: the carriage", "", 5, 5, 5},
      {"discount and two rates, carriage 10", "A;B;3;8,333;20;10|C;D;1;100,000;5,5;0|", 10, 142.5, 142.5},
      {"a quantity that is not a number counts 0", "R;D;x;10;20;0|R;D;1;10;20;0|", 0, 12, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(PurchaseTotal::perUnit(QString::fromUtf8(c.contenu), c.port), c.perUnit, 1e-9);
    EXPECT_NEAR(PurchaseTotal::orderRounding(QString::fromUtf8(c.contenu), c.port), c.order, 1e-9);
  }
}
