/*
 * Tests the two list editors, one for payment modes and one for invoice categories, which both
 * work as a ListEditor with the same boxes, buttons and list but their own captions, questions and
 * tables. The editors are opened from the main window's menu, from a deposit or payment window, or
 * with appelant set to "Facture", and the tests check where the enabled state and activation go on
 * closing. Other tests cover adding, renaming and deleting by exact name, refusing names a
 * database backup could not hold, how invoices and payment records follow a renamed or deleted
 * entry, and how an unreadable list is reported.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "AppFixture.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "platform/Forms.h"
#include "windows/settings/FormConfigCategorie.h"
#include "windows/settings/FormConfigModePaiement.h"
#include "windows/shell/Form1.h"

namespace {

// The list widget has this name in both editors, so for the category editor it holds categories.
// Names come back in display order.
QStringList entries(const ListEditor& w) {
  QStringList names;
  for (int i = 0; i < w.ListModePaiement->count(); ++i) names << w.ListModePaiement->item(i)->text();
  return names;
}

QStringList comboItems(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// Types a text that may hold accents (QTest::keyClicks cannot).
void typeText(QWidget* w, const QString& text) {
  // Each character is sent as a key event carrying its text and no key code, so accented letters
  // reach the box as typed.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class ListEditorTest : public AppTest {
 protected:
  // The main window is shown before each test, because the editors are opened from its menus or
  // return to it.
  void SetUp() override {
    AppTest::SetUp();
    main = &form<Form1>();
    main->show();
  }
  FormConfigModePaiement& modesFromMenu() {
    main->menuModePaiement->trigger();
    return form<FormConfigModePaiement>();
  }
  FormConfigCategorie& categoriesFromMenu() {
    main->menuCategorie->trigger();
    return form<FormConfigCategorie>();
  }
  // The query must name its column "name" for the rows to be read.
  QStringList stored(const char* sql) {
    QStringList names;
    Query q = db->exec(QString::fromUtf8(sql));
    while (q.next()) names << q.text("name");
    return names;
  }
  QStringList storedModes() {
    return stored("SELECT mode_paiement AS name FROM mode_paiement ORDER BY mode_paiement");
  }
  // Exactly one entry must match. Making it current acts like a click, which copies the name into
  // the rename box.
  void select(ListEditor& w, const QString& name) {
    const auto found = w.ListModePaiement->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    w.ListModePaiement->setCurrentItem(found.front());
  }
  // This is the state after opening from the menu and after every successful change.
  void expectEmptyAndUnselected(const ListEditor& w) {
    EXPECT_TRUE(w.txt_ajouter->text().isEmpty());
    EXPECT_TRUE(w.txt_modifier->text().isEmpty());
    EXPECT_TRUE(w.ListModePaiement->selectedItems().isEmpty());
  }

  Form1* main = nullptr;
};

}  // namespace

TEST_F(ListEditorTest, MenuEntriesOpenEachTwinRefreshedAndClosingReturnsToTheMainWindow) {
  // The categories are inserted out of order to show that the list sorts them.
  db->exec(
      QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Travaux'), ('Entretien'), ('Dépannage')"));
  struct Case {
    QAction* entry;
    ListEditor* window;
    const char* caption;
    QStringList labels;  // Label1, Label3, Label2, btn_supprimer
    QStringList names;
  };
  // Created before the menus so that the windows exist to be looked at.
  const Case cases[] = {
      {main->menuModePaiement,
       &form<FormConfigModePaiement>(),
       "Configuration des modes de paiement",
       {"Vos modes de paiement actuels:", "Ajouter un nouveau mode de paiement :",
        "Modifier le mode de paiement séléctionné:", "&Supprimer le mode de paiement séléctionné"},
       {"Carte bancaire", "Chèque", "Espèces", "Virement"}},
      {main->menuCategorie,
       &form<FormConfigCategorie>(),
       "Configuration des catégories des Factures/Devis",
       {"Vos catégories actuelles :", "Ajouter une nouvelle catégorie :",
        "Modifier la catégorie sélectionnée :", "&Supprimer la catégorie sélectionnée"},
       {"Dépannage", "Entretien", "Travaux"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ListEditor& w = *c.window;
    // Leftover text that opening from the menu must clear.
    w.txt_ajouter->setText(QStringLiteral("pas appliqué"));
    w.txt_modifier->setText(QStringLiteral("pas appliqué"));
    c.entry->trigger();
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ((QStringList{w.Label1->text(), w.Label3->text(), w.Label2->text(), w.btn_supprimer->text()}),
              c.labels);
    EXPECT_EQ(w.btn_ajouter->text(), QStringLiteral("&Ajouter"));
    EXPECT_EQ(w.btn_modifier->text(), QStringLiteral("&Modifier"));
    EXPECT_EQ(w.btn_fermer->text(), QStringLiteral("&Fermer"));
    // Both lists are alphabetical, not in insertion order.
    EXPECT_EQ(entries(w), c.names);
    expectEmptyAndUnselected(w);  // the menu refreshes the window

    w.btn_fermer_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(main->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);
    // Closing clears appelant, so the next close goes back to the main window again.
    EXPECT_TRUE(w.appelant.isEmpty());

    c.entry->trigger();
    QTest::keyClick(w.ListModePaiement, Qt::Key_Escape);  // Escape closes too
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(main->isEnabled());
  }
}

TEST_F(ListEditorTest, AddsNamesAsTypedAndRefusesAnEmptyBox) {
  FormConfigModePaiement& w = modesFromMenu();

  // A refused add must leave the other box alone.
  w.txt_modifier->setText(QStringLiteral("gardé"));
  boxes.answer(MsgResult::Ok);
  w.btn_ajouter_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Votre champs d'ajout est vide"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(w.txt_modifier->text(), QStringLiteral("gardé"));
  // Still only the four payment modes the fixture starts with.
  EXPECT_EQ(storedModes().size(), 4);

  // Blanks, an apostrophe and accents are stored exactly as typed; Enter adds like the button.
  for (const QString& name :
       {QStringLiteral("   "), QStringLiteral("Chèque d'entreprise"), QStringLiteral("Traite ")}) {
    typeText(w.txt_ajouter, name);
    QTest::keyClick(w.txt_ajouter, Qt::Key_Return);
    expectEmptyAndUnselected(w);
    // A BINARY comparison makes trailing blanks and accents count, so each name must be stored
    // exactly as typed.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM mode_paiement WHERE BINARY mode_paiement = ?"),
                         {name}),
              QStringLiteral("1"))
        << name.toStdString();
  }
  // The name made only of blanks sorts first.
  EXPECT_EQ(entries(w), (QStringList{"   ", "Carte bancaire", "Chèque", "Chèque d'entreprise", "Espèces",
                                     "Traite ", "Virement"}));

  // Escape in the add box closes without adding.
  w.txt_ajouter->setText(QStringLiteral("Bitcoin"));
  QTest::keyClick(w.txt_ajouter, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(storedModes().contains(QStringLiteral("Bitcoin")));

  // A name the table refuses (too long) is dropped without a word, and the boxes are emptied.
  main->menuModePaiement->trigger();
  // 300 characters, more than the column takes.
  w.txt_ajouter->setText(QString(300, u'x'));
  w.txt_modifier->setText(QStringLiteral("x"));
  w.btn_ajouter_Click();
  // Seven is the four starting modes plus the three added above; the long name is not among them.
  EXPECT_EQ(storedModes().size(), 7);
  expectEmptyAndUnselected(w);
}

TEST_F(ListEditorTest, RenamesTheSelectedNameExactly) {
  // These names differ from "Chèque" only in accent or case, so the collation would treat them as
  // equal to it.
  db->exec(QStringLiteral("INSERT INTO mode_paiement (mode_paiement) VALUES ('Cheque'), ('CHÈQUE')"));
  FormConfigModePaiement& w = modesFromMenu();

  select(w, QStringLiteral("Chèque"));
  EXPECT_EQ(w.txt_modifier->text(), QStringLiteral("Chèque"));  // a click copies the entry
  w.txt_modifier->setText(QStringLiteral("Chèque bancaire"));
  // Enter in the rename box works like the Modify button.
  QTest::keyClick(w.txt_modifier, Qt::Key_Return);
  // Only the exact name changes, not the names the collation would call equal.
  EXPECT_EQ(entries(w),
            (QStringList{"Carte bancaire", "Cheque", "CHÈQUE", "Chèque bancaire", "Espèces", "Virement"}));
  expectEmptyAndUnselected(w);

  // An empty rename box is refused.
  select(w, QStringLiteral("Virement"));
  // The rename box is emptied after selecting, because selecting copies the name into it.
  w.txt_modifier->clear();
  w.txt_ajouter->setText(QStringLiteral("gardé"));
  boxes.answer(MsgResult::Ok);
  w.btn_modifier_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Votre champs de modification est vide"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_EQ(w.txt_ajouter->text(), QStringLiteral("gardé"));
  // A refused rename leaves the name stored.
  EXPECT_TRUE(storedModes().contains(QStringLiteral("Virement")));

  // With nothing selected the rename reaches only a row whose name is empty, not one of blanks.
  db->exec(QStringLiteral("INSERT INTO mode_paiement (mode_paiement) VALUES (''), (' ')"));
  // Reloading empties the selection, so the rename below has no selected name.
  w.RefreshConfig();
  w.txt_modifier->setText(QStringLiteral("Nommé"));
  // With no selection the rename targets the empty name: the '' row becomes "Nommé", and the ' '
  // row stays.
  w.btn_modifier_Click();
  EXPECT_EQ(storedModes(), (QStringList{" ", "Carte bancaire", "Cheque", "CHÈQUE", "Chèque bancaire",
                                        "Espèces", "Nommé", "Virement"}));
  expectEmptyAndUnselected(w);

  // A rename the database refuses is reported and the window stays as it was.
  select(w, QStringLiteral("Virement"));
  // Too long for the column, so the database refuses the update.
  w.txt_modifier->setText(QString(300, u'v'));
  boxes.answer(MsgResult::Ok);
  w.btn_modifier_Click();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  // After a database error the box keeps the text for correction.
  EXPECT_EQ(w.txt_modifier->text(), QString(300, u'v'));
  EXPECT_TRUE(storedModes().contains(QStringLiteral("Virement")));
}

TEST_F(ListEditorTest, ANameABackupCannotHoldIsRefusedNamingItsBox) {
  db->exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Travaux')"));
  struct Case {
    ListEditor* window;
    bool rename;  // the rename box on the selected name, else the add box
    const char* field;
  } cases[] = {
      {&modesFromMenu(), false, "Ajouter un nouveau mode de paiement"},
      {&categoriesFromMenu(), true, "Modifier la catégorie sélectionnée"},
  };
  // Snapshots taken before any attempt, so the end of the test can show that neither table
  // changed.
  const QStringList modes = storedModes();
  const QStringList categories = stored("SELECT categorie AS name FROM categorie ORDER BY categorie");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    ListEditor& w = *c.window;
    w.RefreshConfig();
    boxes.shown.clear();
    // The first entry is selected so that the rename has a target.
    if (c.rename) select(w, entries(w).first());
    QLineEdit* box = c.rename ? w.txt_modifier : w.txt_ajouter;
    QPushButton* button = c.rename ? w.btn_modifier : w.btn_ajouter;
    box->clear();
    // Only "ř" is reported, although "è" is in the same text, so the check goes character by
    // character and lets "è" through.
    typeText(box, QStringLiteral("Chèque Dvořák"));
    // The click below reaches the handler only on a visible, enabled button.
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message names the first refused character and the label of its box without the colon.
    EXPECT_EQ(
        boxes.shown[0].text,
        QStringLiteral("Le caractère « ř » du champ « %1 » ne peut pas être enregistré : une sauvegarde "
                       "de la base ne pourrait pas le contenir.\n\nRemplacez-le par un autre caractère, "
                       "puis recommencez.")
            .arg(QString::fromUtf8(c.field)));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
    // The refused text stays in the box for the user to change.
    EXPECT_EQ(box->text(), QStringLiteral("Chèque Dvořák"));
    EXPECT_TRUE(w.isVisible());
  }
  EXPECT_EQ(storedModes(), modes);
  EXPECT_EQ(stored("SELECT categorie AS name FROM categorie ORDER BY categorie"), categories);
}

TEST_F(ListEditorTest, ANameIsCheckedAsItsTableWillHoldItInABackup) {
  // A payment mode is the only value of its line in a backup: a table's header there would start
  // a table. A category follows its id, and ends its line.
  struct Case {
    bool modes;
    const char* name;
    bool refused;
  } const cases[] = {
      {true, "TABLE#ACOMPTE", true},  {false, "TABLE#ACOMPTE", false}, {true, "Chèque#;#banque", true},
      {false, "Travaux#;", false},    {true, "Virement #;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast gives both branches of the conditional the same type.
    ListEditor& w = c.modes ? static_cast<ListEditor&>(modesFromMenu()) : categoriesFromMenu();
    const QStringList before = entries(w);
    w.txt_ajouter->clear();
    typeText(w.txt_ajouter, QString::fromUtf8(c.name));
    ASSERT_TRUE(w.btn_ajouter->isVisible() && w.btn_ajouter->isEnabled());
    boxes.shown.clear();
    // Only a refusal is expected to raise a box, so only then is an answer queued.
    if (c.refused) boxes.answer(MsgResult::Ok);
    QTest::mouseClick(w.btn_ajouter, Qt::LeftButton);
    if (c.refused) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Le champ « Ajouter ")))
          << boxes.shown[0].text.toStdString();
      EXPECT_EQ(entries(w), before);
    } else {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_TRUE(entries(w).contains(QString::fromUtf8(c.name)));
      // With the accepted name now stored, the fixture's backup check runs.
      expectBackupWrites();
    }
    // Closing lets the next menu trigger open the editor again.
    QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  }
}

TEST_F(ListEditorTest, DeletesAfterTheQuestionOfEachTwin) {
  // The empty category name is used by the delete without a selection below.
  db->exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Travaux'), ('Entretien'), ('')"));
  struct Case {
    ListEditor* window;
    const char* question;
    const char* victim;
    int emptyNames;  // rows whose name is the empty text
  };
  Case cases[] = {
      {&modesFromMenu(), "Confirmez-vous la suppression de ce mode de paiement ?", "Espèces", 0},
      {&categoriesFromMenu(), "Confirmez-vous la suppression de cette catégorie ?", "Travaux", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    ListEditor& w = *c.window;
    w.RefreshConfig();
    const int before = static_cast<int>(entries(w).size());
    boxes.shown.clear();

    select(w, QString::fromUtf8(c.victim));
    // No keeps every entry.
    boxes.answer(MsgResult::No);
    w.btn_supprimer_Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.question));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(boxes.shown[0].style, MsgStyle::InformationYesNo);
    EXPECT_EQ(entries(w).size(), before);

    // Yes deletes the selected entry, clears the boxes and empties the selection.
    boxes.answer(MsgResult::Yes);
    w.btn_supprimer_Click();
    EXPECT_FALSE(entries(w).contains(QString::fromUtf8(c.victim)));
    EXPECT_EQ(entries(w).size(), before - 1);
    expectEmptyAndUnselected(w);

    // With nothing selected the question is still asked; Yes deletes only a row with an empty name.
    boxes.answer(MsgResult::Yes);
    w.btn_supprimer_Click();
    // The question is the third box of this case, asked even though nothing is selected.
    EXPECT_EQ(boxes.shown.size(), 3u);
    EXPECT_FALSE(entries(w).contains(QString()));
    // The payment modes hold no empty name, so their count stays the same, while the empty
    // category row is removed.
    EXPECT_EQ(entries(w).size(), before - 1 - c.emptyNames);
  }
  // Only "Entretien" is left, because "Travaux" and the empty name were deleted and "Entretien"
  // was not touched.
  EXPECT_EQ(stored("SELECT categorie AS name FROM categorie ORDER BY categorie"), (QStringList{"Entretien"}));
  EXPECT_EQ(storedModes(), (QStringList{"Carte bancaire", "Chèque", "Virement"}));
}

TEST_F(ListEditorTest, DocumentsFollowACategoryButKeepTheirPaymentModeText) {
  // Fixed ids let the invoice below point at category 3.
  db->exec(QStringLiteral(
      "INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux'), (4, 'Entretien')"));
  db->exec(QStringLiteral(
      "INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
      "date_creation, date_echeance, contenu, port, acompte, id_categorie) VALUES "
      "(1, 1, 'Facture', 1, 'Client;;;;;;;;', '2026-12-01', '2026-12-01', 'R;D;1;10,000;20;0|', "
      "'0', '5,00', 3)"));
  // The deposit and the payment name their mode by text, not by id.
  db->exec(
      QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) "
                     "VALUES (1, '2026-12-01', 'Chèque', '5,00')"));
  db->exec(
      QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                     "VALUES (1, '2026-12-02', 'Chèque', '7,00')"));
  // Reloads the main window's list and reads the category shown in column 2 of its first row.
  auto registerCategory = [this] {
    main->Refresh_ListItems();
    return main->List->topLevelItem(0)->text(2);
  };
  ASSERT_EQ(registerCategory(), QStringLiteral("Travaux"));

  FormConfigCategorie& categories = categoriesFromMenu();
  select(categories, QStringLiteral("Travaux"));
  categories.txt_modifier->setText(QStringLiteral("Chantiers"));
  categories.btn_modifier_Click();
  // The category is looked up by id, so the rename shows up on the invoice at once.
  EXPECT_EQ(main->extract_categorie(3), QStringLiteral("Chantiers"));
  EXPECT_EQ(registerCategory(), QStringLiteral("Chantiers"));

  select(categories, QStringLiteral("Chantiers"));
  boxes.answer(MsgResult::Yes);
  categories.btn_supprimer_Click();
  // The invoice keeps id 3 after the deletion, but that id no longer resolves to a name.
  EXPECT_EQ(main->extract_categorie(3), QString());
  EXPECT_EQ(registerCategory(), QString());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT id_categorie FROM facture WHERE id_facture = 1")),
            QStringLiteral("3"));
  categories.btn_fermer_Click();

  FormConfigModePaiement& modes = modesFromMenu();
  select(modes, QStringLiteral("Chèque"));
  modes.txt_modifier->setText(QStringLiteral("Chèque bancaire"));
  modes.btn_modifier_Click();
  select(modes, QStringLiteral("Chèque bancaire"));
  boxes.answer(MsgResult::Yes);
  modes.btn_supprimer_Click();
  // The payment records keep the old text through both the rename and the deletion.
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT mode_paiement FROM acompte")), QStringLiteral("Chèque"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT mode_paiement FROM versement")), QStringLiteral("Chèque"));
}

TEST_F(ListEditorTest, PaymentModesReturnToTheDepositOrPaymentWindowThatOpenedThem) {
  struct Case {
    PaymentWindow* window;
    const char* appelant;
  };
  const Case cases[] = {{&form<FormAcompte>(), "Acompte"}, {&form<FormVersement>(), "Versement"}};
  main->setEnabled(false);  // an editor is open: the main window stays disabled throughout
  FormConfigModePaiement& modes = form<FormConfigModePaiement>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appelant);
    PaymentWindow& opener = *c.window;
    opener.show();
    // A selected entry lets the reset to -1 after closing be seen.
    opener.mode_paiement->setCurrentIndex(1);
    modes.txt_ajouter->setText(QStringLiteral("pas encore ajouté"));

    // The opener's button sets appelant, disables the opener and shows the editor without clearing
    // its boxes.
    opener.btn_ajouter_modepaiement->click();
    EXPECT_EQ(modes.appelant, QString::fromUtf8(c.appelant));
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(modes.isVisible());
    EXPECT_EQ(modes.txt_ajouter->text(), QStringLiteral("pas encore ajouté"));  // shown as it was left

    modes.txt_ajouter->setText(QStringLiteral("Mode ") + QString::fromUtf8(c.appelant));
    modes.btn_ajouter_Click();
    modes.btn_fermer->click();
    EXPECT_FALSE(modes.isVisible());
    EXPECT_TRUE(modes.appelant.isEmpty());
    EXPECT_TRUE(opener.isEnabled());
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &opener);
    EXPECT_TRUE(
        comboItems(opener.mode_paiement).contains(QStringLiteral("Mode ") + QString::fromUtf8(c.appelant)));
    EXPECT_EQ(opener.mode_paiement->currentIndex(), -1);  // the user chooses again
    // The main window stays disabled, because closing the editor enables only the opener.
    EXPECT_FALSE(main->isEnabled());
    opener.hide();
  }
}

TEST_F(ListEditorTest, CategoriesOpenedFromTheInvoiceEditorReturnThroughItsHook) {
  FormConfigCategorie& categories = form<FormConfigCategorie>();
  int returns = 0;
  bool hiddenFirst = false;
  // The hook stands in for the invoice editor. It counts each call and records whether the editor
  // was already hidden when it ran.
  categories.returnToInvoiceEditor = [&] {
    ++returns;
    hiddenFirst = !categories.isVisible();
  };
  main->setEnabled(false);
  // With appelant set to "Facture", closing goes through the hook instead of the main window.
  categories.appelant = QStringLiteral("Facture");
  categories.show();
  QTest::keyClick(categories.txt_modifier, Qt::Key_Escape);
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(hiddenFirst);
  EXPECT_TRUE(categories.appelant.isEmpty());
  // The hook alone decides what comes back, so the main window stays disabled.
  EXPECT_FALSE(main->isEnabled());

  main->setEnabled(true);
  main->menuCategorie->trigger();
  categories.btn_fermer_Click();
  EXPECT_EQ(returns, 1);  // from the menu it returns to the main window
  EXPECT_TRUE(main->isEnabled());
}

TEST_F(ListEditorTest, AListThatCannotBeReadIsSaidOnceAndShowsNoName) {
  // Connects under an account the fixture can use to make the reads below fail.
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  db->exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES ('Travaux')"));
  struct Case {
    const char* name;
    bool categories;
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"payment modes unreadable", false, ReadFailure::hiddenTable(db, "mode_paiement"),
       "La liste des modes de paiement n'a pas pu être lue"},
      {"categories unreadable", true, ReadFailure::hiddenTable(db, "categorie"),
       "La liste des catégories n'a pas pu être lue"},
      {"server stopped, payment modes", false, ReadFailure::serverStopped(db),
       "La liste des modes de paiement n'a pas pu être lue"},
      {"server stopped, categories", true, ReadFailure::serverStopped(db),
       "La liste des catégories n'a pas pu être lue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListEditor& w = c.categories ? static_cast<ListEditor&>(categoriesFromMenu()) : modesFromMenu();
    // The list must be readable before the failure starts, so an empty list afterwards comes from
    // the failure.
    ASSERT_FALSE(entries(w).isEmpty());
    QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
    boxes.shown.clear();
    // The failure starts only around reopening, and it ends before the assertions.
    c.failure.start();
    boxes.answer(MsgResult::Ok);
    if (c.categories) {
      categoriesFromMenu();
    } else {
      modesFromMenu();
    }
    c.failure.end();
    // The failure must be reported by exactly one box, which names the list and carries the
    // failure's own words.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    EXPECT_TRUE(w.isVisible());
    // No stale names from the previous opening are left in the list.
    EXPECT_TRUE(entries(w).isEmpty());
    QTest::mouseClick(w.btn_fermer, Qt::LeftButton);
  }
}
