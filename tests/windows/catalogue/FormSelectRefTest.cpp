#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "../documents/EditorFixture.h"
#include "windows/catalogue/CatalogueTree.h"
#include "windows/catalogue/FormRef.h"
#include "windows/catalogue/FormSelectRef.h"
#include "platform/Twips.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"

namespace {

// The picker's first place, docked beside the quote editor's designed place before that window
// has ever been shown (its frame not known yet): 345 + 8715 + 100 twips from the screen's left,
// 630 from its top.
const QPoint kFirstDocked(Twips::toPixels(345 + 8715 + 100), Twips::toPixels(630));

// Beside the quote editor's window as it stands: its left + its width + 100 twips, its top.
QPoint besideTheQuoteEditor() {
  const QRect editor = form<FormDevis>().frameGeometry();
  return {Twips::toPixels(Twips::fromPixels(editor.x() + editor.width()) + 100), editor.y()};
}

class FormSelectRefTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    reference("", "Outils", "", "", "");
    reference("MART", "Outils", "Marteau", "12,500", "19,6");
    reference("PINCE", "Outils", "Pince", "8,000", "");
    reference("BIG", "Gros oeuvre", "Bétonnière", "1032,5", "20");
    reference("VIS", "Gros oeuvre", "Vis", "0,100", "0");
    reference("CHEV", "Gros oeuvre", "Cheville", "3", "5,5");
  }
  void reference(const char* code, const char* rubrique, const char* designation, const char* puht,
                 const char* tva) {
    db->exec(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?)"),
             {code, rubrique, designation, puht, tva});
  }

  static FormSelectRef& picker() { return form<FormSelectRef>(); }

  static QTreeWidgetItem* node(const QString& key) {
    for (QTreeWidgetItemIterator it(picker().TreeRef); *it; ++it) {
      if (CatalogueTree::keyOf(*it) == key) return *it;
    }
    return nullptr;
  }
  static void click(const QString& key) {
    QTreeWidgetItem* n = node(key);
    ASSERT_NE(n, nullptr) << key.toStdString();
    picker().TreeRef_NodeClick(n);
  }
  // A rubrique's references appear once it has been clicked.
  static void pick(const char* rubrique, const char* code) {
    click(CatalogueTree::rubriqueKey(QString::fromUtf8(rubrique)));
    click(CatalogueTree::referenceKey(QString::fromUtf8(code)));
  }
  static QStringList children(const QString& key) {
    QStringList texts;
    if (QTreeWidgetItem* n = node(key)) {
      for (int i = 0; i < n->childCount(); ++i) texts << n->child(i)->text(0);
    }
    return texts;
  }
  // The five detail labels: code, designation, price excluding VAT, including VAT, rate.
  static QStringList detail() {
    const FormSelectRef& p = picker();
    return {p.lbl_ref_piece->text(), p.lbl_designation->text(), p.lbl_prix_ht->text(), p.lbl_prix_ttc->text(),
            p.lbl_tva->text()};
  }
  static QStringList emptyDetail() { return {"", "", "", "", "n/a"}; }
  // The strip of an editor: reference, designation, quantity, price, discount, rate shown.
  static QStringList strip(const DocumentEditor& e) {
    return {e.reference->text(), e.designation->text(), e.qte->text(),
            e.puht->text(),      e.r->text(),           e.tva->currentText()};
  }
  static QWidget* activeWindow() {
    QCoreApplication::processEvents();
    return QApplication::activeWindow();
  }
};

}  // namespace

