/*
 * Drives the catalogue editor FormRef through its toolbar opening, tree clicks and button
 * handlers. Each step is checked against the on-screen fields, the message boxes recorded by the
 * fixture's boxes, and the rows of table reference. The fixture seeds rubriques differing only in
 * case, plus "Quincaillerie", which has no own row. catalogue() snapshots the whole table so every
 * refusal can be shown to write nothing. Table-driven tests open a fresh form for each case and
 * call TearDown then SetUp to restart from the seed, and boxes is primed with the reply to each
 * box before the action that shows it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/catalogue/CatalogueTree.h"
#include "windows/catalogue/FormRef.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/shell/Form1.h"

namespace {

// Title of every refusal box, checked by expectRefused.
const QString kBlocking = QStringLiteral("Erreur bloquante");
const QString kAllFieldsToAdd =
    QStringLiteral("Merci de saisir tous les champs avant d'ajouter une référence.");
const QString kAllFieldsToModify =
    QStringLiteral("Merci de saisir tous les champs avant de modifier une référence.");
// The "\r\n" line break is part of the expected text, so messages must match byte for byte.
const QString kNotANumber = QStringLiteral(
    "Merci de saisir une valeur numérique dans le prix unitaire.\r\n"
    "Si votre chiffre est un nombre à virgule, utilisez la , et non le .");
const QString kCodeInUse =
    QStringLiteral("Cette référence existe déjà dans la base. Merci de choisir une référence différente.");
const QString kRubriqueExists =
    QStringLiteral("Cette rubrique existe déjà dans la base. Merci de choisir un nom de rubrique différent.");
const QString kBadRate = QStringLiteral(
    "Merci de choisir un taux de TVA valide pour convertir le prix TTC en prix HT.\r\n"
    "Le taux doit être une valeur numérique supérieure à -100.");
const QString kVaried = QStringLiteral("Variation appliquée avec succés sur la rubrique.");

// Drops a trigger of the test's own when the test ends, passed or failed: triggers outlive
// the emptying of the tables between tests.
class TemporaryTrigger {
 public:
  // The trigger name and body are spliced straight into the SQL text; only fixed strings from the
  // tests are passed.
  TemporaryTrigger(TestDatabase* db, const QString& name, const QString& body) : db_(db), name_(name) {
    db_->exec(QStringLiteral("CREATE TRIGGER %1 %2").arg(name, body));
  }
  // IF EXISTS keeps the destructor from failing when the trigger is already gone, for example
  // after the tables were reset.
  ~TemporaryTrigger() { db_->exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name_)); }

 private:
  // Not owned; the test's database must outlive this object.
  TestDatabase* db_;
  QString name_;
};

class FormRefTest : public AppTest {
 protected:
  // Six rows. Later tests count on that number, on "Quincaillerie" existing only through VIS, and
  // on "outils" holding only m1 besides its own row.
  void SetUp() override {
    AppTest::SetUp();
    insert("", "Outils", "", "", "");
    insert("MART", "Outils", "Marteau", "12,500", "20");
    insert("PINCE", "Outils", "Pince", "8,000", "");
    insert("", "outils", "", "", "");
    insert("m1", "outils", "Mini marteau", "3,000", "5,5");
    insert("VIS", "Quincaillerie", "Vis", "0,100", "0");
  }
  void insert(const char* code, const char* rubrique, const char* designation, const char* puht,
              const char* tva) {
    db->exec(QStringLiteral("INSERT INTO reference VALUES (?, ?, ?, ?, ?)"),
             {code, rubrique, designation, puht, tva});
  }

  // Opens the catalogue editor from the main window's toolbar button "M&es références".
  FormRef& open() {
    Form1& main = form<Form1>();
    main.show();
    // Action index 10 is taken to be "M&es références"; reordering the toolbar breaks every test
    // in this file.
    main.Toolbar1->actions()[10]->trigger();
    return form<FormRef>();
  }

  // Searches every item currently in the tree and returns the first with that key. References of a
  // rubrique not yet clicked are not in the tree, so they give nullptr.
  static QTreeWidgetItem* node(FormRef& w, const QString& key) {
    for (QTreeWidgetItemIterator it(w.TreeRef); *it; ++it) {
      if (CatalogueTree::keyOf(*it) == key) return *it;
    }
    return nullptr;
  }
  // Clicks a node; a rubrique's references appear once it has been clicked.
  static void click(FormRef& w, const QString& key) {
    QTreeWidgetItem* n = node(w, key);
    ASSERT_NE(n, nullptr) << key.toStdString();
    w.TreeRef_NodeClick(n);
  }
  // Clicks a rubrique, then one of its references.
  static void pick(FormRef& w, const QString& rubrique, const QString& code) {
    // Reference keys are searched across the whole tree, so the code is found once its rubrique
    // has been loaded, whichever rubrique that is.
    click(w, CatalogueTree::rubriqueKey(rubrique));
    click(w, CatalogueTree::referenceKey(code));
  }
  // Gives an empty list when the key is not in the tree.
  static QStringList children(FormRef& w, const QString& key) {
    QStringList texts;
    if (QTreeWidgetItem* n = node(w, key)) {
      for (int i = 0; i < n->childCount(); ++i) texts << n->child(i)->text(0);
    }
    return texts;
  }

  // Every row of the catalogue as "code|rubrique|designation|price|rate", in a fixed order.
  QStringList catalogue() {
    // CAST AS BINARY orders byte-wise and case-sensitively, so rows of "Outils" and "outils" never
    // interleave under a looser collation and two snapshots can be compared as lists.
    Query q = db->exec(
        QStringLiteral("SELECT * FROM reference ORDER BY CAST(rubrique AS BINARY), CAST(id_ref AS BINARY)"));
    QStringList rows;
    while (q.next()) {
      rows << QStringList{q.text("id_ref"), q.text("rubrique"), q.text("designation"), q.text("puht"),
                          q.text("tva")}
                  .join(u'|');
    }
    return rows;
  }
  QString price(const char* code) {
    return db->scalar(QStringLiteral("SELECT puht FROM reference WHERE id_ref = ?"), {code});
  }

  // Checks only the most recent box; the ASSERT stops the check when no box was shown at all.
  void expectLastBox(const QString& text, const QString& title, int style) {
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, text);
    EXPECT_EQ(boxes.shown.back().title, title);
    EXPECT_EQ(boxes.shown.back().style, style);
  }
  void expectRefused(const QString& text) { expectLastBox(text, kBlocking, MsgStyle::Exclamation); }

  // The widgets that stay disabled until a rubrique or reference node is clicked.
  static QList<QWidget*> referenceGroup(FormRef& w) {
    return {w.grp_reference,
            w.lbl_rubrique,
            w.cb_rubrique,
            w.lbl_reference,
            w.lbl_puht,
            w.txt_reference,
            w.txt_puht,
            w.lbl_designation,
            w.txt_designation,
            w.btn_modifier_reference,
            w.btn_ajouter_reference,
            w.btn_supprimer_reference,
            w.ht,
            w.ttc,
            w.lbl_tva,
            w.cb_tva,
            w.lbl_pc};
  }
  // The state after each completed or declined action: all five text boxes empty, ttc checked,
  // code box disabled, no rubrique selected and "20", the first configured rate, shown.
  static void expectReset(FormRef& w) {
    for (QLineEdit* b :
         {w.txt_ajouter_rubrique, w.txt_modifier_rubrique, w.txt_puht, w.txt_designation, w.txt_reference}) {
      EXPECT_TRUE(b->text().isEmpty()) << b->text().toStdString();
    }
    EXPECT_TRUE(w.ttc->isChecked());
    EXPECT_FALSE(w.ht->isChecked());
    EXPECT_FALSE(w.txt_reference->isEnabled());
    EXPECT_EQ(w.cb_rubrique->currentIndex(), -1);
    EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("20"));
  }

  // Types a reference into the fields, as the user does after clicking a rubrique.
  static void type(FormRef& w, const QString& code, const QString& designation, const QString& price) {
    w.txt_reference->setText(code);
    w.txt_designation->setText(designation);
    w.txt_puht->setText(price);
  }
};

}  // namespace

TEST_F(FormRefTest, OpensFromTheToolbarResetAndClosesBackToTheMainWindow) {
  FormRef& w = open();
  Form1& main = form<Form1>();
  EXPECT_TRUE(w.isVisible());
  // The main window stays disabled while the editor is open and is enabled again on closing.
  EXPECT_FALSE(main.isEnabled());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Mes références"));
  // appelant is empty when the editor is opened from the main window.
  EXPECT_TRUE(w.appelant.isEmpty());
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Mes références internes :"));
  EXPECT_EQ(w.grp_reference->title(), QStringLiteral("Mes références :"));
  EXPECT_EQ(w.btn_supprimer_reference->text(), QStringLiteral("S&upprimer la référence sélectionnée"));
  EXPECT_EQ(w.lbl_tva->text(), QStringLiteral("Taux de TVA par défaut de la référence:"));

  ASSERT_EQ(w.TreeRef->topLevelItemCount(), 1);
  QTreeWidgetItem* root = w.TreeRef->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Références internes"));
  EXPECT_TRUE(root->font(0).bold());
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(children(w, QStringLiteral("P#Ref_internes#")),
            (QStringList{"Outils", "Quincaillerie", "outils"}));
  // The rubrique list holds the same exact names as the tree, in the same order.
  EXPECT_EQ(itemTexts(w.cb_rubrique), (QStringList{"Outils", "Quincaillerie", "outils"}));
  // The configured rates in their configured order; "5,5" and "2,1" use the comma decimal.
  EXPECT_EQ(itemTexts(w.cb_tva), (QStringList{"20", "10", "5,5", "2,1"}));
  expectReset(w);
  for (QWidget* c : referenceGroup(w)) EXPECT_FALSE(c->isEnabled()) << c->metaObject()->className();
  EXPECT_TRUE(w.txt_ajouter_rubrique->isEnabled());
  EXPECT_TRUE(w.btn_ok_variation->isEnabled());
  EXPECT_FALSE(w.augmentation->isChecked());
  EXPECT_FALSE(w.diminution->isChecked());

  w.btn_fermer_Click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main.isEnabled());

  // Opened from the main window, the closing brings no reference picker into being.
  open();
  w.close();  // the window system's close acts like "&Fermer"
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main.isEnabled());
  EXPECT_TRUE(w.appelant.isEmpty());
  EXPECT_FALSE(Forms::isLoaded<FormSelectRef>());
}

TEST_F(FormRefTest, ClickingNodesPreparesAnAdditionOrAChange) {
  FormRef& w = open();
  // Set beforehand so the last check can show that no click clears the variation box.
  w.variation_pc->setText(QStringLiteral("5"));

  // A real mouse click on a rubrique loads its references.
  QTreeWidgetItem* outils = node(w, QStringLiteral("RI#Outils#"));
  // A real click through the viewport at the item's centre goes through the tree's signal, which
  // click() skips.
  QTest::mouseClick(w.TreeRef->viewport(), Qt::LeftButton, {}, w.TreeRef->visualItemRect(outils).center());
  EXPECT_EQ(children(w, QStringLiteral("RI#Outils#")), (QStringList{"Marteau", "Pince"}));
  EXPECT_TRUE(outils->isExpanded());
  EXPECT_EQ(w.rubrique_courante, QStringLiteral("Outils"));
  EXPECT_TRUE(w.ref_courante.isEmpty());
  EXPECT_EQ(w.cb_rubrique->currentText(), QStringLiteral("Outils"));
  EXPECT_EQ(w.txt_modifier_rubrique->text(), QStringLiteral("Outils"));
  for (QWidget* c : referenceGroup(w)) EXPECT_TRUE(c->isEnabled());
  EXPECT_TRUE(w.ttc->isChecked());  // the entry mode is left as it was

  click(w, QStringLiteral("SI#MART#"));
  EXPECT_EQ(w.txt_reference->text(), QStringLiteral("MART"));
  EXPECT_EQ(w.txt_designation->text(), QStringLiteral("Marteau"));
  EXPECT_EQ(w.txt_puht->text(), QStringLiteral("12,500"));
  EXPECT_EQ(w.cb_rubrique->currentText(), QStringLiteral("Outils"));
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("20"));
  // Clicking a reference unchecks ttc.
  EXPECT_TRUE(w.ht->isChecked());
  EXPECT_FALSE(w.ttc->isChecked());
  EXPECT_EQ(w.ref_courante, QStringLiteral("MART"));

  // Rates: none of its own (empty or "0") shows the first configured rate; an unknown rate none.
  insert("TAUX7", "Outils", "Scie", "4,000", "7");
  // The row is changed after the tree was loaded; the next click rereads it, so the rate box shows
  // "5,5".
  db->exec(QStringLiteral("UPDATE reference SET tva = '5,5' WHERE id_ref = 'MART'"));
  click(w, QStringLiteral("SI#MART#"));
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("5,5"));
  // PINCE has an empty rate, so the first configured rate, "20", is shown.
  click(w, QStringLiteral("SI#PINCE#"));
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("20"));
  click(w, QStringLiteral("RI#Quincaillerie#"));
  EXPECT_EQ(w.ref_courante, QStringLiteral("PINCE"));  // a rubrique click keeps the reference
  EXPECT_TRUE(w.txt_reference->text().isEmpty());
  click(w, QStringLiteral("SI#VIS#"));
  // VIS stores "0", which is treated like no rate of its own and also shows "20".
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("20"));
  EXPECT_EQ(w.rubrique_courante, QStringLiteral("Quincaillerie"));

  // References added meanwhile appear only after the next rebuild.
  EXPECT_EQ(children(w, QStringLiteral("RI#Outils#")), (QStringList{"Marteau", "Pince"}));
  // RefreshTreeRef rebuilds the tree with rubriques collapsed and empty, so the following click
  // reloads Outils and picks up Scie.
  w.RefreshTreeRef();
  click(w, QStringLiteral("RI#Outils#"));
  EXPECT_EQ(children(w, QStringLiteral("RI#Outils#")), (QStringList{"Marteau", "Pince", "Scie"}));
  click(w, QStringLiteral("SI#TAUX7#"));
  // "7" is not among the configured rates, so the box shows no entry and no text.
  EXPECT_EQ(w.cb_tva->currentIndex(), -1);
  EXPECT_TRUE(w.cb_tva->currentText().isEmpty());

  // A reference deleted meanwhile empties the fields and both current names.
  db->exec(QStringLiteral("DELETE FROM reference WHERE id_ref = 'PINCE'"));
  // The PINCE node is still in the tree even though its row is gone.
  click(w, QStringLiteral("SI#PINCE#"));
  EXPECT_TRUE(w.txt_reference->text().isEmpty());
  EXPECT_TRUE(w.txt_puht->text().isEmpty());
  EXPECT_TRUE(w.ref_courante.isEmpty());
  EXPECT_TRUE(w.rubrique_courante.isEmpty());
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("20"));
  EXPECT_EQ(w.cb_rubrique->currentIndex(), -1);
  // The code box stays enabled, so a new code can be typed.
  EXPECT_TRUE(w.txt_reference->isEnabled());

  // A click on the root disables the group again. No box was shown during the whole test.
  click(w, QStringLiteral("P#Ref_internes#"));
  for (QWidget* c : referenceGroup(w)) EXPECT_FALSE(c->isEnabled());
  EXPECT_EQ(w.variation_pc->text(), QStringLiteral("5"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormRefTest, NamesAndCodesHoldingAHashAreReadWhole) {
  insert("", "A#B", "", "", "");
  insert("X#1", "A#B", "Dièse", "1,000", "10");
  FormRef& w = open();
  // The rubrique node is found by its exact key and its name read whole, '#' included.
  click(w, QStringLiteral("RI#A#B#"));
  EXPECT_EQ(w.rubrique_courante, QStringLiteral("A#B"));
  click(w, QStringLiteral("SI#X#1#"));
  EXPECT_EQ(w.ref_courante, QStringLiteral("X#1"));
  EXPECT_EQ(w.txt_designation->text(), QStringLiteral("Dièse"));
  EXPECT_EQ(w.cb_tva->currentText(), QStringLiteral("10"));
}

// Each case makes exactly one refusal, changes no row, and may leave typed text in the box named
// by keeps.
TEST_F(FormRefTest, RubriqueChecksRefuseAndWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(FormRef&)> act;
    QString message;
    QLineEdit* FormRef::*keeps;  // the box that keeps what was typed, if any
    const char* kept;
  } cases[] = {
      {"add an empty name", [](FormRef& w) { w.btn_ajouter_rubrique_Click(); },
       QStringLiteral("Aucune rubrique à ajouter."), nullptr, ""},
      {"add a name with its own row",
       [](FormRef& w) {
         w.txt_ajouter_rubrique->setText(QStringLiteral("outils"));
         w.btn_ajouter_rubrique_Click();
       },
       kRubriqueExists, &FormRef::txt_ajouter_rubrique, "outils"},
      {"rename to an empty name", [](FormRef& w) { w.btn_modifier_rubrique_Click(); },
       QStringLiteral("Aucune rubrique à modifier."), nullptr, ""},
      {"rename before any click",
       [](FormRef& w) {
         w.txt_modifier_rubrique->setText(QStringLiteral("Jardin"));
         w.btn_modifier_rubrique_Click();
       },
       QStringLiteral("Aucune rubrique sélectionnée."), &FormRef::txt_modifier_rubrique, "Jardin"},
      {"rename to a name with its own row",
       [](FormRef& w) {
         click(w, QStringLiteral("RI#Outils#"));
         w.txt_modifier_rubrique->setText(QStringLiteral("outils"));
         w.btn_modifier_rubrique_Click();
       },
       kRubriqueExists, &FormRef::txt_modifier_rubrique, "outils"},
      {"rename to its own name",
       [](FormRef& w) {
         click(w, QStringLiteral("RI#Outils#"));
         w.btn_modifier_rubrique_Click();
       },
       kRubriqueExists, &FormRef::txt_modifier_rubrique, "Outils"},
      {"delete before any click", [](FormRef& w) { w.btn_supprimer_rubrique_Click(); },
       QStringLiteral("Aucune rubrique à supprimer."), nullptr, ""},
  };
  const QStringList before = catalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    FormRef& w = open();
    // The refusal box waits for an answer, so the answer is primed before the action.
    boxes.answer(MsgResult::Ok);
    c.act(w);
    ASSERT_EQ(boxes.shown.size(), 1u);
    expectRefused(c.message);
    EXPECT_EQ(catalogue(), before);
    if (c.keeps) {
      EXPECT_EQ((w.*c.keeps)->text(), QString::fromUtf8(c.kept));
    }
    // Restarts from the seed so the next case sees the same database and a fresh form; the fixture
    // still runs TearDown once more when the test ends.
    TearDown();
    SetUp();
  }
}

// Each field gets one text outside Windows-1252 and one holding the backup value separator; both
// must be refused with the field named and nothing written.
TEST_F(FormRefTest, ATextABackupCannotHoldIsRefusedNamingItsField) {
  struct Case {
    const char* field;
    std::function<void(FormRef&)> prepare;  // the node clicked and the other fields
    QLineEdit* FormRef::*box;               // where "Dvořák" is typed
    QPushButton* FormRef::*button;
  } cases[] = {
      {"Ajouter une nouvelle rubrique", [](FormRef&) {}, &FormRef::txt_ajouter_rubrique,
       &FormRef::btn_ajouter_rubrique},
      {"Modifier la rubrique", [](FormRef& w) { click(w, QStringLiteral("RI#Outils#")); },
       &FormRef::txt_modifier_rubrique, &FormRef::btn_modifier_rubrique},
      {"Désignation",
       [](FormRef& w) {
         click(w, QStringLiteral("RI#Outils#"));
         type(w, QStringLiteral("NEW"), QString(), QStringLiteral("12"));
       },
       &FormRef::txt_designation, &FormRef::btn_ajouter_reference},
      {"Référence",
       [](FormRef& w) {
         pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
         w.txt_reference->clear();
       },
       &FormRef::txt_reference, &FormRef::btn_modifier_reference},
  };
  // A character outside Windows-1252, then the separator of a backup's values.
  const struct {
    QString typed;
    QString refusal;  // %1: the field, %2: the box's whole text
  } texts[] = {
      {QStringLiteral("Dvořák"),
       QStringLiteral(
           "Le caractère « ř » du champ « %1 » ne peut pas être enregistré : une sauvegarde de la base "
           "ne pourrait pas le contenir.\n\nRemplacez-le par un autre caractère, puis recommencez.")},
      {QStringLiteral("A#;#B"),
       QStringLiteral(
           "Le champ « %1 » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas "
           "contenir sa valeur « %2 », qui contient « #;# », le séparateur des valeurs du "
           "fichier.\n\nModifiez ce texte, puis recommencez.")},
  };
  const QStringList before = catalogue();
  for (const Case& c : cases) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(c.field) + ", " + t.typed.toStdString());
      boxes.shown.clear();
      FormRef& w = open();
      c.prepare(w);
      QLineEdit* box = w.*c.box;
      // The focusing click and per-character key events enter the text as a user would, not
      // through setText.
      QTest::mouseClick(box, Qt::LeftButton);
      for (const QChar ch : t.typed)
        QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
      // endsWith, because a box may already hold text. After the Outils click, for example,
      // txt_modifier_rubrique holds "Outils" and ends up as "OutilsDvořák".
      ASSERT_TRUE(box->text().endsWith(t.typed));
      const QString typed = box->text();
      QPushButton* button = w.*c.button;
      // A mouse click on a hidden or disabled button would be ignored, and the test would then
      // fail for the wrong reason.
      ASSERT_TRUE(button->isVisible() && button->isEnabled());
      boxes.answer(MsgResult::Ok);
      QTest::mouseClick(button, Qt::LeftButton);
      ASSERT_EQ(boxes.shown.size(), 1u);
      // arg fills %1 with the field name; only the separator message also has %2, which then takes
      // the box's whole text.
      QString refusal = t.refusal.arg(QString::fromUtf8(c.field));
      if (refusal.contains(QStringLiteral("%2"))) refusal = refusal.arg(typed);
      expectRefused(refusal);
      EXPECT_EQ(catalogue(), before);
      // The refused text stays in the box so the user can correct it.
      EXPECT_EQ(box->text(), typed);
      TearDown();
      SetUp();
    }
  }
}

TEST_F(FormRefTest, AddsRenamesAndDeletesRubriquesByTheirExactName) {
  FormRef& w = open();

  // "No" writes nothing and resets the window.
  w.txt_ajouter_rubrique->setText(QStringLiteral("Peinture"));
  // Declining writes nothing yet still resets the form.
  boxes.answer(MsgResult::No);
  w.btn_ajouter_rubrique_Click();
  expectLastBox(QStringLiteral("Confirmez-vous l'ajout de la rubrique ?"), QStringLiteral("confirmation"),
                MsgStyle::InformationYesNo);
  // Still the six seeded rows.
  EXPECT_EQ(catalogue().size(), 6);
  expectReset(w);

  // Enter in the box acts as its button; the name is stored exactly as typed.
  const QString odd = QStringLiteral("L'atelier \\ 50% é");
  w.txt_ajouter_rubrique->setText(odd);
  boxes.answer(MsgResult::Yes);
  QTest::keyClick(w.txt_ajouter_rubrique, Qt::Key_Return);
  // Two boxes so far: the declined confirmation and this accepted one.
  EXPECT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(db->scalar(QStringLiteral(
                "SELECT HEX(rubrique) FROM reference WHERE designation = '' AND rubrique LIKE 'L%'")),
            QString::fromLatin1(odd.toUtf8().toHex().toUpper()));
  EXPECT_TRUE(children(w, QStringLiteral("P#Ref_internes#")).contains(odd));
  expectReset(w);

  // A rubrique known only through its references gets its own row without a message; a
  // trailing blank or another letter case makes another name.
  for (const char* name : {"Quincaillerie", "Outils ", "OUTILS"}) {
    w.txt_ajouter_rubrique->setText(QString::fromUtf8(name));
    boxes.answer(MsgResult::Yes);
    w.btn_ajouter_rubrique_Click();
  }
  // Two earlier boxes plus three confirmations make five, so "Quincaillerie" got its own row
  // without any further message.
  EXPECT_EQ(boxes.shown.size(), 5u);
  EXPECT_EQ(children(w, QStringLiteral("P#Ref_internes#")),
            (QStringList{"L'atelier \\ 50% é", "OUTILS", "Outils", "Outils ", "Quincaillerie", "outils"}));

  // Renaming moves the own row and every reference; Enter in the box acts as its button.
  pick(w, QStringLiteral("outils"), QStringLiteral("m1"));
  EXPECT_EQ(w.rubrique_courante, QStringLiteral("outils"));
  w.txt_modifier_rubrique->setText(QStringLiteral("Jardin"));
  boxes.answer(MsgResult::Yes);
  QTest::keyClick(w.txt_modifier_rubrique, Qt::Key_Return);
  expectLastBox(QStringLiteral("Confirmez-vous la modification de la rubrique ?"),
                QStringLiteral("confirmation"), MsgStyle::InformationYesNo);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'Jardin'")),
            QStringLiteral("2"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'Outils'")),
            QStringLiteral("3"));
  EXPECT_EQ(w.rubrique_courante, QStringLiteral("outils"));  // still the former name
  expectReset(w);

  // Renaming to a rubrique without its own row merges the two.
  click(w, QStringLiteral("RI#Jardin#"));
  boxes.answer(MsgResult::Yes);
  db->exec(QStringLiteral("DELETE FROM reference WHERE rubrique = 'Quincaillerie' AND id_ref = ''"));
  w.txt_modifier_rubrique->setText(QStringLiteral("Quincaillerie"));
  w.btn_modifier_rubrique_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'Quincaillerie'")),
            QStringLiteral("3"));

  // Deleting acts on the current rubrique even after the rebuild, and on that name only.
  click(w, QStringLiteral("RI#Outils#"));
  // The configuration reload sits between the click and the delete, yet the delete still uses the
  // rubrique clicked.
  w.RefreshConfig();
  boxes.answer(MsgResult::No);
  w.btn_supprimer_rubrique_Click();
  EXPECT_EQ(boxes.shown.back().text,
            QStringLiteral(
                "Confirmez-vous la suppression de la rubrique et de tous les objets qu'elle contient ?"));
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("confirmation"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'Outils'")),
            QStringLiteral("3"));
  boxes.answer(MsgResult::Yes);
  // The own row, MART and PINCE go; "Outils " and "OUTILS" survive because only the exact name is
  // deleted.
  w.btn_supprimer_rubrique_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'Outils'")),
            QStringLiteral("0"));
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique IN ('Outils ', 'OUTILS')")),
      QStringLiteral("2"));
  EXPECT_EQ(children(w, QStringLiteral("P#Ref_internes#")),
            (QStringList{"L'atelier \\ 50% é", "OUTILS", "Outils ", "Quincaillerie"}));
  expectReset(w);
}

// Each case differs from a valid addition in one field, or in two to fix the order of checks:
// empty fields first, then the price, then a code in use, and the rate last.
TEST_F(FormRefTest, ReferenceAdditionChecksRefuseInOrderAndKeepTheFields) {
  struct Case {
    const char* name;
    const char* rubrique;  // selected in the list; empty for none
    const char* code;
    const char* designation;
    const char* price;
    bool includingVat;
    const char* rate;  // selected in the rate list; "-" for none
    QString message;
  } cases[] = {
      {"no rubrique", "", "NEW", "Neuf", "12", true, "20", kAllFieldsToAdd},
      {"no code", "Outils", "", "Neuf", "12", true, "20", kAllFieldsToAdd},
      {"no price", "Outils", "NEW", "Neuf", "", true, "20", kAllFieldsToAdd},
      {"no designation", "Outils", "NEW", "", "12", true, "20", kAllFieldsToAdd},
      {"empty before non-numeric", "Outils", "NEW", "", "abc", true, "20", kAllFieldsToAdd},
      {"non-numeric price", "Outils", "NEW", "Neuf", "12,5,0", true, "20", kNotANumber},
      {"price with a blank inside", "Outils", "NEW", "Neuf", "1 200", false, "20", kNotANumber},
      {"non-numeric before code in use", "Outils", "MART", "Neuf", "x", true, "20", kNotANumber},
      {"code in use in this rubrique", "Outils", "MART", "Neuf", "12", true, "20", kCodeInUse},
      {"code in use in another rubrique", "Outils", "m1", "Neuf", "12", false, "20", kCodeInUse},
      {"code in use before a bad rate", "Outils", "VIS", "Neuf", "12", true, "-", kCodeInUse},
      {"no rate to convert", "Outils", "NEW", "Neuf", "12", true, "-", kBadRate},
  };
  const QStringList before = catalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    FormRef& w = open();
    click(w, QStringLiteral("RI#Outils#"));
    // findText gives -1 for "" and "-", which leaves no entry selected.
    w.cb_rubrique->setCurrentIndex(w.cb_rubrique->findText(QString::fromUtf8(c.rubrique)));
    type(w, QString::fromUtf8(c.code), QString::fromUtf8(c.designation), QString::fromUtf8(c.price));
    (c.includingVat ? w.ttc : w.ht)->setChecked(true);
    w.cb_tva->setCurrentIndex(w.cb_tva->findText(QString::fromUtf8(c.rate)));
    boxes.answer(MsgResult::Ok);
    w.btn_ajouter_reference_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    expectRefused(c.message);
    EXPECT_EQ(catalogue(), before);
    // After a refusal the typed fields stay as they were and the code box stays enabled.
    EXPECT_EQ(w.txt_reference->text(), QString::fromUtf8(c.code));
    EXPECT_EQ(w.txt_puht->text(), QString::fromUtf8(c.price));
    EXPECT_EQ(w.txt_designation->text(), QString::fromUtf8(c.designation));
    EXPECT_TRUE(w.txt_reference->isEnabled());
    TearDown();
    SetUp();
  }
}

// Index 1 is the second configured rate, TauxTVA2, set here in turn to a non-number, to -100, to
// empty and to a point decimal. Each must block converting a ttc price, for an addition and for a
// change alike.
TEST_F(FormRefTest, ATtcPriceNeedsARateThatConverts) {
  for (const char* rate : {"abc", "-100", "", "20.0"}) {
    SCOPED_TRACE(rate);
    // Written before open() so the form reads the rate when it is opened.
    db->exec(QStringLiteral("UPDATE configuration SET TauxTVA2 = ?"), {rate});
    FormRef& w = open();
    click(w, QStringLiteral("RI#Outils#"));
    type(w, QStringLiteral("NEW"), QStringLiteral("Neuf"), QStringLiteral("12"));
    w.cb_tva->setCurrentIndex(1);
    boxes.answer(MsgResult::Ok);
    w.btn_ajouter_reference_Click();
    expectRefused(kBadRate);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE id_ref = 'NEW'")),
              QStringLiteral("0"));

    pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
    w.ttc->setChecked(true);
    w.cb_tva->setCurrentIndex(1);
    boxes.answer(MsgResult::Ok);
    w.btn_modifier_reference_Click();
    expectRefused(kBadRate);
    // The refused change leaves MART's stored price as it was.
    EXPECT_EQ(price("MART"), QStringLiteral("12,500"));

    // In "HT" no conversion is made, so the rate is stored as shown.
    w.ht->setChecked(true);
    boxes.answer(MsgResult::Yes);
    w.btn_modifier_reference_Click();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT tva FROM reference WHERE id_ref = 'MART'")),
              QString::fromUtf8(rate));
    TearDown();
    SetUp();
  }
}

TEST_F(FormRefTest, AddsReferencesWithTheirPriceExcludingVat) {
  FormRef& w = open();
  struct Case {
    const char* code;
    const char* price;
    bool includingVat;
    const char* rate;
    const char* stored;
  } cases[] = {
      {"TTC20", "12", true, "20", "10,000"},  {"HT20", "12", false, "20", "12,000"},
      {"DOT", "12.5", false, "20", "12,500"}, {"TTC55", "10.55", true, "5,5", "10,000"},
      {"mart", "1", false, "2,1", "1,000"},  // another letter case is another code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    click(w, QStringLiteral("RI#outils#"));
    type(w, QString::fromUtf8(c.code), QStringLiteral("Désignation d'essai"), QString::fromUtf8(c.price));
    (c.includingVat ? w.ttc : w.ht)->setChecked(true);
    w.cb_tva->setCurrentIndex(w.cb_tva->findText(QString::fromUtf8(c.rate)));
    w.btn_ajouter_reference_Click();  // no question, no message
    EXPECT_TRUE(boxes.shown.empty());
    Query q =
        db->exec(QStringLiteral("SELECT *, LENGTH(puht) AS n FROM reference WHERE id_ref = ?"), {c.code});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("rubrique"), QStringLiteral("outils"));
    EXPECT_EQ(q.text("designation"), QStringLiteral("Désignation d'essai"));
    EXPECT_EQ(q.text("puht"), QString::fromUtf8(c.stored));
    EXPECT_EQ(q.integer("n"), static_cast<int>(std::strlen(c.stored)));
    EXPECT_EQ(q.text("tva"), QString::fromUtf8(c.rate));
    // The second next() must fail, so "mart" must not also match "MART".
    EXPECT_FALSE(q.next());
    expectReset(w);
  }
  click(w, QStringLiteral("RI#outils#"));
  // m1 plus the five added codes; the count shows that additions reach the tree.
  EXPECT_EQ(children(w, QStringLiteral("RI#outils#")).size(), 6);
}

TEST_F(FormRefTest, TheCodeBoxTakesEightTypedCharactersAndShowsALongerStoredCode) {
  insert("CODE-LONG-10", "Outils", "Ancien", "1,000", "20");
  FormRef& w = open();
  click(w, QStringLiteral("RI#Outils#"));
  // Ten characters typed, eight kept.
  QTest::keyClicks(w.txt_reference, QStringLiteral("ABCDEFGHIJ"));
  EXPECT_EQ(w.txt_reference->text(), QStringLiteral("ABCDEFGH"));

  // A stored code longer than the box's limit is shown whole and can be kept on change.
  pick(w, QStringLiteral("Outils"), QStringLiteral("CODE-LONG-10"));
  EXPECT_EQ(w.txt_reference->text(), QStringLiteral("CODE-LONG-10"));
  w.txt_designation->setText(QStringLiteral("Renommé"));
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT designation FROM reference WHERE id_ref = 'CODE-LONG-10'")),
            QStringLiteral("Renommé"));

  pick(w, QStringLiteral("Outils"), QStringLiteral("CODE-LONG-10"));
  w.txt_reference->setFocus();
  // Moves the cursor to the end without selecting, so Backspace removes only the last character.
  w.txt_reference->end(false);
  QTest::keyClick(w.txt_reference, Qt::Key_Backspace);  // shortening by hand is allowed
  QTest::keyClick(w.txt_reference, Qt::Key_X);          // lengthening beyond 8 is not
  EXPECT_EQ(w.txt_reference->text(), QStringLiteral("CODE-LONG-1"));
}

TEST_F(FormRefTest, ReferenceChangeChecksRefuseAndKeepTheFields) {
  const QStringList before = catalogue();
  FormRef& w = open();
  boxes.answer(MsgResult::Ok);
  // A rubrique click alone selects no reference, so the change is refused even with a known code
  // typed.
  click(w, QStringLiteral("RI#Outils#"));
  type(w, QStringLiteral("MART"), QStringLiteral("Marteau"), QStringLiteral("1"));
  w.btn_modifier_reference_Click();
  expectRefused(QStringLiteral("Aucune référence sélectionnée."));

  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  struct Case {
    const char* name;
    const char* code;
    const char* designation;
    const char* price;
    const char* rubrique;
    QString message;
  } cases[] = {
      {"non-numeric price", "MART", "Marteau", "1,2,3", "Outils", kNotANumber},
      {"empty price", "MART", "Marteau", "", "Outils", kNotANumber},
      {"non-numeric before empty fields", "", "", "abc", "Outils", kNotANumber},
      {"no code", "", "Marteau", "1", "Outils", kAllFieldsToModify},
      {"no designation", "MART", "", "1", "Outils", kAllFieldsToModify},
      {"no rubrique", "MART", "Marteau", "1", "", kAllFieldsToModify},
  };
  // The form is not reset between cases: MART stays the current reference and each refusal keeps
  // the typed fields.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(w, QString::fromUtf8(c.code), QString::fromUtf8(c.designation), QString::fromUtf8(c.price));
    w.cb_rubrique->setCurrentIndex(w.cb_rubrique->findText(QString::fromUtf8(c.rubrique)));
    boxes.answer(MsgResult::Ok);
    w.btn_modifier_reference_Click();
    expectRefused(c.message);
    EXPECT_EQ(w.txt_puht->text(), QString::fromUtf8(c.price));
    EXPECT_EQ(w.txt_designation->text(), QString::fromUtf8(c.designation));
  }
  // The first refusal plus the six cases.
  EXPECT_EQ(boxes.shown.size(), 7u);
  EXPECT_EQ(catalogue(), before);
}

TEST_F(FormRefTest, ChangesTheCurrentReferenceAndItsCodeOnlyWhenFree) {
  FormRef& w = open();

  // "No" writes nothing and still resets the window.
  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  w.txt_designation->setText(QStringLiteral("Massette"));
  boxes.answer(MsgResult::No);
  w.btn_modifier_reference_Click();
  expectLastBox(QStringLiteral("Confirmez-vous la modification ?"), QStringLiteral("confirmation"),
                MsgStyle::InformationYesNo);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT designation FROM reference WHERE id_ref = 'MART'")),
            QStringLiteral("Marteau"));
  expectReset(w);

  // Same code: the four other fields are written; the price typed TTC is converted.
  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  w.txt_designation->setText(QStringLiteral("Massette"));
  w.txt_puht->setText(QStringLiteral("24"));
  w.ttc->setChecked(true);
  w.cb_rubrique->setCurrentIndex(w.cb_rubrique->findText(QStringLiteral("Quincaillerie")));  // moves it
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  EXPECT_EQ(catalogue().filter(QStringLiteral("MART|")),
            (QStringList{"MART|Quincaillerie|Massette|20,000|20"}));
  expectReset(w);

  // The code of another reference: the other fields are written, the code stays, no message.
  pick(w, QStringLiteral("Quincaillerie"), QStringLiteral("MART"));
  w.txt_reference->setText(QStringLiteral("PINCE"));
  w.txt_puht->setText(QStringLiteral("7.5"));
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  // Three boxes, all confirmations: taking another reference's code brings no message.
  EXPECT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(catalogue().filter(QStringLiteral("MART|")),
            (QStringList{"MART|Quincaillerie|Massette|7,500|20"}));
  // PINCE is untouched.
  EXPECT_EQ(catalogue().filter(QStringLiteral("PINCE|")), (QStringList{"PINCE|Outils|Pince|8,000|"}));

  // A free code replaces the code; letter case counts.
  pick(w, QStringLiteral("Quincaillerie"), QStringLiteral("MART"));
  // Differs from "MART" only in case and counts as a free code.
  w.txt_reference->setText(QStringLiteral("mart"));
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE id_ref = 'MART'")),
            QStringLiteral("0"));
  EXPECT_EQ(catalogue().filter(QStringLiteral("mart|")),
            (QStringList{"mart|Quincaillerie|Massette|7,500|20"}));

  EXPECT_EQ(w.ref_courante, QStringLiteral("MART"));  // the former code, until the next click

  // After a rubrique click the reference clicked before is the one changed, with the fields
  // typed on screen.
  pick(w, QStringLiteral("Quincaillerie"), QStringLiteral("mart"));
  // The rubrique click keeps mart as ref_courante and selects "outils" in the list, so the change
  // moves mart there with the typed fields; 5 is stored as "5,000".
  click(w, QStringLiteral("RI#outils#"));
  type(w, QStringLiteral("mart"), QStringLiteral("Retour"), QStringLiteral("5"));
  w.ht->setChecked(true);
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  EXPECT_EQ(catalogue().filter(QStringLiteral("mart|")), (QStringList{"mart|outils|Retour|5,000|20"}));

  // A rate no longer configured shows none; changed in "HT" the rate is stored empty.
  db->exec(QStringLiteral("UPDATE reference SET tva = '19,6' WHERE id_ref = 'mart'"));
  click(w, QStringLiteral("RI#outils#"));
  click(w, QStringLiteral("SI#mart#"));
  EXPECT_EQ(w.cb_tva->currentIndex(), -1);
  boxes.answer(MsgResult::Yes);
  w.btn_modifier_reference_Click();
  EXPECT_EQ(catalogue().filter(QStringLiteral("mart|")), (QStringList{"mart|outils|Retour|5,000|"}));
}

TEST_F(FormRefTest, DeletesTheCodeInTheBoxAndReportsARefusal) {
  FormRef& w = open();
  click(w, QStringLiteral("RI#Outils#"));
  boxes.answer(MsgResult::Ok);
  // No code in the box gives this refusal.
  w.btn_supprimer_reference_Click();
  expectRefused(QStringLiteral("Référence vide."));

  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  // Declining deletes nothing and still resets the form.
  boxes.answer(MsgResult::No);
  w.btn_supprimer_reference_Click();
  expectLastBox(QStringLiteral("Confirmez-vous la suppression ?"), QStringLiteral("confirmation"),
                MsgStyle::InformationYesNo);
  EXPECT_EQ(catalogue().size(), 6);
  expectReset(w);

  // The code typed in the box is deleted, not the reference clicked.
  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  w.txt_reference->setText(QStringLiteral("m1"));
  boxes.answer(MsgResult::Yes);
  w.btn_supprimer_reference_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE id_ref = 'm1'")),
            QStringLiteral("0"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE id_ref = 'MART'")),
            QStringLiteral("1"));
  // "outils" keeps only its own row.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE rubrique = 'outils'")),
            QStringLiteral("1"));
  expectReset(w);

  // A delete the database refuses is reported; the window stays as it was.
  TemporaryTrigger refuse(
      db, QStringLiteral("catalogue_refuse_delete"),
      QStringLiteral("BEFORE DELETE ON reference FOR EACH ROW "
                     "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'suppression interdite'"));
  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  // Yes confirms the delete; Ok answers the error box that follows.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  w.btn_supprimer_reference_Click();
  ASSERT_EQ(boxes.shown.back().title, kBlocking);
  EXPECT_EQ(boxes.shown.back().style, MsgStyle::Exclamation);
  EXPECT_TRUE(boxes.shown.back().text.contains(QStringLiteral("suppression interdite")));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM reference WHERE id_ref = 'MART'")),
            QStringLiteral("1"));
  // After a failed delete the form is not reset: the code stays in its box and the box stays
  // enabled.
  EXPECT_EQ(w.txt_reference->text(), QStringLiteral("MART"));
  EXPECT_TRUE(w.txt_reference->isEnabled());
}

TEST_F(FormRefTest, VariationChecksRefuseAndChangeNothing) {
  struct Case {
    const char* name;
    const char* rubrique;  // clicked first; empty for none
    int direction;         // 0 none, 1 up, 2 down
    const char* percent;
    QString message;
    // The variation box's text after the refusal; a point is already turned into a comma before
    // the numeric check ("1.5x" becomes "1,5x").
    const char* boxAfter;
  } cases[] = {
      {"no rubrique", "", 1, "10", QStringLiteral("Aucune rubrique sélectionnée."), "10"},
      {"no direction", "RI#Outils#", 0, "10",
       QStringLiteral("Merci de choisir si il s'agit d'une diminution ou d'une augmentation"), "10"},
      {"no percentage", "RI#Outils#", 2, "", QStringLiteral("Merci de saisir une variation du prix"), ""},
      {"non-numeric percentage", "RI#Outils#", 1, "1.5x",
       QStringLiteral("Merci de saisir une valeur numérique dans la variation à appliquer"), "1,5x"},
  };
  const QStringList before = catalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    FormRef& w = open();
    // An empty rubrique means no node is clicked, so no rubrique is current.
    if (*c.rubrique) click(w, QString::fromUtf8(c.rubrique));
    if (c.direction) (c.direction == 1 ? w.augmentation : w.diminution)->setChecked(true);
    w.variation_pc->setText(QString::fromUtf8(c.percent));
    boxes.answer(MsgResult::Ok);
    w.btn_ok_variation_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    expectRefused(c.message);
    EXPECT_EQ(w.variation_pc->text(), QString::fromUtf8(c.boxAfter));
    EXPECT_EQ(catalogue(), before);
    TearDown();
    SetUp();
  }
}

TEST_F(FormRefTest, VariesEveryPriceOfTheExactRubriqueAndRoundsToTwoDecimals) {
  // 1,234 × 1.1 = 1.3574 is rounded to "1,36", proving two decimals.
  insert("RND", "Outils", "Arrondi", "1,234", "");
  FormRef& w = open();
  pick(w, QStringLiteral("Outils"), QStringLiteral("MART"));
  w.augmentation->setChecked(true);
  w.variation_pc->setText(QStringLiteral("10"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  expectLastBox(kVaried, QStringLiteral("Résultat de l'opération"), MsgStyle::Information);
  // 12.5 × 1.1 = 13.75 and 8 × 1.1 = 8.8; trailing zeros are dropped.
  EXPECT_EQ(price("MART"), QStringLiteral("13,75"));
  EXPECT_EQ(price("PINCE"), QStringLiteral("8,8"));
  EXPECT_EQ(price("RND"), QStringLiteral("1,36"));
  EXPECT_EQ(price("m1"), QStringLiteral("3,000"));  // "outils" is another rubrique
  // The own row's empty price stays empty.
  EXPECT_EQ(
      db->scalar(QStringLiteral("SELECT puht FROM reference WHERE id_ref = '' AND rubrique = 'Outils'")),
      QString());
  // The window is not refreshed: the fields still show the former price.
  EXPECT_EQ(w.txt_puht->text(), QStringLiteral("12,500"));
  EXPECT_EQ(w.variation_pc->text(), QStringLiteral("10"));

  // Pressing again varies the varied prices; a decimal point is read as a comma.
  w.diminution->setChecked(true);
  // A zero decrease still rounds: RND keeps "1,36" here, and once reset to 1,234 below it becomes
  // "1,23".
  w.variation_pc->setText(QStringLiteral("0.0"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  EXPECT_EQ(w.variation_pc->text(), QStringLiteral("0,0"));
  EXPECT_EQ(price("RND"), QStringLiteral("1,36"));

  db->exec(QStringLiteral("UPDATE reference SET puht = '1,234' WHERE id_ref = 'RND'"));
  db->exec(QStringLiteral("UPDATE reference SET puht = '10' WHERE id_ref = 'PINCE'"));
  w.variation_pc->setText(QStringLiteral("0"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  EXPECT_EQ(price("RND"), QStringLiteral("1,23"));

  w.variation_pc->setText(QStringLiteral("10"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  // PINCE was reset to 10, left at 10 by the 0 % run, then 10 % down gives 9.
  EXPECT_EQ(price("PINCE"), QStringLiteral("9"));

  w.augmentation->setChecked(true);
  // A negative increase is accepted and lowers the price: 9 × 0.5 = "4,5".
  w.variation_pc->setText(QStringLiteral("-50"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  EXPECT_EQ(price("PINCE"), QStringLiteral("4,5"));

  // A rubrique without references changes nothing and says it succeeded.
  insert("", "Vide", "", "", "");
  // Rebuilds the tree so the new "Vide" node exists to be clicked.
  w.RefreshTreeRef();
  click(w, QStringLiteral("RI#Vide#"));
  const QStringList before = catalogue();
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  expectLastBox(kVaried, QStringLiteral("Résultat de l'opération"), MsgStyle::Information);
  EXPECT_EQ(catalogue(), before);
}

TEST_F(FormRefTest, ARefusedVariationChangesNoPrice) {
  FormRef& w = open();
  click(w, QStringLiteral("RI#Outils#"));
  w.augmentation->setChecked(true);
  w.variation_pc->setText(QStringLiteral("10"));
  const QStringList before = catalogue();

  {
    // The first price is written, the second refused: the first must come back.
    TemporaryTrigger refuse(db, QStringLiteral("catalogue_refuse_second_update"),
                            QStringLiteral("BEFORE UPDATE ON reference FOR EACH ROW BEGIN "
                                           "SET @catalogue_updates = IFNULL(@catalogue_updates, 0) + 1; "
                                           "IF @catalogue_updates > 1 THEN "
                                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'prix verrouillé'; "
                                           "END IF; END"));
    boxes.answer(MsgResult::Ok);
    w.btn_ok_variation_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Passing the box's own text checks only its title and style; the next line checks the
    // database's message.
    expectRefused(boxes.shown[0].text);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("prix verrouillé")));
  }
  // The first, already written price was undone as well.
  EXPECT_EQ(catalogue(), before);

  // A stored price that is not a number stops the variation before anything is written.
  db->exec(QStringLiteral("UPDATE reference SET puht = '12.5' WHERE id_ref = 'PINCE'"));
  const QStringList unreadable = catalogue();
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  expectRefused(
      QStringLiteral("Le prix unitaire de la référence \"PINCE\" n'est pas une valeur numérique.\r\n"
                     "Aucune variation n'a été appliquée."));
  EXPECT_EQ(catalogue(), unreadable);

  // Afterwards the connection writes again as usual.
  db->exec(QStringLiteral("UPDATE reference SET puht = '10' WHERE id_ref = 'PINCE'"));
  boxes.answer(MsgResult::Ok);
  w.btn_ok_variation_Click();
  expectLastBox(kVaried, QStringLiteral("Résultat de l'opération"), MsgStyle::Information);
  // 10 × 1.1 = 11, and MART is 12,5 × 1.1 = 13,75; the refused runs had left both unchanged.
  EXPECT_EQ(price("PINCE"), QStringLiteral("11"));
  EXPECT_EQ(price("MART"), QStringLiteral("13,75"));
}

TEST_F(FormRefTest, WhatTheCatalogueEditorCannotReadIsSaidOnceAndItKeepsWhatItShowed) {
  writeConfig(db->lockableAccount());
  // Each ReadFailure makes reads fail between start() and end(): a hidden table or a stopped
  // server.
  const ReadFailure catalogue = ReadFailure::hiddenTable(db, "reference");
  const ReadFailure rates = ReadFailure::hiddenTable(db, "configuration");
  struct Case {
    const char* name;
    bool referenceClicked;  // else the editor opened again from the toolbar
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"catalogue unreadable, opened", false, catalogue, "Le catalogue n'a pas pu être lu"},
      {"server stopped, opened", false, ReadFailure::serverStopped(db), "Le catalogue n'a pas pu être lu"},
      {"rates unreadable, opened", false, rates, "La liste des taux de TVA n'a pas pu être lue"},
      {"catalogue unreadable, reference clicked", true, catalogue,
       "La référence « MART » n'a pas pu être lue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRef& w = open();
    // A successful first load, kept as the snapshot the later checks compare against.
    click(w, CatalogueTree::rubriqueKey(QStringLiteral("Outils")));
    const QStringList rubriques = children(w, CatalogueTree::rootKey());
    ASSERT_EQ(rubriques.size(), 3);
    const QStringList rates = itemTexts(w.cb_tva);
    ASSERT_FALSE(rates.isEmpty());
    ASSERT_TRUE(boxes.shown.empty());
    // For the reopening cases the form is closed first, so that opening it runs under the failure.
    if (!c.referenceClicked) QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
    c.failure.start();
    boxes.answer(MsgResult::Ok);
    if (c.referenceClicked) {
      QTreeWidgetItem* mart = node(w, CatalogueTree::referenceKey(QStringLiteral("MART")));
      ASSERT_NE(mart, nullptr);
      // Under the failure, a real click on MART makes the form reread that reference.
      QTest::mouseClick(w.TreeRef->viewport(), Qt::LeftButton, {}, w.TreeRef->visualItemRect(mart).center());
    } else {
      open();
    }
    c.failure.end();
    // Exactly one box must name what could not be read and carry the failure's text.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    boxes.shown.clear();
    // No empty catalogue and no empty rate list stand for what was not read; a reference not
    // read fills no box.
    EXPECT_EQ(children(w, CatalogueTree::rootKey()), rubriques);
    EXPECT_EQ(itemTexts(w.cb_tva), rates);
    if (c.referenceClicked) EXPECT_TRUE(w.txt_reference->text().isEmpty());
    QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  }
}
