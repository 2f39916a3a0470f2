#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "EditorFixture.h"
#include "platform/Forms.h"

namespace {

// A stored line that the line entry refuses, and its grid row as the printout reads it: the
// quantity, discount and rate as stored, the unit price and the amount from the numbers read
// (a field that is not a number counts as 0), with three decimals, then with two (credit note).
struct BadLine {
  const char* name;
  const char* stored;
  const char* quantity;
  const char* discount;
  const char* price3;
  const char* amount3;
  const char* price2;
  const char* amount2;
};
const BadLine kBadLines[] = {
    {"a field missing", "R1;Prestation;1;100,000;20", "1", "", "100,000", "100,000", "100,00", "100,00"},
    {"a quantity that is not a number", "R1;Prestation;abc;100,000;20;0", "abc", "0", "100,000", "0,000",
     "100,00", "0,00"},
    {"a price that is not a number", "R1;Prestation;1;12a;20;0", "1", "0", "0,000", "0,000", "0,00", "0,00"},
};

// Each editor with the unit prices its own lines carry.
struct Kind {
  const char* type;
  bool twoDecimals;
};
const Kind kKinds[] = {{"Devis", false}, {"Bon de commande", false}, {"Facture", false}, {"Avoir", true}};

class EditorStoredLinesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    acmeAndTravaux();
    main().show();
  }

  DocumentEditor& open(int id, const QString& type) { return openFromRegister(id, type); }
  // The register's base, discount, VAT and total of a document, without the currency.
  QStringList registerFigures(int id) {
    QStringList figures;
    if (const QTreeWidgetItem* row = registerRow(id)) {
      for (int column : {5, 6, 7, 9}) figures << row->text(column).section(u' ', 0, 0);
    }
    return figures;
  }
  static QStringList editorFigures(const DocumentEditor& e) {
    return {e.bases_ht->text(), e.total_remise->text(), e.mt_tva->text(), e.totaux->text()};
  }
  static void click(QPushButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void save(DocumentEditor& e, const QString& type) {
    if (type == QLatin1String("Facture")) boxes.answer(MsgResult::Yes);  // the invoice asks first
    click(e.btn_enregistrer);
    EXPECT_FALSE(e.isVisible());
  }
  QString contenu(int id) {
    return db->scalar(QStringLiteral("SELECT contenu FROM facture WHERE id_facture = ?"), {id});
  }
  // The one message of the opening, naming each kept line by its number and stored text.
  void expectNamed(size_t shownBefore, const QStringList& named) {
    ASSERT_EQ(boxes.shown.size(), shownBefore + 1);
    const MessageRequest& box = boxes.shown.back();
    EXPECT_EQ(box.title, QStringLiteral("Attention"));
    EXPECT_EQ(box.style, MsgStyle::Exclamation);
    for (const QString& line : named) EXPECT_TRUE(box.text.contains(line + u'\n')) << box.text.toStdString();
  }
};

}  // namespace

TEST_F(EditorStoredLinesTest, AStoredLineTheEditorCannotReadIsShownKeptAndOnlyDeletedByTheUser) {
  int id = 0;
  for (const Kind& kind : kKinds) {
    const QString type = QString::fromUtf8(kind.type);
    const QString price = QString::fromUtf8(kind.twoDecimals ? "10,00" : "10,000");
    const QString first = QStringLiteral("A;Vis;2;%1;20;0").arg(price);
    const QString last = QStringLiteral("C;Écrou;3;%1;5,5;10").arg(price);
    for (const BadLine& bad : kBadLines) {
      SCOPED_TRACE(std::string(kind.type) + ", " + bad.name);
      ++id;
      const QString stored = QString::fromUtf8(bad.stored);
      const QString original = first + u'|' + stored + u'|' + last + u'|';
      document({.id = id,
                .type = kind.type,
                .numero = id,
                .contenu = original.toUtf8().constData(),
                // A credit note stores no carriage and counts none.
                .port = kind.twoDecimals ? "0" : "4,5",
                .idCategorie = 5});

      // Opened: the line keeps its place in the grid, read as the printout reads it, and the
      // totals are the register's.
      const size_t shown = boxes.shown.size();
      boxes.answer(MsgResult::Ok);
      DocumentEditor& e = open(id, type);
      ASSERT_TRUE(e.isVisible());
      expectNamed(shown, {QStringLiteral("Ligne 2 : ") + stored});
      ASSERT_EQ(e.ListDevis->topLevelItemCount(), 3);
      EXPECT_EQ(rowCells(e, 1),
                (QStringList{"R1", "Prestation", bad.quantity, kind.twoDecimals ? bad.price2 : bad.price3,
                             kind.twoDecimals ? bad.amount2 : bad.amount3, bad.discount, "20"}));
      EXPECT_EQ(rowCells(e, 2)[0], QStringLiteral("C"));
      EXPECT_EQ(editorFigures(e), registerFigures(id));

      // Saved without a change: the document's lines are stored as they were.
      save(e, type);
      EXPECT_EQ(contenu(id), original);

      // Opened again, the line selected and deleted, then saved: it is gone, the others stay.
      boxes.answer(MsgResult::Ok);
      DocumentEditor& again = open(id, type);
      ASSERT_TRUE(again.isVisible());
      ASSERT_EQ(again.ListDevis->topLevelItemCount(), 3);
      QTreeWidgetItem* kept = again.ListDevis->topLevelItem(1);
      QTest::mouseClick(again.ListDevis->viewport(), Qt::LeftButton, {},
                        again.ListDevis->visualItemRect(kept).center());
      ASSERT_TRUE(kept->isSelected());
      click(again.btn_supprimer);
      ASSERT_EQ(again.ListDevis->topLevelItemCount(), 2);
      save(again, type);
      EXPECT_EQ(contenu(id), first + u'|' + last + u'|');
    }
  }
}

