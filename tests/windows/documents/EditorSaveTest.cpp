#include <gtest/gtest.h>

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "EditorFixture.h"
#include "windows/clients/FormClients.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/payments/FormAcompte.h"
#include "windows/documents/FormAvoir.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/documents/FormFacture.h"

namespace {

class EditorSaveTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    acmeAndTravaux();
  }
  template <class Editor>
  Editor& openNew(int toolbarButton) {
    main().Toolbar1_ButtonClick(toolbarButton);
    return form<Editor>();
  }
  static void chooseClient(DocumentEditor& e, int id) {
    e.client->setCurrentIndex(indexOfKey(e.client, QStringLiteral("#%1").arg(id).toUtf8().constData()));
  }
  QString column(const char* name, int id) {
    return db->scalar(QStringLiteral("SELECT %1 FROM facture WHERE id_facture = ?").arg(QLatin1String(name)), {id});
  }
  int lastId() { return db->scalar(QStringLiteral("SELECT MAX(id_facture) FROM facture")).toInt(); }
  void expectRefusal(const char* text) {
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QString::fromUtf8(text));
    EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(boxes.shown.back().style, MsgStyle::Exclamation);
  }
};

}  // namespace

TEST_F(EditorSaveTest, ChecksComeInTheirOrderAndKeepTheEditorOpen) {
  FormDevis& d = openNew<FormDevis>(1);
  struct Step {
    std::function<void()> change;
    const char* message;
  } quoteSteps[] = {
      {[] {}, "Merci de séléctionner un client pour ce devis"},
      {[&] { chooseClient(d, 1); }, "Impossible d'enregistrer un devis vide !"},
      {[&] {
         addLine(d, "1", "10", "20");
         d.port->setText(QStringLiteral("-12,01"));
       },
       "Votre total devis est négatif !"},
  };
  for (const Step& s : quoteSteps) {
    s.change();
    boxes.answer(MsgResult::Ok);
    d.btn_enregistrer->click();
    expectRefusal(s.message);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(main().isEnabled());
  }
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
  d.port->setText(QStringLiteral("-12"));  // a total of exactly 0 is saved
  d.btn_enregistrer->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));

  FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
  chooseClient(b, 1);
  b.categorie->setCurrentIndex(-1);
  boxes.answer(MsgResult::Ok);
  b.btn_enregistrer->click();  // neither a line nor a category: the empty order is said first
  expectRefusal("Impossible d'enregistrer un bon de commande vide !");
  addLine(b, "1", "10", "20");
  boxes.answer(MsgResult::Ok);
  b.btn_enregistrer->click();
  expectRefusal("Merci de choisir une catégorie pour ce bon de commande.");
  EXPECT_TRUE(b.isVisible());
}

TEST_F(EditorSaveTest, ACharacterABackupCannotHoldIsRefusedAtTheSaveNamingItsField) {
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  auto typeDvorak = [](QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton);
    for (const QChar c : QStringLiteral("Dvořák"))
      QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
  };
  auto refusedSave = [&](const char* field) {
    ASSERT_TRUE(d.btn_enregistrer->isVisible() && d.btn_enregistrer->isEnabled());
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
    expectRefusal(QStringLiteral("Le caractère « ř » du champ « %1 » ne peut pas être enregistré : une "
                                 "sauvegarde de la base ne pourrait pas le contenir.\n\nRemplacez-le par un "
                                 "autre caractère, puis recommencez.")
                      .arg(QString::fromUtf8(field))
                      .toUtf8()
                      .constData());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
  };

  // A line's designation typed in the entry strip.
  addLine(d, "1", "10", "20");
  enter(d, "R2", "1", "5", "20");
  d.designation->clear();
  typeDvorak(d.designation);
  QTest::keyClick(d.designation, Qt::Key_Return);
  ASSERT_EQ(d.ListDevis->topLevelItemCount(), 2);
  EXPECT_EQ(d.ListDevis->topLevelItem(1)->text(1), QStringLiteral("Dvořák"));
  refusedSave("DESIGNATION de la ligne 2");
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 2);

  // The comments, once the line is gone.
  d.ListDevis->setCurrentItem(d.ListDevis->topLevelItem(1));
  QTest::mouseClick(d.btn_supprimer, Qt::LeftButton);
  typeDvorak(d.commentaires);
  refusedSave("Commentaires / Description des prestations");
  EXPECT_EQ(d.commentaires->toPlainText(), QStringLiteral("Dvořák"));

  d.commentaires->setPlainText(QStringLiteral("Dvorak"));
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(column("commentaires", lastId()), QStringLiteral("Dvorak"));
}

TEST_F(EditorSaveTest, ANewQuoteIsStoredListedAndSavedAgainInPlace) {
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  enter(d, "AB;12", "2", "1.5", "20");
  d.designation->setText(QStringLiteral("Vis; l'inox \\ 10"));
  d.btn_ajouter->click();
  d.port->setText(QStringLiteral("5,5"));
  d.commentaires->setPlainText(QStringLiteral("ligne a\nligne b"));
  d.btn_enregistrer->click();

  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(main().isEnabled());
  EXPECT_EQ(main().List->topLevelItem(0)->text(0), QStringLiteral("D000001"));
  const int id = lastId();
  EXPECT_EQ(column("client", id), QStringLiteral("ACME;;;;;;;;"));
  EXPECT_EQ(column("contenu", id), QStringLiteral("AB,12;Vis, l'inox \\ 10;2;1,500;20;0|"));
  EXPECT_EQ(column("commentaires", id), QStringLiteral("ligne a#;R;#ligne b"));
  EXPECT_EQ(column("acompte", id), QStringLiteral("0"));
  EXPECT_EQ(column("date_creation", id), QStringLiteral("2026-12-14"));
  const QString stored = column("contenu", id);

  // Reopened and saved as it is: the same text comes back, number and date kept.
  desktop.day = QDate(2027, 1, 2);
  openStored(id);
  ASSERT_TRUE(d.isVisible());
  d.btn_enregistrer->click();
  EXPECT_EQ(column("contenu", id), stored);
  EXPECT_EQ(column("numero_facture", id), QStringLiteral("1"));
  EXPECT_EQ(column("date_creation", id), QStringLiteral("2026-12-14"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));
}

