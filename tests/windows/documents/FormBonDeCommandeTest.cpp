/*
 * Checks the purchase order editor: its labels and defaults for a new order, how the deposit and
 * port change the total to pay, the client's purchase total, reloading a stored order with its
 * category, and how a failed client list read is reported. Orders are opened from the toolbar or
 * from stored rows. Each test reads results from the editor's widgets and from the boxes the user
 * was shown.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "EditorFixture.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"

namespace {

class FormBonDeCommandeTest : public EditorTest {
 protected:
  // Categories go in out of alphabetical order, so the editor's sorted list shows that it sorts
  // them itself.
  void SetUp() override {
    EditorTest::SetUp();
    for (const char* name : {"Travaux", "Atelier", "Zinc"}) {
      db->exec(QStringLiteral("INSERT INTO categorie (categorie) VALUES (?)"), {name});
    }
  }
  int categoryId(const char* name) {
    return db->scalar(QStringLiteral("SELECT id_categorie FROM categorie WHERE categorie = ?"), {name})
        .toInt();
  }
  FormBonDeCommande& newOrder() {
    main().Toolbar1_ButtonClick(2);
    return form<FormBonDeCommande>();
  }
};

}  // namespace

TEST_F(FormBonDeCommandeTest, ToolbarOpensANewOrder) {
  Form1& f = main();
  FormBonDeCommande& o = newOrder();
  EXPECT_TRUE(o.isVisible());
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(o.lbl_titre->text(), QStringLiteral("NOUVEAU BON DE COMMANDE"));
  EXPECT_EQ(o.windowTitle(), QStringLiteral("Nouveau Bon de commande"));
  EXPECT_EQ(o.lbl_encart->text(), QStringLiteral("BON DE COMMANDE"));
  EXPECT_EQ(o.lbl_total->text(), QStringLiteral("TOTAL TTC A PAYER "));
  EXPECT_EQ(o.lbl_date->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(o.lbl_entete3->text(), QStringLiteral("75001 PARIS"));
  // Sorted, although SetUp inserted them as Travaux, Atelier, Zinc.
  EXPECT_EQ(itemTexts(o.categorie), (QStringList{"Atelier", "Travaux", "Zinc"}));
  EXPECT_EQ(o.categorie->currentIndex(), -1);  // no category until the user picks one
  EXPECT_TRUE(o.categorie->currentText().isEmpty());
  EXPECT_EQ(o.acompte->text(), QStringLiteral("0"));
  EXPECT_TRUE(o.acompte->isReadOnly());
  EXPECT_EQ(o.port->text(), QStringLiteral("0"));
  EXPECT_EQ(o.btn_acompte->text(), QStringLiteral("+ / -"));
  EXPECT_EQ(o.btn_categorie->text(), QStringLiteral("+/-"));
  EXPECT_EQ(o.btn_transformer_facture->text(),
            QStringLiteral(">> &Créer une facture à partir de ce bon de commande"));
  EXPECT_EQ(itemTexts(o.tva), (QStringList{"20", "10", "5,5", "2,1"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormBonDeCommandeTest, TheDepositComesOffTheTotalToPay) {
  FormBonDeCommande& o = newOrder();
  // The line gives 100 excluding VAT less a discount of 10, so 90; 20 % VAT adds 18, and port 5
  // brings the total to 113. A deposit of 50 leaves 63 to pay, 200 leaves -87, and no deposit
  // leaves 113.
  addLine(o, "1", "100", "20", "10");
  o.port->setText(QStringLiteral("5"));
  struct Case {
    const char* deposit;
    const char* box;
    const char* toPay;
  } cases[] = {{"50,00", "50,00", "63,00"}, {"200,00", "200,00", "-87,00"}, {"", "0", "113,00"}};
  for (const Case& c : cases) {
    o.acompte->setText(QString::fromUtf8(c.deposit));  // as the deposit window writes it
    // An empty deposit is shown as "0".
    EXPECT_EQ(o.acompte->text(), QString::fromUtf8(c.box));
    EXPECT_EQ(figures(o), (QStringList{"100,00", "10,00", "18,00", "113,00", c.toPay, "741,23"}))
        << c.deposit;
  }
  EXPECT_TRUE(boxes.shown.empty());

  // The deposit text is tested as written: a point is no decimal comma there.
  o.acompte->setText(QStringLiteral("30,00"));
  boxes.answer(MsgResult::Ok);
  o.acompte->setText(QStringLiteral("12.5"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
  EXPECT_EQ(o.acompte->text(), QStringLiteral("0"));
  EXPECT_EQ(o.total_ttc_devis->text(), QStringLiteral("113,00"));
}

TEST_F(FormBonDeCommandeTest, PurchaseTotalCountsTheNewOrderButNotAStoredOne) {
  client(1, "M.", "Martin", "Jean", "");
  document({.id = 1, .type = "Facture", .numero = 1, .idClient = 1, .contenu = "R;D;3;9,99;20;0|"});
  document({.id = 2, .type = "Bon de commande", .numero = 1, .idClient = 1, .contenu = "R;D;1;100;20;0|"});
  FormBonDeCommande& o = newOrder();
  o.client->setCurrentIndex(indexOfKey(o.client, "#1"));
  // Only the invoice counts here: 3 × 9,99 = 29,97, plus 20 % VAT gives 35,964, shown as 35,96.
  // The stored order for 120 is not added.
  EXPECT_EQ(o.lbl_total_achat->text(), QStringLiteral("35,96"));  // 35,964 by the order's rounding
  addLine(o, "1", "100", "20");
  // The order on screen adds its 120 including VAT: 35,96 + 120 = 155,96.
  EXPECT_EQ(o.lbl_total_achat->text(), QStringLiteral("155,96"));  // with the order on screen

  leave(o);
  openStored(2);
  EXPECT_EQ(o.mode_modification, 1);
  EXPECT_EQ(o.totaux->text(), QStringLiteral("120,00"));
  // Once the stored order is open, its 120 is not added to the purchase total.
  EXPECT_EQ(o.lbl_total_achat->text(), QStringLiteral("35,96"));
}

TEST_F(FormBonDeCommandeTest, StoredOrderReloadsItsCategoryAndDeposit) {
  client(1, "", "", "", "Alpha SA");
  // Line A makes 2 × 50 = 100 at 20 %, line B makes 10 at 0 %. The base is 110 and VAT 20; with
  // port 10 the total is 140, and the 30 deposit leaves 110 to pay.
  const char* contenu = "A;Pose;2;50,000;20;0|B;Zéro;1;10,000;0;0|";
  document({.id = 5,
            .type = "Bon de commande",
            .numero = 3,
            .idClient = 1,
            .contenu = contenu,
            .port = "10",
            .acompte = "30,00",
            .commentaires = "a#;R;#b",
            .idCategorie = categoryId("Travaux")});
  openStored(5);
  FormBonDeCommande& o = form<FormBonDeCommande>();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(o.lbl_titre->text(), QStringLiteral("MODIFIER UN BON DE COMMANDE"));
  EXPECT_EQ(o.windowTitle(), QStringLiteral("Modifier un Bon de commande"));
  EXPECT_EQ(o.lbl_encart->text(), QStringLiteral("BON DE COMMANDE"));
  EXPECT_EQ(o.id_categorie_piece, categoryId("Travaux"));
  EXPECT_EQ(o.categorie->currentText(), QStringLiteral("Travaux"));
  EXPECT_EQ(o.acompte->text(), QStringLiteral("30,00"));
  EXPECT_EQ(o.port->text(), QStringLiteral("10"));
  EXPECT_EQ(o.commentaires->toPlainText(), QStringLiteral("a\nb"));
  EXPECT_EQ(o.clientKey(), QStringLiteral("#1"));
  EXPECT_EQ(o.gridContenu(), QString::fromUtf8(contenu));
  EXPECT_EQ(figures(o), (QStringList{"110,00", "0,00", "20,00", "140,00", "110,00", "918,34"}));

  // A category deleted since: none is shown.
  leave(o);
  // With its category deleted, the stored order opens with no category selected, and the list
  // holds only the ones left.
  db->exec(QStringLiteral("DELETE FROM categorie WHERE categorie = 'Travaux'"));
  openStored(5);
  EXPECT_EQ(o.categorie->currentIndex(), -1);
  EXPECT_EQ(itemTexts(o.categorie), (QStringList{"Atelier", "Zinc"}));

  // A new order afterwards starts with no category and an empty deposit.
  leave(o);
  // Reusing the editor after a stored order must not carry over its category, deposit or lines.
  FormBonDeCommande& n = newOrder();
  EXPECT_EQ(n.categorie->currentIndex(), -1);
  EXPECT_EQ(n.acompte->text(), QStringLiteral("0"));
  EXPECT_EQ(n.ListDevis->topLevelItemCount(), 0);
}

TEST_F(FormBonDeCommandeTest, AnEmptyLogoShowsNoPicture) {
  Form1& f = main();
  // The reference picker docks beside the quote editor, whose first load puts the default logo
  // into the cache: that editor is loaded first here.
  form<FormDevis>();
  f.logo.clear();
  FormBonDeCommande& o = newOrder();
  EXPECT_TRUE(f.logo.isEmpty());
  EXPECT_TRUE(o.img_logo->pixmap().isNull());
}

TEST_F(FormBonDeCommandeTest, ARefusedListIsSaidOnceAndTheClearGoesOn) {
  FormBonDeCommande& o = newOrder();
  addLine(o, "1", "10", "20");
  {
    // The client table stays hidden only inside this block; the guard ends with the closing brace,
    // before the checks.
    HiddenTable gone(db, "client");
    boxes.answer(MsgResult::Ok);
    o.ClearFormDevis();
  }
  ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes,
                                              QStringLiteral("La liste des clients n'a pas pu être lue"),
                                              QStringLiteral("client' doesn't exist")));
  // The client list keeps only its prompt, but the clear goes on: lines emptied, categories read
  // again, port reset to "0".
  EXPECT_EQ(itemTexts(o.client), QStringList{" - Veuillez sélectionner -"});
  EXPECT_EQ(o.ListDevis->topLevelItemCount(), 0);
  EXPECT_EQ(itemTexts(o.categorie), (QStringList{"Atelier", "Travaux", "Zinc"}));
  EXPECT_EQ(o.port->text(), QStringLiteral("0"));
}
