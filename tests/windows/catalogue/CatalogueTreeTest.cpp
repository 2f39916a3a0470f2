/*
 * Tests the catalogue tree's key helpers and its two loading steps against a seeded reference
 * table. Rubrique rows have an empty code, designation and price; reference rows carry a code. The
 * seed pairs rubriques that differ only in letter case, and uses names and codes that hold the '#'
 * separator. rebuild must yield one root with one collapsed node per exact rubrique name, and
 * loadReferences must fill a rubrique with its references on first use only.
 */
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "AppFixture.h"
#include "windows/catalogue/CatalogueTree.h"

namespace {

// Returns the column-0 text of each direct child in tree order, so a whole level can be compared
// in one EXPECT_EQ.
QStringList childTexts(const QTreeWidgetItem* node) {
  QStringList texts;
  for (int i = 0; i < node->childCount(); ++i) texts << node->child(i)->text(0);
  return texts;
}

// Same walk as childTexts, but collects each child's node key through CatalogueTree::keyOf.
QStringList childKeys(const QTreeWidgetItem* node) {
  QStringList keys;
  for (int i = 0; i < node->childCount(); ++i) keys << CatalogueTree::keyOf(node->child(i));
  return keys;
}

class CatalogueTreeTest : public AppTest {
 protected:
  // The tree member was handed Database::shared() at construction, before this runs; the tests
  // reach the database through it only after the shared connection is opened here.
  void SetUp() override {
    AppTest::SetUp();
    db->openShared();
    // "Outils" and "outils" differ only in case, and "A#B" and "X#1" contain the key separator, so
    // exact-name matching and '#' handling can both be checked.
    insert("", "Outils", "", "", "");
    insert("MART", "Outils", "Marteau", "12,500", "20");
    insert("PINCE", "Outils", "Pince", "8,000", "");
    insert("AAA", "Outils", "Clé", "3,000", "");
    insert("", "outils", "", "", "");
    insert("m1", "outils", "Mini marteau", "3,000", "5,5");
    insert("VIS", "Quincaillerie", "Vis", "0,100", "0");
    insert("X#1", "A#B", "Dièse", "1,000", "");
  }
  // The positional insert depends on the column order code, rubrique, designation, price, rate of
  // table reference; prices and rates are stored as comma-decimal text.
  void insert(const char* code, const char* rubrique, const char* designation, const char* puht,
              const char* tva) {
    db->exec(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?)"),
             {code, rubrique, designation, puht, tva});
  }

  // Declared before tree so the widget exists when its address is taken, and is destroyed after
  // the tree.
  QTreeWidget widget;
  CatalogueTree tree{&widget, Database::shared()};
};

}  // namespace