TEST_F(EditorSaveTest, AnOrderSavesTheDepositWindowsRows) {
  FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
  chooseClient(b, 1);
  addLine(b, "2", "50", "20");
  b.categorie->setCurrentIndex(b.categorie->findText(QStringLiteral("Travaux")));

  b.btn_acompte->click();
  FormAcompte& a = form<FormAcompte>();
  EXPECT_TRUE(a.isVisible());
  EXPECT_FALSE(b.isEnabled());
  EXPECT_FALSE(form<FormSelectRef>().isEnabled());
  a.DTPicker->setDate(QDate(2026, 12, 1));
  a.mode_paiement->setCurrentIndex(a.mode_paiement->findText(QStringLiteral("Chèque")));
  a.txt_montant_ttc->setText(QStringLiteral("10.5"));
  a.btn_ajouter_Click();
  a.txt_montant_ttc->setText(QStringLiteral("20"));
  a.mode_paiement->setCurrentIndex(a.mode_paiement->findText(QStringLiteral("Espèces")));
  a.btn_ajouter_Click();
  a.btn_fermer_Click();
  EXPECT_TRUE(b.isEnabled());
  EXPECT_TRUE(form<FormSelectRef>().isEnabled());
  EXPECT_EQ(b.acompte->text(), QStringLiteral("30,50"));

  b.btn_enregistrer->click();
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(form<FormSelectRef>().isVisible());
  const int id = lastId();
  EXPECT_EQ(column("type_facture", id), QStringLiteral("Bon de commande"));
  EXPECT_EQ(column("acompte", id), QStringLiteral("30,50"));
  EXPECT_EQ(column("id_categorie", id), QStringLiteral("5"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(date_acompte, ' ', mode_paiement, ' ', montant, '[', "
                                      "provenance, ']') ORDER BY id_acompte) FROM acompte WHERE id_facture = ?"),
                       {id}),
            QStringLiteral("2026-12-01 Chèque 10,50[],2026-12-01 Espèces 20,00[]"));
  EXPECT_EQ(main().List->topLevelItem(0)->text(0), QStringLiteral("B000001"));
}

TEST_F(EditorSaveTest, TheCategoryChosenIsStoredWhateverNamesEqualItsOwnInTheDatabase) {
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) "
                          "VALUES (11, 'Etude'), (12, 'Étude'), (13, 'etude')"));
  // Picks a category with the keyboard, as the user does.
  auto pick = [](QComboBox* list, const QString& name) {
    list->setFocus();
    for (int i = 0; i <= list->count() && list->currentText() != name; ++i) {
      QTest::keyClick(list, Qt::Key_Down);
    }
    ASSERT_EQ(list->currentText(), name);
  };
  auto save = [&](DocumentEditor& e, bool asks) {
    if (asks) boxes.answer(MsgResult::Yes);
    ASSERT_TRUE(e.btn_enregistrer->isVisible());
    QTest::mouseClick(e.btn_enregistrer, Qt::LeftButton);
  };
  // Fills a new document of one line for client 1 with that category, saves it and reads the
  // category stored.
  auto stored = [&](DocumentEditor& e, QComboBox* list, const char* name, bool asks) {
    chooseClient(e, 1);
    addLine(e, "1", "10", "20");
    pick(list, QString::fromUtf8(name));
    save(e, asks);
    EXPECT_FALSE(e.isVisible());
    return column("id_categorie", lastId());
  };
  const struct {
    const char* name;
    const char* id;
  } categories[] = {{"Etude", "11"}, {"Étude", "12"}, {"etude", "13"}};
  for (const auto& c : categories) {
    SCOPED_TRACE(c.name);
    FormBonDeCommande& order = openNew<FormBonDeCommande>(2);
    EXPECT_EQ(stored(order, order.categorie, c.name, false), QString::fromUtf8(c.id));
    FormFacture& invoice = openNew<FormFacture>(3);
    EXPECT_EQ(stored(invoice, invoice.categorie, c.name, true), QString::fromUtf8(c.id));
  }

  // A category deleted by another workstation after it was chosen: the save is refused, nothing
  // is stored and the editor keeps everything.
  FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
  chooseClient(b, 1);
  addLine(b, "1", "10", "20");
  pick(b.categorie, QStringLiteral("Étude"));
  db->exec(QStringLiteral("DELETE FROM categorie WHERE id_categorie = 12"));
  const QString documents = db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture"));
  boxes.answer(MsgResult::Ok);
  save(b, false);
  expectRefusal("La pièce commerciale n'a pas été enregistrée.\n\n"
                "La catégorie choisie n'existe plus : choisissez-en une autre.");
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), documents);
}

TEST_F(EditorSaveTest, ARefusedSaveSaysSoAndKeepsEverything) {
  FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
  chooseClient(b, 1);
  addLine(b, "1", "100", "20");
  b.categorie->setCurrentIndex(b.categorie->findText(QStringLiteral("Travaux")));
  b.btn_acompte->click();
  FormAcompte& a = form<FormAcompte>();
  a.mode_paiement->setCurrentIndex(0);
  a.txt_montant_ttc->setText(QStringLiteral("10"));
  a.btn_ajouter_Click();
  a.btn_fermer_Click();
  db->exec(QStringLiteral("CREATE TRIGGER refuse_deposit BEFORE INSERT ON acompte FOR EACH ROW "
                          "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'acompte refusé'"));
  boxes.answer(MsgResult::Ok);
  b.btn_enregistrer->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("acompte refusé")));
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(b.acompte->text(), QStringLiteral("10,00"));
  EXPECT_FALSE(main().isEnabled());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
  db->exec(QStringLiteral("DROP TRIGGER refuse_deposit"));
}