TEST_F(EditorStoredLinesTest, OneMessageNamesEveryKeptLine) {
  document({.id = 1, .contenu = "A;Vis;1;10,000;20;0|;Sans référence;1;5,000;20;0|B;Clou;x;1,000;20;0|"});
  boxes.answer(MsgResult::Ok);
  DocumentEditor& e = open(1, QStringLiteral("Devis"));
  expectNamed(0, {QStringLiteral("Ligne 2 : ;Sans référence;1;5,000;20;0"),
                  QStringLiteral("Ligne 3 : B;Clou;x;1,000;20;0")});
  EXPECT_EQ(e.ListDevis->topLevelItemCount(), 3);

  // Cancelled; a document whose lines all read well opens without a message.
  boxes.answer(MsgResult::Yes);
  click(e.btn_annuler);
  document({.id = 2, .numero = 2});
  open(2, QStringLiteral("Devis"));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Confirmation"));
}

TEST_F(EditorStoredLinesTest, APlainSaveWritesTheStoredRowBackAndStoresWhatTheWindowShowed) {
  // Stored lines and carriages that no editor writes as they stand: each is written back as it
  // was stored, and the window counts them as the register does.
  struct Stored {
    const char* name;
    const char* contenu;
    const char* port;
    bool named;  // a line the editor cannot read, named at the opening
  } const stored[] = {
      {"more decimals than the editor writes", "R;D;3;10,125;20;0|S;E;1;0,1234;5,5;2,5|", "4,50", false},
      {"a discount and a carriage not in their shortest form", "R;D;2;10,000;20;05|", "04,5", false},
      {"a line of seven fields", "R;D;2;10,000;20;0;suite|S;E;1;5,000;20;0|", "0", true},
      {"a quantity written with a dot", "R;D;1.5;10,000;20;0|", "1", true},
  };
  const QString allColumns = QStringLiteral(
      "SELECT CONCAT_WS('|', id_facture, numero_facture, type_facture, id_client, client, date_creation, "
      "date_echeance, mode_paiement, contenu, port, acompte, commentaires, id_categorie, transforme, est_imprime) "
      "FROM facture WHERE id_facture = ?");
  int id = 0;
  for (const Kind& kind : kKinds) {
    for (const Stored& s : stored) {
      const QString type = QString::fromUtf8(kind.type);
      SCOPED_TRACE(std::string(kind.type) + ", " + s.name);
      ++id;
      document({.id = id, .type = kind.type, .numero = id, .contenu = s.contenu, .port = s.port, .idCategorie = 5});
      // The client's snapshot as a save writes it, so that the whole row can be compared.
      db->exec(QStringLiteral("UPDATE facture SET client = 'ACME;;;;;;;;' WHERE id_facture = ?"), {id});
      const QString before = db->scalar(allColumns, {id});

      if (s.named) boxes.answer(MsgResult::Ok);
      DocumentEditor& e = open(id, type);
      ASSERT_TRUE(e.isVisible());
      const QStringList shown = editorFigures(e);
      save(e, type);

      // A credit note stores no carriage: that alone changes, and its window counted none.
      QString expected = before;
      if (kind.twoDecimals) {
        const QString contenu = QString::fromUtf8(s.contenu) + u'|';
        expected.replace(contenu + QString::fromUtf8(s.port) + u'|', contenu + QStringLiteral("0|"));
      }
      EXPECT_EQ(db->scalar(allColumns, {id}), expected);
      EXPECT_EQ(registerFigures(id), shown);
    }
  }
}