// The kind runs up to the first '#' and the name lies between the first and the last '#'. For
// "RI###" the hashes sit at 2 and 4, giving the name "#". With no trailing hash the rest is the
// name, and with no hash at all the whole key is the kind.
TEST(CatalogueTreeKey, KindAndNameComeFromTheFirstAndLastHash) {
  struct Case {
    const char* key;
    const char* kind;
    const char* name;
  } cases[] = {
      {"P#Ref_internes#", "P", "Ref_internes"},
      {"RI#Outils#", "RI", "Outils"},
      {"RI#A#B#", "RI", "A#B"},
      {"SI#X#1#", "SI", "X#1"},
      {"SI##", "SI", ""},
      {"RI###", "RI", "#"},
      {"RI#sans fin", "RI", "sans fin"},
      {"", "", ""},
      {"P", "P", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const CatalogueTree::NodeKey k = CatalogueTree::parse(QString::fromUtf8(c.key));
    EXPECT_EQ(k.kind, QString::fromUtf8(c.kind));
    EXPECT_EQ(k.name, QString::fromUtf8(c.name));
  }
  // The builders wrap a name without escaping it, so a name holding '#' round-trips only because
  // parse cuts at the last hash: "#" becomes "SI###" and parses back to "#".
  EXPECT_EQ(CatalogueTree::rubriqueKey(QStringLiteral("A#B")), QStringLiteral("RI#A#B#"));
  EXPECT_EQ(CatalogueTree::referenceKey(QStringLiteral("X#1")), QStringLiteral("SI#X#1#"));
  EXPECT_EQ(CatalogueTree::parse(CatalogueTree::referenceKey(QStringLiteral("#"))).name, QStringLiteral("#"));
}

// The expected child order is case-sensitive byte order, with capitals before lower case and
// "Outils" before "Outils ".
TEST_F(CatalogueTreeTest, BuildsTheRootAndOneCollapsedNodePerExactRubriqueName) {
  insert("", "Outils ", "", "", "");  // a trailing blank makes another name
  // A stale item is planted so the single top-level item afterwards proves rebuild clears the
  // widget first.
  widget.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("ancien")}));
  ASSERT_TRUE(tree.rebuild());
  ASSERT_EQ(widget.topLevelItemCount(), 1);
  QTreeWidgetItem* root = widget.topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Références internes"));
  EXPECT_EQ(CatalogueTree::keyOf(root), QStringLiteral("P#Ref_internes#"));
  EXPECT_EQ(CatalogueTree::pictureOf(root), QStringLiteral("P"));
  EXPECT_TRUE(root->font(0).bold());
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(childTexts(root), (QStringList{"A#B", "Outils", "Outils ", "Quincaillerie", "outils"}));
  EXPECT_EQ(childKeys(root),
            (QStringList{"RI#A#B#", "RI#Outils#", "RI#Outils #", "RI#Quincaillerie#", "RI#outils#"}));
  for (int i = 0; i < root->childCount(); ++i) {
    EXPECT_EQ(CatalogueTree::pictureOf(root->child(i)), QStringLiteral("G"));
    // Rubriques start empty; their references come only from loadReferences.
    EXPECT_EQ(root->child(i)->childCount(), 0);
    EXPECT_FALSE(root->child(i)->isExpanded());
  }
}

// References come sorted by designation ("Clé" < "Marteau" < "Pince"), and the rubrique's own row
// with its empty code is not listed.
TEST_F(CatalogueTreeTest, ARubriqueLoadsItsReferencesByDesignationOnce) {
  ASSERT_TRUE(tree.rebuild());
  QTreeWidgetItem* outils = tree.find(QStringLiteral("RI#Outils#"));
  ASSERT_NE(outils, nullptr);
  ASSERT_TRUE(tree.loadReferences(outils));
  EXPECT_EQ(childTexts(outils), (QStringList{"Clé", "Marteau", "Pince"}));
  EXPECT_EQ(childKeys(outils), (QStringList{"SI#AAA#", "SI#MART#", "SI#PINCE#"}));
  EXPECT_EQ(CatalogueTree::pictureOf(outils->child(0)), QStringLiteral("S"));
  EXPECT_TRUE(outils->isExpanded());

  insert("NEUF", "Outils", "Agrafeuse", "1,000", "");
  ASSERT_TRUE(tree.loadReferences(outils));  // already loaded: not read again
  EXPECT_EQ(outils->childCount(), 3);

  // Only the row whose rubrique matches in exact case, m1, belongs to "outils".
  QTreeWidgetItem* other = tree.find(QStringLiteral("RI#outils#"));
  ASSERT_TRUE(tree.loadReferences(other));
  EXPECT_EQ(childKeys(other), (QStringList{"SI#m1#"}));

  QTreeWidgetItem* hash = tree.find(QStringLiteral("RI#A#B#"));
  ASSERT_TRUE(tree.loadReferences(hash));
  EXPECT_EQ(childKeys(hash), (QStringList{"SI#X#1#"}));

  // A rubrique that has only its own row loads with zero children and still reports success.
  insert("", "Vide", "", "", "");
  ASSERT_TRUE(tree.rebuild());
  QTreeWidgetItem* empty = tree.find(QStringLiteral("RI#Vide#"));
  ASSERT_TRUE(tree.loadReferences(empty));
  EXPECT_EQ(empty->childCount(), 0);
  EXPECT_EQ(tree.find(QStringLiteral("RI#Outils#"))->childCount(), 0);  // a rebuild starts over
}