TEST_F(EditorSaveTest, CancelAsksAndLeavesTheDatabaseAlone) {
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  addLine(d, "1", "10", "20");
  boxes.answer(MsgResult::No);
  QTest::keyClick(d.qte, Qt::Key_Escape);
  EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Voulez-vous vraiment annuler ce devis ?"));
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Confirmation"));
  EXPECT_EQ(boxes.shown.back().style, MsgStyle::InformationYesNo);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);
  EXPECT_TRUE(form<FormSelectRef>().isVisible());
  boxes.answer(MsgResult::Yes);
  d.btn_annuler->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(form<FormSelectRef>().isVisible());
  EXPECT_EQ(main().selectref_affiche, 1);
  EXPECT_TRUE(main().isEnabled());
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 0);

  document({.id = 3, .type = "Bon de commande", .contenu = "R;D;1;10,000;20;0|"});
  openStored(3);
  FormBonDeCommande& b = form<FormBonDeCommande>();
  addLine(b, "5", "10", "20");
  main().List->clear();  // the register is not refreshed by a cancel
  boxes.answer(MsgResult::Yes);
  b.btn_annuler->click();
  EXPECT_EQ(boxes.shown.back().text, QStringLiteral("Voulez-vous vraiment annuler les modifications ?"));
  EXPECT_EQ(main().List->topLevelItemCount(), 0);
  EXPECT_EQ(column("contenu", 3), QStringLiteral("R;D;1;10,000;20;0|"));
}

TEST_F(EditorSaveTest, TransformingAQuoteOpensTheNewOrder) {
  document({.id = 7, .type = "Devis", .numero = 3, .contenu = "R;D;1;10,000;20;0|", .commentaires = ""});
  openStored(7);
  FormDevis& d = form<FormDevis>();
  addLine(d, "9", "9", "20");  // not saved: not carried over

  boxes.answer(MsgResult::No);
  d.btn_transformer_bondecommande->click();
  EXPECT_EQ(boxes.shown.back().text,
            QStringLiteral("Voulez-vous vraiment transformer ce devis en Bon de commande ?\n\nSi vous avez cliqué sur ce "
                           "bouton sans avoir enregistré\nle devis, vos éventuelles modifications seront perdues."));
  EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Confirmation de transformation"));
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));
  EXPECT_TRUE(d.isVisible());

  main().txt_limite->setText(QStringLiteral("0"));  // the new document is found by its id all the same
  boxes.answer(MsgResult::Yes);
  d.btn_transformer_bondecommande->click();
  const int order = lastId();
  EXPECT_NE(order, 7);
  EXPECT_FALSE(d.isVisible());
  FormBonDeCommande& b = form<FormBonDeCommande>();
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.id_piece, QString::number(order));
  EXPECT_EQ(b.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(column("commentaires", order), QStringLiteral(" - Bon de commande suivant Devis n° D000003"));
  EXPECT_EQ(column("transforme", 7), QStringLiteral("Bon de commande"));
  EXPECT_FALSE(main().isEnabled());

  // The order made into an invoice: the invoice is stored and opens in the invoice editor.
  boxes.answer(MsgResult::Yes);
  b.btn_transformer_facture->click();
  EXPECT_EQ(boxes.shown.back().text.section(u'\n', 0, 0),
            QStringLiteral("Voulez-vous vraiment créer une facture à partir de ce bon de commande ?"));
  EXPECT_EQ(column("type_facture", lastId()), QStringLiteral("Facture"));
  EXPECT_EQ(column("transforme", order), QStringLiteral("Facture"));
  EXPECT_FALSE(b.isVisible());
}

TEST_F(EditorSaveTest, TheClientFileHandsANewClientBackToTheEditor) {
  FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
  b.btn_nouveauclient->click();
  FormClients& c = form<FormClients>();
  EXPECT_TRUE(c.isVisible());
  EXPECT_FALSE(b.isEnabled());
  EXPECT_EQ(c.appel_bdc, 1);
  c.Particulier->click();
  c.Mr->click();
  c.txt_nom->setText(QStringLiteral("Zola"));
  c.txt_prenom->setText(QStringLiteral("Emile"));
  c.btn_nouveau_Click();
  c.btn_quitter_Click();
  EXPECT_FALSE(c.isVisible());
  EXPECT_TRUE(b.isEnabled());
  EXPECT_FALSE(main().isEnabled());
  EXPECT_EQ(c.appel_bdc, 0);
  EXPECT_EQ(b.clientKey(), QStringLiteral("#%1").arg(db->scalar(QStringLiteral("SELECT id_client FROM client WHERE nom = 'Zola'"))));
}

TEST_F(EditorSaveTest, EachEditorTellsTheNextNumberOfItsKinds) {
  document({.id = 1, .type = "Devis", .numero = 4});
  document({.id = 2, .type = "Facture", .numero = 9});
  FormDevis& d = form<FormDevis>();
  EXPECT_EQ(d.nouveau_numero_devis(), 5);
  EXPECT_EQ(d.nouveau_numero_bdc(), 1);
  EXPECT_EQ(d.nouveau_numero_facture(), 10);
  EXPECT_EQ(form<FormBonDeCommande>().nouveau_numero_facture(), 10);
}

TEST_F(EditorSaveTest, AQuoteThatCannotBeNumberedIsRefusedAndKept) {
  struct Case {
    const char* name;
    Doc stored;
    QString says;
  } const cases[] = {
      {"past the last number", {.id = 1, .type = "Devis", .numero = 32767}, QStringLiteral("32767")},
      // A restored document holds the largest key a document can have: no new one can be numbered.
      {"no key left", {.id = 2147483647, .type = "Devis", .numero = 1},
       QStringLiteral("La pièce commerciale n'a pas été enregistrée.\n\nLa table « facture » n'a plus de numéro "
                      "libre pour une nouvelle ligne : la colonne « id_facture » a atteint le plus grand numéro "
                      "qu'elle puisse contenir.\n\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(QStringLiteral("DELETE FROM facture"));
    document(c.stored);
    FormDevis& d = openNew<FormDevis>(1);
    chooseClient(d, 1);
    addLine(d, "1", "10", "20");
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    press(d.btn_enregistrer);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown[0].text.contains(c.says)) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("1"));
    leave(d);
  }
}