TEST_F(FormSelectRefTest, StandsBesideTheQuoteEditorWithTheCatalogueForEitherEditor) {
  struct Case {
    int toolbarButton;
    const char* kind;
    std::function<DocumentEditor&()> editor;
  } cases[] = {
      {2, "bon de commande", [] { return std::ref<DocumentEditor>(form<FormBonDeCommande>()); }},
      {1, "devis", [] { return std::ref<DocumentEditor>(form<FormDevis>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    main().setEnabled(true);
    main().Toolbar1_ButtonClick(c.toolbarButton);
    DocumentEditor& editor = c.editor();
    FormSelectRef& p = picker();
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.isEnabled());
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_EQ(p.type_piece, QString::fromUtf8(c.kind));
    // Docked beside the quote editor's place, whichever editor it serves.
    EXPECT_EQ(p.frameGeometry().topLeft(), kFirstDocked);
    EXPECT_EQ(form<FormDevis>().geometry().topLeft(), QPoint(Twips::toPixels(345), Twips::toPixels(630)));

    EXPECT_EQ(p.windowTitle(), QStringLiteral("Séléction des références"));
    EXPECT_EQ((QStringList{p.Label2->text(), p.Label5->text(), p.Label9->text(), p.Label7->text(),
                           p.Label8->text(), p.btn_ajouter->text(), p.btn_ouvrir->text()}),
              (QStringList{"Réf. Pièce :", "Désignation :", "Prix HT", "Prix TTC", "Taux TVA par défaut :",
                           "&Ajouter cette Ref.", "&Ouvrir la fenêtre d'administration des références"}));
    ASSERT_EQ(p.TreeRef->topLevelItemCount(), 1);
    EXPECT_EQ(p.TreeRef->topLevelItem(0)->text(0), QStringLiteral("Références internes"));
    EXPECT_TRUE(p.TreeRef->topLevelItem(0)->isExpanded());
    EXPECT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Outils"}));
    EXPECT_EQ(p.StatusText->text(), QStringLiteral("Prêt"));
    EXPECT_EQ(detail(), emptyDetail());
    leave(editor);
  }

  // Moved by the user, the picker stays where it is put: opening the next document only brings
  // its tree up to date.
  picker().move(10, 20);
  reference("", "Neuve", "", "", "");
  main().Toolbar1_ButtonClick(2);
  EXPECT_EQ(picker().frameGeometry().topLeft(), QPoint(10, 20));
  EXPECT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Neuve", "Outils"}));
}

TEST_F(FormSelectRefTest, ClickingAReferenceShowsItsDetailWithThePriceIncludingVat) {
  main().Toolbar1_ButtonClick(1);
  struct Case {
    const char* rubrique;
    const char* code;
    QStringList detail;
  } cases[] = {
      {"Outils", "MART", {"MART", "Marteau", "12,500", "14,95", "19,6"}},
      {"Gros oeuvre", "BIG", {"BIG", "Bétonnière", "1032,5", "1 239,00", "20"}},
      // A reference without a rate of its own ("" or "0") is shown at the first configured rate.
      {"Outils", "PINCE", {"PINCE", "Pince", "8,000", "9,60", "20"}},
      {"Gros oeuvre", "VIS", {"VIS", "Vis", "0,100", "0,12", "20"}},
      {"Gros oeuvre", "CHEV", {"CHEV", "Cheville", "3", "3,17", "5,5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    picker().StatusText->setText(QString());
    pick(c.rubrique, c.code);
    EXPECT_EQ(detail(), c.detail);
    EXPECT_EQ(picker().StatusText->text(), QStringLiteral("Prêt"));
  }
  EXPECT_EQ(children(CatalogueTree::rubriqueKey(QStringLiteral("Gros oeuvre"))),
            (QStringList{"Bétonnière", "Cheville", "Vis"}));

  // A real mouse click on a reference node shows it too.
  QTreeWidgetItem* mart = node(CatalogueTree::referenceKey(QStringLiteral("MART")));
  QTest::mouseClick(picker().TreeRef->viewport(), Qt::LeftButton, {},
                    picker().TreeRef->visualItemRect(mart).center());
  EXPECT_EQ(detail().first(), QStringLiteral("MART"));

  // Rebuilding the tree keeps the detail, even of a reference changed meanwhile.
  db->exec(QStringLiteral("UPDATE reference SET puht = '99' WHERE id_ref = 'MART'"));
  picker().RefreshTreeRef();
  EXPECT_EQ(detail(), (QStringList{"MART", "Marteau", "12,500", "14,95", "19,6"}));

  // The root and a rubrique empty it; so does a reference deleted since the tree was built.
  click(CatalogueTree::rubriqueKey(QStringLiteral("Outils")));
  EXPECT_EQ(detail(), emptyDetail());
  pick("Outils", "MART");
  click(CatalogueTree::rootKey());
  EXPECT_EQ(detail(), emptyDetail());
  pick("Outils", "MART");
  db->exec(QStringLiteral("DELETE FROM reference WHERE id_ref = 'MART'"));
  click(CatalogueTree::referenceKey(QStringLiteral("MART")));
  EXPECT_EQ(detail(), emptyDetail());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormSelectRefTest, AddingFillsTheStripOfTheEditorServedWithThePriceExcludingVat) {
  struct Case {
    int toolbarButton;
    std::function<DocumentEditor&()> editor;
    std::function<DocumentEditor&()> other;
  } editors[] = {
      {1, [] { return std::ref<DocumentEditor>(form<FormDevis>()); },
       [] { return std::ref<DocumentEditor>(form<FormBonDeCommande>()); }},
      {2, [] { return std::ref<DocumentEditor>(form<FormBonDeCommande>()); },
       [] { return std::ref<DocumentEditor>(form<FormDevis>()); }},
  };
  enum class How { Button, EnterInTheTree };
  struct Add {
    const char* rubrique;  // nullptr: the detail is emptied by a click on the root
    const char* code;
    How how;
    QStringList strip;
    int rateIndex;
  } adds[] = {
      // The configured rates are 20, 10, 5,5 and 2,1.
      {"Gros oeuvre", "BIG", How::Button, {"BIG", "Bétonnière", "7", "1032,5", "0", "20"}, 0},
      {"Gros oeuvre", "CHEV", How::EnterInTheTree, {"CHEV", "Cheville", "7", "3", "0", "5,5"}, 2},
      // A rate that is not configured leaves the rate list with none selected.
      {"Outils", "MART", How::Button, {"MART", "Marteau", "7", "12,500", "0", ""}, -1},
      {nullptr, nullptr, How::Button, {"", "", "7", "", "0", ""}, -1},
  };
  for (const Case& e : editors) {
    main().setEnabled(true);
    main().Toolbar1_ButtonClick(e.toolbarButton);
    DocumentEditor& editor = e.editor();
    SCOPED_TRACE(picker().type_piece.toStdString());
    for (const Add& a : adds) {
      SCOPED_TRACE(a.code ? a.code : "empty detail");
      if (a.rubrique) {
        pick(a.rubrique, a.code);
      } else {
        click(CatalogueTree::rootKey());
      }
      editor.ttc->setChecked(true);
      editor.reference->setText(QStringLiteral("avant"));
      editor.qte->setText(QStringLiteral("7"));
      editor.r->setText(QStringLiteral("15"));
      editor.btn_ajouter->setFocus();
      if (a.how == How::Button) {
        picker().btn_ajouter->click();
      } else {
        QTest::keyClick(picker().TreeRef, Qt::Key_Return);
      }
      EXPECT_EQ(strip(editor), a.strip);
      EXPECT_EQ(editor.tva->currentIndex(), a.rateIndex);
      EXPECT_TRUE(editor.ht->isChecked());
      EXPECT_FALSE(editor.ttc->isChecked());
      EXPECT_EQ(editor.focusWidget(), editor.qte);
      EXPECT_EQ(activeWindow(), &editor);
      EXPECT_EQ(editor.ListDevis->topLevelItemCount(), 0);  // the user confirms the line
    }
    // The other editor is not touched.
    EXPECT_TRUE(e.other().reference->text().isEmpty());

    // The strip confirmed: a line at the reference's price excluding VAT and its rate.
    pick("Gros oeuvre", "BIG");
    picker().btn_ajouter->click();
    editor.qte->setText(QStringLiteral("2"));
    editor.btn_ajouter->click();
    ASSERT_EQ(editor.ListDevis->topLevelItemCount(), 1);
    EXPECT_EQ(rowCells(editor, 0),
              (QStringList{"BIG", "Bétonnière", "2", "1032,500", "2065,000", "0", "20"}));
    EXPECT_EQ(editor.totaux->text(), QStringLiteral("2478,00"));
    leave(editor);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormSelectRefTest, ReferencesButtonShowsOrHidesThePickerForTheNextDocumentsToo) {
  Form1& f = main();
  ASSERT_EQ(f.selectref_affiche, 1);
  f.Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  FormSelectRef& p = picker();
  ASSERT_TRUE(p.isVisible());

  quote.btn_references->click();
  EXPECT_EQ(f.selectref_affiche, 0);
  EXPECT_FALSE(p.isVisible());
  EXPECT_TRUE(quote.isEnabled());
  EXPECT_TRUE(quote.isVisible());

  // Hidden, it stays hidden for the next documents, new or stored.
  leave(quote);
  f.Toolbar1_ButtonClick(2);
  FormBonDeCommande& order = form<FormBonDeCommande>();
  EXPECT_FALSE(p.isVisible());
  leave(order);
  client(1, "Mr.", "Martin", "Jean", "");
  document({.id = 7, .type = "Bon de commande"});
  openStored(7);
  EXPECT_TRUE(order.isVisible());
  EXPECT_FALSE(p.isVisible());

  // Shown again from the order editor: docked again, detail emptied, tree rebuilt, serving the
  // order editor.
  pick("Outils", "MART");
  p.move(10, 20);
  reference("", "Neuve", "", "", "");
  order.btn_references->click();
  EXPECT_EQ(f.selectref_affiche, 1);
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(order.isEnabled());
  EXPECT_EQ(p.type_piece, QStringLiteral("bon de commande"));
  EXPECT_EQ(p.frameGeometry().topLeft(), besideTheQuoteEditor());
  EXPECT_EQ(detail(), emptyDetail());
  EXPECT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Neuve", "Outils"}));

  // And the next document, of either kind, opens with it.
  leave(order);
  f.Toolbar1_ButtonClick(1);
  EXPECT_TRUE(p.isVisible());
  EXPECT_EQ(p.type_piece, QStringLiteral("devis"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormSelectRefTest, TheCatalogueEditorOpenedFromThePickerReturnsToItUpToDate) {
  Form1& f = main();
  f.Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  FormSelectRef& p = picker();

  p.btn_ouvrir->click();
  FormRef& catalogue = form<FormRef>();
  EXPECT_TRUE(catalogue.isVisible());
  EXPECT_EQ(catalogue.appelant, QStringLiteral("SelectRef"));
  EXPECT_FALSE(p.isEnabled());
  EXPECT_TRUE(quote.isEnabled());  // the editor stays usable meanwhile
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(activeWindow(), &catalogue);

  catalogue.txt_ajouter_rubrique->setText(QStringLiteral("Neuve"));
  boxes.answer(MsgResult::Yes);
  catalogue.btn_ajouter_rubrique_Click();
  catalogue.btn_fermer->click();

  EXPECT_FALSE(catalogue.isVisible());
  EXPECT_TRUE(catalogue.appelant.isEmpty());
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(p.isEnabled());
  EXPECT_EQ(activeWindow(), &p);
  EXPECT_FALSE(f.isEnabled());  // the document is still open
  EXPECT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Neuve", "Outils"}));
  EXPECT_EQ(p.type_piece, QStringLiteral("devis"));

  // Still serving the same editor.
  pick("Outils", "PINCE");
  p.btn_ajouter->click();
  EXPECT_EQ(quote.reference->text(), QStringLiteral("PINCE"));
}

TEST_F(FormSelectRefTest, ACatalogueThatCannotBeReadIsSaidOnceAndTheTreeKeepsWhatItShowed) {
  main();  // started, connected
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  main().Toolbar1_ButtonClick(1);
  FormDevis& quote = form<FormDevis>();
  if (!picker().isVisible()) press(quote.btn_references);
  ASSERT_TRUE(picker().isVisible());
  const ReadFailure hidden = ReadFailure::hiddenTable(db, "reference");
  const ReadFailure stopped = ReadFailure::serverStopped(db);
  // A click on a node of the tree, as the user does.
  const auto clickNode = [](const QString& key) {
    QTreeWidgetItem* n = node(key);
    ASSERT_NE(n, nullptr) << key.toStdString();
    QTreeWidget* tree = picker().TreeRef;
    tree->scrollToItem(n);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
  };
  const QString outils = CatalogueTree::rubriqueKey(QStringLiteral("Outils"));
  struct Case {
    const char* name;
    const char* action;  // "tree" read again, "rubrique" or "reference" clicked
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"table unreadable, tree read again", "tree", hidden, "Le catalogue n'a pas pu être lu"},
      {"server stopped, tree read again", "tree", stopped, "Le catalogue n'a pas pu être lu"},
      {"table unreadable, rubrique clicked", "rubrique", hidden,
       "Les références de la rubrique « Outils » n'ont pas pu être lues"},
      {"server stopped, rubrique clicked", "rubrique", stopped,
       "Les références de la rubrique « Outils » n'ont pas pu être lues"},
      {"table unreadable, reference clicked", "reference", hidden,
       "La référence « MART » n'a pas pu être lue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString action = QLatin1String(c.action);
    // The picker shown again reads the tree anew.
    press(quote.btn_references);
    press(quote.btn_references);
    ASSERT_TRUE(picker().isVisible());
    ASSERT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Outils"}));
    if (action == QLatin1String("reference")) clickNode(outils);
    ASSERT_TRUE(boxes.shown.empty());
    c.failure.start();
    boxes.answer(MsgResult::Ok);
    if (action == QLatin1String("tree")) {
      press(quote.btn_references);
      press(quote.btn_references);
    }
    if (action == QLatin1String("rubrique")) clickNode(outils);
    if (action == QLatin1String("reference")) clickNode(CatalogueTree::referenceKey(QStringLiteral("MART")));
    c.failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    boxes.shown.clear();
    // The catalogue is not shown empty; a rubrique whose references were not read stays closed,
    // to be read at its next click; a reference not read shows no detail.
    EXPECT_EQ(children(CatalogueTree::rootKey()), (QStringList{"Gros oeuvre", "Outils"}));
    if (action == QLatin1String("rubrique")) {
      EXPECT_TRUE(children(outils).isEmpty());
      EXPECT_FALSE(node(outils)->isExpanded());
      clickNode(outils);
      EXPECT_EQ(children(outils), (QStringList{"Marteau", "Pince"}));
    }
    if (action == QLatin1String("reference")) EXPECT_EQ(detail(), emptyDetail());
  }
}