TEST_F(EditorSaveTest, NoClientEntryMeansNoClient) {
  // The client added from the editor is deleted by another workstation before the client file
  // closes: the editor keeps its entry, which chooses no client.
  FormDevis& d = openNew<FormDevis>(1);
  d.btn_nouveauclient->click();
  FormClients& c = form<FormClients>();
  c.Particulier->click();
  c.Mr->click();
  c.txt_nom->setText(QStringLiteral("Zola"));
  c.txt_prenom->setText(QStringLiteral("Emile"));
  c.btn_nouveau->click();
  db->exec(QStringLiteral("DELETE FROM client WHERE nom = 'Zola'"));
  c.btn_quitter->click();
  EXPECT_EQ(d.clientKey(), QStringLiteral("#RIEN"));

  addLine(d, "1", "10", "20");
  boxes.answer(MsgResult::Ok);
  d.btn_enregistrer->click();
  expectRefusal("Merci de séléctionner un client pour ce devis");
  // No entry selected at all is no client either.
  d.client->setCurrentIndex(-1);
  boxes.answer(MsgResult::Ok);
  d.btn_enregistrer->click();
  expectRefusal("Merci de séléctionner un client pour ce devis");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
}

TEST_F(EditorSaveTest, ARefusedReadStopsTheSaveLikeARefusedWrite) {
  struct Case {
    const char* name;
    int toolbarButton;
    const char* table;
  } cases[] = {{"quote, client snapshot", 1, "client"},
               {"order, client snapshot", 2, "client"},
               {"order, category", 2, "categorie"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main().setEnabled(true);
    main().Toolbar1_ButtonClick(c.toolbarButton);
    DocumentEditor& e = c.toolbarButton == 1 ? static_cast<DocumentEditor&>(form<FormDevis>())
                                             : static_cast<DocumentEditor&>(form<FormBonDeCommande>());
    chooseClient(e, 1);
    addLine(e, "1", "10", "20");
    if (c.toolbarButton == 2) {
      auto& b = static_cast<FormBonDeCommande&>(e);
      b.categorie->setCurrentIndex(b.categorie->findText(QStringLiteral("Travaux")));
    }
    boxes.shown.clear();
    {
      HiddenTable gone(db, c.table);
      boxes.answer(MsgResult::Ok);
      e.btn_enregistrer->click();
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("%1' doesn't exist").arg(QLatin1String(c.table))))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.ListDevis->topLevelItemCount(), 1);
    EXPECT_EQ(e.clientKey(), QStringLiteral("#1"));
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
    leave(e);
  }
}

TEST_F(EditorSaveTest, ADocumentDeletedMeanwhileIsNotSavedAsIfStored) {
  document({.id = 5, .type = "Devis", .contenu = "R;D;1;10,000;20;0|"});
  openStored(5);
  FormDevis& d = form<FormDevis>();
  addLine(d, "2", "30", "20");
  db->exec(QStringLiteral("DELETE FROM facture WHERE id_facture = 5"));  // another workstation
  boxes.answer(MsgResult::Ok);
  d.btn_enregistrer->click();
  expectRefusal("La pièce commerciale n'a pas été enregistrée.\n\nCette pièce commerciale n'existe plus.");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 2);
  EXPECT_FALSE(main().isEnabled());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
}

TEST_F(EditorSaveTest, DepositsReadInPartAreNeverWrittenBack) {
  document({.id = 5, .type = "Bon de commande", .contenu = "R;D;1;100,000;20;0|", .acompte = "30,00", .idCategorie = 5});
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) VALUES "
                          "(5, '2026-12-01', 'Chèque', '10,00'), (5, '2026-12-02', 'Espèces', '20,00')"));
  {
    HiddenTable gone(db, "acompte");
    boxes.answer(MsgResult::Ok);  // the deposit window says it could not read them
    openStored(5);
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  FormBonDeCommande& b = form<FormBonDeCommande>();
  EXPECT_EQ(form<FormAcompte>().List->topLevelItemCount(), 0);
  addLine(b, "1", "5", "20");
  boxes.answer(MsgResult::Ok);
  b.btn_enregistrer->click();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Erreur bloquante"));
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("n'ont pas pu être lus en entier")))
      << boxes.shown[1].text.toStdString();
  EXPECT_TRUE(b.isVisible());
  EXPECT_EQ(b.ListDevis->topLevelItemCount(), 2);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM acompte WHERE id_facture = 5")), QStringLiteral("2"));
  EXPECT_EQ(column("contenu", 5), QStringLiteral("R;D;1;100,000;20;0|"));

  // Read whole at the next opening, the deposits are saved as the window lists them.
  leave(b);
  openStored(5);
  EXPECT_EQ(form<FormAcompte>().List->topLevelItemCount(), 2);
  b.btn_enregistrer->click();
  EXPECT_FALSE(b.isVisible());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM acompte WHERE id_facture = 5")), QStringLiteral("2"));
}

// ---- A lost connection

namespace {

// What the database holds of documents and deposits, in one text: each document's kind, number,
// lines and deposit total, then each deposit's document number and amount.
QString storedDocuments(TestDatabase* db) {
  return db->scalar(QStringLiteral(
      "SELECT CONCAT((SELECT IFNULL(GROUP_CONCAT(CONCAT(type_facture, ' ', numero_facture, ':', contenu, ':', acompte) "
      "ORDER BY id_facture), '') FROM facture), ' / ', (SELECT IFNULL(GROUP_CONCAT(CONCAT(f.numero_facture, ':', "
      "a.montant) ORDER BY a.id_acompte), '') FROM acompte a JOIN facture f ON f.id_facture = a.id_facture))"));
}

}  // namespace

TEST_F(EditorSaveTest, AQuoteSavedAfterItsConnectionWasEndedIsStoredOnce) {
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  addLine(d, "2", "10", "20");
  TestDatabase::killShared();
  // The save's first statements only read: they run again on a new connection, and the
  // document is then written once, on it.
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(main().isEnabled());
  EXPECT_EQ(storedDocuments(db), QStringLiteral("Devis 1:REF;Désignation REF;2;10,000;20;0|:0 / "));
  EXPECT_EQ(column("client", 1), QStringLiteral("ACME;;;;;;;;"));
  EXPECT_EQ(main().StatusBar1->text(), QStringLiteral("1 élément(s)"));
}

TEST_F(EditorSaveTest, ASaveWhoseConnectionIsEndedMidwayStoresNothingAndTheNextSaveStoresOnce) {
  document({.id = 9, .type = "Bon de commande", .numero = 4, .acompte = "5,00", .idCategorie = 5});
  db->exec(QStringLiteral("INSERT INTO acompte (id_facture, date_acompte, mode_paiement, montant) "
                          "VALUES (9, '2026-11-03', 'Chèque', '5,00')"));
  struct Case {
    const char* name;
    const char* endsOn;  // the table whose insert ends the connection, inside the save's transaction
    std::function<DocumentEditor&()> open;
    const char* storedAfter;
  } cases[] = {
      {"new quote", "facture",
       [&]() -> DocumentEditor& {
         FormDevis& d = openNew<FormDevis>(1);
         chooseClient(d, 1);
         addLine(d, "1", "10", "20");
         return d;
       },
       "Bon de commande 4:R;D;1;10,000;20;0|:5,00,Devis 1:REF;Désignation REF;1;10,000;20;0|:0 / 4:5,00"},
      {"new order, after its row and before its deposits", "acompte",
       [&]() -> DocumentEditor& {
         FormBonDeCommande& b = openNew<FormBonDeCommande>(2);
         chooseClient(b, 1);
         addLine(b, "1", "100", "20");
         b.categorie->setCurrentIndex(b.categorie->findText(QStringLiteral("Travaux")));
         FormAcompte& a = form<FormAcompte>();
         a.mode_paiement->setCurrentIndex(0);
         a.txt_montant_ttc->setText(QStringLiteral("30"));
         a.btn_ajouter_Click();
         a.btn_fermer_Click();
         return b;
       },
       "Bon de commande 4:R;D;1;10,000;20;0|:5,00,Devis 1:REF;Désignation REF;1;10,000;20;0|:0,"
       "Bon de commande 5:REF;Désignation REF;1;100,000;20;0|:30,00 / 4:5,00,5:30,00"},
      {"stored order, after its update and the removal of its deposits", "acompte",
       [&]() -> DocumentEditor& {
         openStored(9);
         FormBonDeCommande& b = form<FormBonDeCommande>();
         addLine(b, "3", "1", "20");
         return b;
       },
       "Bon de commande 4:R;D;1;10,000;20;0|REF;Désignation REF;3;1,000;20;0|:5,00,Devis 1:REF;Désignation REF;1;10,000;20;0|:0,"
       "Bon de commande 5:REF;Désignation REF;1;100,000;20;0|:30,00 / 5:30,00,4:5,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentEditor& editor = c.open();
    const QStringList typedLines = [&] {
      QStringList lines;
      for (int i = 0; i < editor.ListDevis->topLevelItemCount(); ++i) lines << rowCells(editor, i).join(u'|');
      return lines;
    }();
    const QString before = storedDocuments(db);
    db->exec(QStringLiteral("CREATE TRIGGER end_connection BEFORE INSERT ON %1 FOR EACH ROW KILL CONNECTION_ID()")
                 .arg(QLatin1String(c.endsOn)));
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(editor.btn_enregistrer, Qt::LeftButton);
    db->exec(QStringLiteral("DROP TRIGGER end_connection"));

    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageRequest box = boxes.shown[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("La pièce commerciale n'a pas été enregistrée.\n\n"
                                                   "La connexion à la base de données a été interrompue.\n")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("Connection was killed"))) << box.text.toStdString();
    EXPECT_EQ(box.title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(storedDocuments(db), before);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.isEnabled());
    EXPECT_FALSE(main().isEnabled());
    QStringList kept;
    for (int i = 0; i < editor.ListDevis->topLevelItemCount(); ++i) kept << rowCells(editor, i).join(u'|');
    EXPECT_EQ(kept, typedLines);

    boxes.shown.clear();
    QTest::mouseClick(editor.btn_enregistrer, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(storedDocuments(db), QString::fromUtf8(c.storedAfter));
  }
}

TEST_F(EditorSaveTest, ASaveHeldPastTheTimeLimitSaysSoAndTheEditorAnswersAgain) {
  const TimeLimitsForTest limits({5, 2, 2});
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  addLine(d, "1", "10", "20");
  // Another connection holds the documents' table past the time limit.
  TestDatabase::admin(QStringLiteral("LOCK TABLES %1.facture WRITE").arg(db->name()));
  boxes.answer(MsgResult::Ok);
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  const qint64 waited = clock.elapsed();
  TestDatabase::admin(QStringLiteral("UNLOCK TABLES"));

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral(
      "La pièce commerciale n'a pas été enregistrée.\n\nLa base de données n'a pas répondu dans le délai de 2 secondes.\n")))
      << boxes.shown[0].text.toStdString();
  // The lock was held for as long as the test wanted: only the time limit ended the wait.
  EXPECT_LT(waited, 10000);
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.isEnabled());
  EXPECT_EQ(storedDocuments(db), QStringLiteral(" / "));

  addLine(d, "2", "5", "20");
  boxes.shown.clear();
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(storedDocuments(db),
            QStringLiteral("Devis 1:REF;Désignation REF;1;10,000;20;0|REF;Désignation REF;2;5,000;20;0|:0 / "));
}

TEST_F(EditorSaveTest, ASaveWhileTheDatabaseIsUnreachableKeepsEverythingAndTheNextOneStores) {
  writeConfig(db->lockableAccount());
  FormDevis& d = openNew<FormDevis>(1);
  chooseClient(d, 1);
  addLine(d, "3", "12", "20");
  db->lockAccount(true);
  TestDatabase::killShared();

  boxes.answer(MsgResult::Ok);
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("La pièce commerciale n'a pas été enregistrée.\n\n")))
      << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(d.clientKey(), QStringLiteral("#1"));
  EXPECT_EQ(storedDocuments(db), QStringLiteral(" / "));

  db->lockAccount(false);
  QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(storedDocuments(db), QStringLiteral("Devis 1:REF;Désignation REF;3;12,000;20;0|:0 / "));
}

TEST_F(EditorSaveTest, ATransformationWhoseRegisterCannotBeReadAfterItNamesTheDocumentItMade) {
  struct Case {
    const char* target;
    const char* made;
  } const cases[] = {{"Bon de commande", "B000001"}, {"Facture", "F000001"}};
  // Each quote's id stands above the one that the document made before it took.
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    id += 10;
    document({.id = id, .type = "Devis", .numero = id});
    DocumentEditor& e = openFromRegister(id, QStringLiteral("Devis"));
    ASSERT_TRUE(e.isVisible());
    FormDevis& d = form<FormDevis>();
    QPushButton* button = QLatin1String(c.target) == QLatin1String("Facture") ? d.btn_transformer_facture
                                                                             : d.btn_transformer_bondecommande;
    {
      // The register reads the payments of every invoice it lists.
      HiddenTable gone(db, "versement");
      boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
      press(button);
      ASSERT_FALSE(boxes.shown.empty());
      boxes.shown.erase(boxes.shown.begin());  // the question
    }
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes,
        QStringLiteral("La pièce %1 a été créée par la transformation, mais la liste des pièces commerciales n'a pas "
                       "pu être lue")
            .arg(QLatin1String(c.made)),
        QStringLiteral("versement' doesn't exist")));
    EXPECT_EQ(column("type_facture", lastId()), QString::fromUtf8(c.target));
    boxes.shown.clear();
    if (DocumentEditor* made = Forms::byRole<DocumentEditor>(QString::fromUtf8(c.target)); made && made->isVisible()) {
      leave(*made);
    }
  }
}

TEST_F(EditorSaveTest, PaymentsReadInPartAreNamedAndNeverWrittenBack) {
  document({.id = 6, .type = "Facture", .contenu = "R;D;1;100,000;20;0|", .idCategorie = 5});
  db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) VALUES "
                          "(6, '2026-12-01', 'Chèque', '10,00')"));
  Form1& shell = main();  // loaded, its register read
  {
    HiddenTable gone(db, "versement");
    boxes.answer(MsgResult::Ok);  // the payment window says it could not read them
    // Opened by its id: the register, whose page reads the payments too, is not read again.
    shell.openDocument(6);
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  FormFacture& f = form<FormFacture>();
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);  // "Voulez-vous vraiment enregistrer la facture ?"
  QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].title, QStringLiteral("Erreur bloquante"));
  EXPECT_EQ(boxes.shown[2].text,
            QStringLiteral("La pièce commerciale n'a pas été enregistrée.\n\nLes versements de cette pièce n'ont pas pu "
                           "être lus en entier à son ouverture : l'enregistrement les remplacerait par une liste "
                           "incomplète. Fermez la pièce et ouvrez-la de nouveau."));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM versement WHERE id_facture = 6")), QStringLiteral("1"));
  leave(f);
}

TEST_F(EditorSaveTest, ATextABackupCouldNotHoldAsItWillBeStoredIsRefusedNamingItsFields) {
  // A client stored before its texts were checked together: its snapshot would hold "#;#".
  db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, societe, adresse) "
                          "VALUES (2, '2026-01-01', 'ACME#', '#2 rue')"));
  const QString comments = QStringLiteral("« Commentaires / Description des prestations »");
  struct Case {
    const char* name;
    int client;
    const char* reference;
    const char* designation;
    const char* comments;  // typed key by key; "\n" is Enter
    QString refusal;       // a part of the message; empty: stored, and the next backup succeeds
  } const cases[] = {
      {"a separator made by a comment's line break", 1, "R", "D", "Remise #;\nsuite",
       comments + QStringLiteral(" ne peut pas être enregistré ainsi : une sauvegarde de la base ne pourrait pas "
                                 "contenir les commentaires tels qu'ils sont enregistrés (chaque retour à la "
                                 "ligne y devient « #;R;# »), « Remise #;#;R;#suite », qui contient « #;# »")},
      {"a separator after a comment's line break", 1, "R", "D", "Remise\n;# suite", comments},
      {"the line-break mark typed as text", 1, "R", "D", "voir #;R;# plus bas",
       comments + QStringLiteral(" ne peut pas être enregistré tel qu'il est saisi : « #;R;# » y marque un "
                                 "retour à la ligne")},
      {"half a line-break mark before a line break", 1, "R", "D", "a #;R;\nsuite",
       comments + QStringLiteral(" ne peut pas être enregistré tel qu'il est saisi")},
      {"a separator made by a line's reference and designation", 1, "R#", "#D", "",
       QStringLiteral("Les champs « REFERENCE de la ligne 1 » et « DESIGNATION de la ligne 1 » ne peuvent pas "
                      "être enregistrés ainsi : une sauvegarde de la base ne pourrait pas contenir les lignes de "
                      "la pièce telles qu'elles sont enregistrées, « R#;#D;1;10,000;20;0| », qui contient « #;# »")},
      {"a snapshot made of the client's company and address", 2, "R", "D", "",
       QStringLiteral("Les champs « Nom Société » et « Adresse » ne peuvent pas être enregistrés ainsi : une "
                      "sauvegarde de la base ne pourrait pas contenir la fiche du client que garde chaque pièce, "
                      "« ACME#;#2 rue;;;;;;; »")},
      {"marks that stand apart", 1, "R#", "D#", "Remise #\n#;R suite #", QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormDevis& d = openNew<FormDevis>(1);
    chooseClient(d, c.client);
    enter(d, c.reference, "1", "10", "20");
    d.designation->setText(QString::fromUtf8(c.designation));
    QTest::keyClick(d.designation, Qt::Key_Return);
    ASSERT_EQ(d.ListDevis->topLevelItemCount(), 1);
    QTest::mouseClick(d.commentaires->viewport(), Qt::LeftButton);
    const QStringList lines = QString::fromUtf8(c.comments).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(d.commentaires, Qt::Key_Return);
      QTest::keyClicks(d.commentaires, lines[i]);
    }
    ASSERT_EQ(d.commentaires->toPlainText(), QString::fromUtf8(c.comments));
    ASSERT_TRUE(d.btn_enregistrer->isVisible() && d.btn_enregistrer->isEnabled());
    const size_t shown = boxes.shown.size();
    if (!c.refusal.isEmpty()) boxes.answer(MsgResult::Ok);
    QTest::mouseClick(d.btn_enregistrer, Qt::LeftButton);
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(boxes.shown.size(), shown);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(d.commentaires->toPlainText(), QString());
      expectBackupWrites();
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), shown + 1);
    EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown.back().text.contains(c.refusal)) << boxes.shown.back().text.toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.commentaires->toPlainText(), QString::fromUtf8(c.comments));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM facture")), QStringLiteral("0"));
    leave(d);
  }
}

TEST_F(EditorSaveTest, ANumberTypedInAnAmountBoxIsStoredAsTheProgramWritesIt) {
  FormFacture& f = openNew<FormFacture>(3);
  chooseClient(f, 1);
  f.categorie->setCurrentIndex(f.categorie->findText(QStringLiteral("Travaux")));
  enter(f, "R", "1", "100", "20");
  f.r->clear();
  QTest::keyClicks(f.r, QStringLiteral("05"));
  QTest::keyClick(f.r, Qt::Key_Return);
  ASSERT_EQ(f.ListDevis->topLevelItemCount(), 1);
  for (const auto& [box, typed] : {std::pair{f.port, "+04,500"}, std::pair{f.acompte, " 12,50 "}}) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromUtf8(typed));
  }
  boxes.answer(MsgResult::Yes);
  ASSERT_TRUE(f.btn_enregistrer->isVisible() && f.btn_enregistrer->isEnabled());
  QTest::mouseClick(f.btn_enregistrer, Qt::LeftButton);
  ASSERT_FALSE(f.isVisible());
  const int id = lastId();
  EXPECT_EQ(column("contenu", id), QStringLiteral("R;Désignation R;1;100,000;20;5|"));
  EXPECT_EQ(column("port", id), QStringLiteral("4,5"));
  EXPECT_EQ(column("acompte", id), QStringLiteral("12,5"));
}

TEST_F(EditorSaveTest, AClientWhoseTextsCannotBeKeptTogetherIsCorrectedFromTheEditorWithoutLosingTheDocument) {
  // Each text is fine alone; joined in a document's client snapshot they hold "#;#".
  db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, societe, adresse) "
                          "VALUES (2, '2026-01-01', 'Studio C#', '#2 rue Haute')"));
  struct Case {
    const char* type;
    int id;  // 0: a new document
  } const cases[] = {{"Devis", 0}, {"Bon de commande", 11}, {"Facture", 12}, {"Avoir", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const QString type = QString::fromUtf8(c.type);
    db->exec(QStringLiteral("UPDATE client SET adresse = '#2 rue Haute' WHERE id_client = 2"));
    DocumentEditor* opened = nullptr;
    if (c.id == 0) {
      opened = &openNew<FormDevis>(1);
      chooseClient(*opened, 2);
    } else {
      document({.id = c.id, .type = c.type, .numero = c.id, .idClient = 2, .idCategorie = 5});
      opened = &openFromRegister(c.id, type);
    }
    DocumentEditor& e = *opened;
    ASSERT_TRUE(e.isVisible());
    addLine(e, "2", "15", "20");
    e.commentaires->setPlainText(QStringLiteral("Livraison le matin"));
    const int lines = e.ListDevis->topLevelItemCount();

    // Refused, naming the client file's texts, with the offer to open that file.
    boxes.answer(MsgResult::Yes);
    press(e.btn_enregistrer);
    ASSERT_FALSE(boxes.shown.empty());
    const MessageRequest& refusal = boxes.shown.back();
    EXPECT_EQ(refusal.title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(refusal.style, MsgStyle::ExclamationYesNo);
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("fiche client"))) << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("Les champs « Nom Société » et « Adresse »")))
        << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("Voulez-vous ouvrir la fiche de ce client")));

    // The client file shows the client; the editor waits, disabled, with what it holds.
    FormClients& file = form<FormClients>();
    ASSERT_TRUE(file.isVisible());
    EXPECT_FALSE(e.isEnabled());
    EXPECT_TRUE(e.isVisible());
    EXPECT_FALSE(main().isEnabled());
    EXPECT_EQ(file.txt_societe->text(), QStringLiteral("Studio C#"));
    EXPECT_EQ(file.txt_adresse->text(), QStringLiteral("#2 rue Haute"));
    QTest::mouseClick(file.txt_adresse, Qt::LeftButton);
    QTest::keyClick(file.txt_adresse, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file.txt_adresse, QStringLiteral("2 rue Haute"));
    press(file.btn_appliquer);
    press(file.btn_quitter);
    EXPECT_FALSE(file.isVisible());

    // Back in the editor: the same client, lines and comments; saved this time, with the
    // snapshot taken from the corrected client.
    ASSERT_TRUE(e.isEnabled());
    EXPECT_EQ(e.clientKey(), QStringLiteral("#2"));
    EXPECT_EQ(e.ListDevis->topLevelItemCount(), lines);
    EXPECT_EQ(e.commentaires->toPlainText(), QStringLiteral("Livraison le matin"));
    if (type == QLatin1String("Facture")) boxes.answer(MsgResult::Yes);
    press(e.btn_enregistrer);
    EXPECT_FALSE(e.isVisible());
    const int id = c.id == 0 ? lastId() : c.id;
    EXPECT_EQ(column("client", id), QStringLiteral("Studio C#;2 rue Haute;;;;;;;"));
    EXPECT_EQ(column("commentaires", id), QStringLiteral("Livraison le matin"));
    EXPECT_EQ(boxes.pending(), 0u);
  }
}

TEST_F(EditorSaveTest, EveryChoiceMadeInTheEditorSurvivesTheClientFileOpenedToCorrectTheClient) {
  // Client 2's texts cannot be kept together in a snapshot until its address is corrected; it has
  // the invoices F000001 (id 21) and F000003 (id 23).
  db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, societe, adresse) "
                          "VALUES (2, '2026-01-01', 'Studio C#', '#2 rue Haute')"));
  db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (6, 'Vente')"));
  document({.id = 21, .type = "Facture", .numero = 1, .idClient = 2, .idCategorie = 5});
  document({.id = 23, .type = "Facture", .numero = 3, .idClient = 2, .idCategorie = 5});
  struct Case {
    const char* name;
    const char* type;
    int id;  // 0: a new document
    std::function<void(DocumentEditor&)> choose;
    const char* column;  // what the choices are stored in
    const char* stored;
  };
  const auto linkedInvoice = [](const char* key) {
    return [key](DocumentEditor& e) {
      QComboBox* list = static_cast<FormAvoir&>(e).FactureLiee;
      list->setCurrentIndex(list->findData(QString::fromUtf8(key)));
    };
  };
  const auto categoryAndCarriage = [](DocumentEditor& e) {
    auto* invoice = dynamic_cast<FormFacture*>(&e);
    QComboBox* list = invoice ? invoice->categorie : static_cast<FormBonDeCommande&>(e).categorie;
    list->setCurrentIndex(list->findText(QStringLiteral("Vente")));
    QTest::mouseClick(e.port, Qt::LeftButton);
    QTest::keyClick(e.port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e.port, QStringLiteral("7.5"));
  };
  const Case cases[] = {
      {"a stored credit note linked to F000003, F000001 chosen", "Avoir", 30, linkedInvoice("#21"), "transforme", "21"},
      {"a new credit note linked to no invoice", "Avoir", 0, linkedInvoice("#VIDE"), "transforme", "VIDE"},
      {"a new credit note linked to F000003", "Avoir", 0, linkedInvoice("#23"), "transforme", "23"},
      {"a stored invoice given another category and a carriage", "Facture", 31, categoryAndCarriage,
       "CONCAT(id_categorie, '|', port)", "6|7,5"},
      {"a new order given a category and a carriage", "Bon de commande", 0, categoryAndCarriage,
       "CONCAT(id_categorie, '|', port)", "6|7,5"},
  };
  document({.id = 30, .type = "Avoir", .numero = 1, .idClient = 2, .transforme = "23"});
  document({.id = 31, .type = "Facture", .numero = 4, .idClient = 2, .idCategorie = 5});
  main().show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->exec(QStringLiteral("UPDATE client SET adresse = '#2 rue Haute' WHERE id_client = 2"));
    const QString type = QString::fromUtf8(c.type);
    DocumentEditor* opened = nullptr;
    if (c.id == 0) {
      main().Toolbar1_ButtonClick(type == QLatin1String("Avoir") ? 4 : 2);
      opened = Forms::byRole<DocumentEditor>(type);
      chooseClient(*opened, 2);
    } else {
      opened = &openFromRegister(c.id, type);
    }
    DocumentEditor& e = *opened;
    ASSERT_TRUE(e.isVisible());
    if (c.id == 0) addLine(e, "1", "15", "20");
    c.choose(e);
    const QStringList chosen = [&] {
      QStringList shown;
      for (const QComboBox* list : e.findChildren<QComboBox*>()) shown << list->currentText();
      return shown << e.port->text();
    }();

    // Refused, the client file opened on the client and corrected, and the save clicked again.
    boxes.answer(MsgResult::Yes);
    press(e.btn_enregistrer);
    FormClients& file = form<FormClients>();
    ASSERT_TRUE(file.isVisible());
    QTest::mouseClick(file.txt_adresse, Qt::LeftButton);
    QTest::keyClick(file.txt_adresse, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(file.txt_adresse, QStringLiteral("2 rue Haute"));
    press(file.btn_appliquer);
    press(file.btn_quitter);
    ASSERT_TRUE(e.isEnabled());
    // Every list shows what the user chose, and the save stores it, with no other message.
    QStringList shown;
    for (const QComboBox* list : e.findChildren<QComboBox*>()) shown << list->currentText();
    EXPECT_EQ(shown << e.port->text(), chosen);
    const size_t before = boxes.shown.size();
    if (type == QLatin1String("Facture")) boxes.answer(MsgResult::Yes);
    press(e.btn_enregistrer);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(boxes.shown.size(), before + (type == QLatin1String("Facture") ? 1 : 0));
    const int id = c.id == 0 ? lastId() : c.id;
    EXPECT_EQ(column(c.column, id), QString::fromUtf8(c.stored));
    EXPECT_EQ(column("client", id), QStringLiteral("Studio C#;2 rue Haute;;;;;;;"));
    EXPECT_EQ(boxes.pending(), 0u);
  }
}
