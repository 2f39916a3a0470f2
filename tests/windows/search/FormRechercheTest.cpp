/*
 * Tests the document search window opened from the main window's toolbar. The fixture fills eight
 * documents of every kind and state, snapshots how the register shows each row, then opens the
 * search, sets criteria through its widgets and launches it. Each test checks the keys the
 * register lists afterwards, compares each found row with its snapshot so results look as the
 * register shows them, and checks the status bar text and message boxes. Read failures come from
 * hiding a table or stopping the server for a single search or opening.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/search/FormRecherche.h"
#include "windows/shell/Form1.h"

namespace {

// What the register shows of one row: its key, texts, colours, weights and printed mark.
struct Shown {
  // The row's UserRole data, "<id>#", which identifies the document.
  QString key;
  QStringList cells;
  // Foreground colour names in #rrggbb form, one per column.
  QStringList colours;
  QList<bool> bold;
  bool printed = false;
  // Compares every field, so a found row must match the register's row exactly.
  bool operator==(const Shown&) const = default;
};

// Lets gtest print a Shown value when a comparison fails.
void PrintTo(const Shown& s, std::ostream* os) {
  *os << s.key.toStdString() << " [" << s.cells.join(u'|').toStdString() << "] "
      << s.colours.join(u',').toStdString() << (s.printed ? " printed" : "");
}

class FormRechercheTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // An account that a test can lock out, as a stopped server refuses the program.
    writeConfig(db->lockableAccount());
    db->exec(QStringLiteral("INSERT INTO categorie (id_categorie, categorie) VALUES (3, 'Travaux'), (4, 'Ventes')"));
    client(1, "Durand", "Paul", "");
    // Company names holding "%" and "_", and near-twins of them, check that a search takes those
    // characters literally.
    client(2, "", "", "Martin 100%");
    client(3, "", "", "Dupont_Jean");
    client(4, "", "", "DupontXJean");
    client(5, "", "", "Martin 1000");
    // Every kind and state, in December but for an older quote.
    document(1, "Devis", 5, "Durand Paul;1 rue Haute;75001;Paris", "2026-12-01", "0", "Facture");
    document(2, "Bon de commande", 7, "Martin 100%;2 rue Basse;69000;Lyon", "2026-12-02", "30,00", "", "", 3);
    document(3, "Facture", 12, "Dupont_Jean;3 quai;13000;Marseille", "2026-12-03", "0", "", "oui", 3);
    payment(3, "50,00");  // money due
    document(4, "Facture", 13, "DupontXJean;4 place;33000;Bordeaux", "2026-12-04");
    payment(4, "120,00");  // settled
    document(5, "Facture", 14, "Martin 1000;5 cours;31000;Toulouse", "2026-12-05", "0", "", "", 4);
    payment(5, "200,00");  // overpaid
    document(6, "Avoir", 2, "Durand Paul;1 rue Haute;75001;Paris", "2026-12-06", "0", "4");
    // Dated in November, so the default date range leaves it out.
    document(7, "Devis", 12, "Durand Paul;1 rue Haute;75001;Paris", "2026-11-20");
    // Another client whose address holds the first one's name.
    document(8, "Devis", 8, "Leroy;8 avenue Durand Paul;44000;Nantes", "2026-12-10", "0", "", "oui");
    main = &form<Form1>();
    // A limit of 200 keeps all eight documents in the register.
    main->txt_limite->setText(QStringLiteral("200"));
    QTest::mouseClick(main->btn_rafraichir, Qt::LeftButton);
    // The reference each search result is compared against, keyed by row key.
    for (const Shown& s : rows()) registerRows[s.key] = s;
    ASSERT_EQ(registerRows.size(), 8u);
  }

  void client(int id, const char* nom, const char* prenom, const char* societe) {
    db->exec(QStringLiteral("INSERT INTO client (id_client, date_creation, civilite, nom, prenom, societe) "
                            "VALUES (?, '2026-01-01', '', ?, ?, ?)"),
             {id, QString::fromUtf8(nom), QString::fromUtf8(prenom), QString::fromUtf8(societe)});
  }
  // Every document belongs to client 1; the client text decides what the client filter matches, as
  // case 8 shows.
  void document(int id, const char* type, int numero, const char* client, const char* date,
                const char* acompte = "0", const char* transforme = "", const char* imprime = "", int categorie = 0) {
    db->exec(QStringLiteral("INSERT INTO facture (id_facture, numero_facture, type_facture, id_client, client, "
                            "date_creation, date_echeance, contenu, port, acompte, commentaires, id_categorie, "
                            "transforme, est_imprime) VALUES (?, ?, ?, 1, ?, ?, ?, 'R;D;1;100,000;20;0|', '0', ?, "
                            "'', ?, ?, ?)"),
             {id, numero, QString::fromUtf8(type), QString::fromUtf8(client), QString::fromUtf8(date),
              QString::fromUtf8(date), QString::fromUtf8(acompte), categorie, QString::fromUtf8(transforme),
              QString::fromUtf8(imprime)});
  }
  void payment(int idFacture, const char* montant) {
    db->exec(QStringLiteral("INSERT INTO versement (id_facture, date_versement, mode_paiement, montant) "
                            "VALUES (?, '2026-12-07', 'Chèque', ?)"),
             {idFacture, QString::fromUtf8(montant)});
  }

  std::vector<Shown> rows() const {
    std::vector<Shown> shown;
    for (int i = 0; i < main->List->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = main->List->topLevelItem(i);
      Shown s;
      s.key = item->data(0, Qt::UserRole).toString();
      // Reads the first 13 columns of each row.
      for (int c = 0; c < 13; ++c) {
        s.cells << item->text(c);
        s.colours << item->foreground(c).color().name();
        s.bold << item->font(c).bold();
      }
      s.printed = !item->icon(0).isNull();
      shown.push_back(s);
    }
    return shown;
  }
  QStringList keys() const {
    QStringList k;
    for (const Shown& s : rows()) k << s.key;
    return k;
  }

  // Opens the search from the main window's toolbar.
  FormRecherche& open() {
    // The search is the sixth action of the main toolbar.
    QAction* action = main->Toolbar1->actions().at(5);
    QTest::mouseClick(main->Toolbar1->widgetForAction(action), Qt::LeftButton);
    return form<FormRecherche>();
  }
  // Fails the calling test when the text is not among the items, rather than leaving the previous
  // choice in place.
  static void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
  }
  void launch(FormRecherche& w) { QTest::mouseClick(w.btn_LancerRecherche, Qt::LeftButton); }

  Form1* main = nullptr;
  std::map<QString, Shown> registerRows;
};

}  // namespace

TEST_F(FormRechercheTest, OpensFromTheToolbarWithItsCriteriaReset) {
  FormRecherche& w = open();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Rechercher une piéce commerciale"));
  // The search is modal over the main window, which stays disabled while it is open.
  EXPECT_FALSE(main->isEnabled());
  EXPECT_EQ(w.Recherche_numero->text(), QString());
  ASSERT_EQ(w.Recherche_type->count(), 5);
  EXPECT_EQ(w.Recherche_type->itemText(1), QStringLiteral("Avoir"));
  EXPECT_EQ(w.Recherche_type->itemText(4), QStringLiteral("Facture"));
  EXPECT_EQ(w.Recherche_type->currentText(), QString());
  QStringList clients;
  for (int i = 0; i < w.Recherche_client->count(); ++i) clients << w.Recherche_client->itemText(i);
  // Companies first by company name, then persons by surname.
  ASSERT_EQ(clients.size(), 6);
  EXPECT_EQ(clients.first(), QString());
  EXPECT_EQ(clients.last(), QStringLiteral("Durand Paul"));
  for (const char* name : {"Dupont_Jean", "DupontXJean", "Martin 100%", "Martin 1000"}) {
    EXPECT_TRUE(clients.contains(QString::fromUtf8(name))) << name;
  }
  QStringList categories;
  for (int i = 0; i < w.categorie->count(); ++i) categories << w.categorie->itemText(i);
  EXPECT_EQ(categories, (QStringList{"", "Travaux", "Ventes"}));
  EXPECT_EQ(w.Recherche_Date1->date(), QDate(2026, 12, 1));
  // The default range starts on 1 December, which leaves out the November quote.
  EXPECT_EQ(w.Recherche_date2->date(), QDate(2026, 12, 14));

  // A search, then the window opened again: the criteria are back to their start.
  QTest::keyClicks(w.Recherche_numero, "F000012");
  choose(w.categorie, QStringLiteral("Travaux"));
  w.Recherche_Date1->setDate(QDate(2026, 1, 1));
  launch(w);
  // Launching closes the window and enables the main window again.
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
  open();
  EXPECT_EQ(w.Recherche_numero->text(), QString());
  EXPECT_EQ(w.Recherche_type->currentText(), QString());
  EXPECT_EQ(w.categorie->currentText(), QString());
  // Reopening resets the number, kind, category and start date.
  EXPECT_EQ(w.Recherche_Date1->date(), QDate(2026, 12, 1));
}

TEST_F(FormRechercheTest, EscapeInAnyCriterionClosesWithoutSearching) {
  const std::vector<Shown> before = rows();
  FormRecherche& w = open();
  // The test keeps the reference from the first open, so it relies on form<FormRecherche>() giving
  // back the same window each time.
  for (QWidget* criterion : std::initializer_list<QWidget*>{w.Recherche_numero, w.Recherche_type, w.Recherche_client,
                                                            w.categorie, w.Recherche_Date1, w.Recherche_date2}) {
    open();
    ASSERT_TRUE(w.isVisible());
    QTest::keyClick(criterion, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible()) << criterion->objectName().toStdString();
    EXPECT_TRUE(main->isEnabled());
  }
  open();
  QTest::mouseClick(w.btn_annuler, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
  // Neither Escape nor Cancel changes the register.
  EXPECT_EQ(rows(), before);
}

TEST_F(FormRechercheTest, TheNumberChoosesTheKindAndIsCheckedInOrder) {
  const QString message1 = QStringLiteral(
      "Un numéro de piéce commerciale commence toujours pas son type: B pour un bon de commande, D pour un devis, F "
      "pour une facture\r\nExemple: Devis n°1 aura pour numéro D000001");
  const QString message2 = QStringLiteral(
      "Un numéro de piéce commerciale fait obligatoirement 7 caractères !\r\nExemple pour le devis n°1:\r\nD000001");
  const QString message3 = QStringLiteral("Le numéro de facture n'est pas valide !");
  struct Case {
    const char* typed;
    const char* chosenKind;
    QString message;         // empty: the search runs
    const char* kindAfter;   // the kind list afterwards
    QStringList found;       // the register's keys when the search ran
  } cases[] = {
      {"d000012", "", message1, "", {}},
      {"X000001", "Devis", message1, "Devis", {}},
      {" 000012", "", message1, "", {}},
      {"D12", "", message2, "Devis", {}},
      {"F0000012", "Devis", message2, "Facture", {}},
      {"D00001X", "", message3, "Devis", {}},
      {"F+00012", "", message3, "Facture", {}},
      {"F 00012", "", message3, "Facture", {}},
      {"F000012", "Devis", {}, "Facture", {"3#"}},
      {"A000002", "", {}, "Avoir", {"6#"}},
      {"B000007", "Facture", {}, "Bon de commande", {"2#"}},
      // Quote 12 is older than the first of the month.
      {"D000012", "", {}, "Devis", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Restores the full register so a rejected case can be compared with it.
    main->Refresh_ListItems();
    const std::vector<Shown> before = rows();
    FormRecherche& w = open();
    if (*c.chosenKind) choose(w.Recherche_type, QString::fromUtf8(c.chosenKind));
    QTest::keyClicks(w.Recherche_numero, c.typed);
    // A message is expected, so its box is answered in advance.
    if (!c.message.isEmpty()) boxes.answer(MsgResult::Ok);
    const size_t shown = boxes.shown.size();
    launch(w);
    EXPECT_EQ(w.Recherche_type->currentText(), QString::fromUtf8(c.kindAfter));
    if (c.message.isEmpty()) {
      EXPECT_EQ(boxes.shown.size(), shown);
      EXPECT_FALSE(w.isVisible());
      EXPECT_TRUE(main->isEnabled());
      EXPECT_EQ(keys(), c.found);
      EXPECT_EQ(main->StatusBar1->text(), QStringLiteral("Résultat de la recherche: %1 élément(s)").arg(c.found.size()));
    } else {
      ASSERT_EQ(boxes.shown.size(), shown + 1);
      EXPECT_EQ(boxes.shown.back().text, c.message);
      EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Attention !"));
      EXPECT_EQ(boxes.shown.back().style, MsgStyle::Exclamation);
      EXPECT_TRUE(w.isVisible());
      EXPECT_FALSE(main->isEnabled());
      // A rejected number keeps the window open and the register as it was; Cancel then closes the
      // window before the next case.
      EXPECT_EQ(rows(), before);
      QTest::mouseClick(w.btn_annuler, Qt::LeftButton);
    }
  }
}

TEST_F(FormRechercheTest, EachCriterionFindsItsDocumentsShownAsTheRegisterShowsThem) {
  struct Case {
    const char* name;
    const char* kind;
    const char* client;
    const char* category;
    QDate from;  // null: the default dates
    QDate to;
    QStringList found;
  } cases[] = {
      {"none", "", "", "", {}, {}, {"8#", "6#", "5#", "4#", "3#", "2#", "1#"}},
      {"kind", "Facture", "", "", {}, {}, {"5#", "4#", "3#"}},
      // The client's name also found in another client's address.
      {"client", "", "Durand Paul", "", {}, {}, {"8#", "6#", "1#"}},
      {"category", "", "", "Travaux", {}, {}, {"3#", "2#"}},
      {"kind and category", "Facture", "", "Ventes", {}, {}, {"5#"}},
      {"dates", "", "", "", QDate(2026, 11, 1), QDate(2026, 12, 2), {"7#", "2#", "1#"}},
      {"one day", "", "", "", QDate(2026, 12, 4), QDate(2026, 12, 4), {"4#"}},
      {"start after end", "", "", "", QDate(2026, 12, 10), QDate(2026, 12, 1), {}},
      // "%" and "_" in a name match themselves only.
      {"percent", "", "Martin 100%", "", {}, {}, {"2#"}},
      {"underscore", "", "Dupont_Jean", "", {}, {}, {"3#"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRecherche& w = open();
    if (*c.kind) choose(w.Recherche_type, QString::fromUtf8(c.kind));
    if (*c.client) choose(w.Recherche_client, QString::fromUtf8(c.client));
    if (*c.category) choose(w.categorie, QString::fromUtf8(c.category));
    if (c.from.isValid()) {
      w.Recherche_Date1->setDate(c.from);
      w.Recherche_date2->setDate(c.to);
    }
    launch(w);
    EXPECT_EQ(keys(), c.found);
    EXPECT_EQ(main->StatusBar1->text(), QStringLiteral("Résultat de la recherche: %1 élément(s)").arg(c.found.size()));
    // Each result row must look just as it does in the full register, colours and printed mark
    // included.
    for (const Shown& s : rows()) EXPECT_EQ(s, registerRows[s.key]);
  }
}

TEST_F(FormRechercheTest, ADateWithADay0IsFoundFromTheFirstOfItsMonthAndShownAsTheRegisterShowsIt) {
  document(20, "Facture", 20, "Petit;1 rue;75001;Paris", "2009-05-00");
  document(21, "Devis", 21, "Petit;1 rue;75001;Paris", "2009-06-00");
  // A zero month and a zero day, and an all-zero date, are stored and shown as they are.
  document(22, "Devis", 22, "Petit;1 rue;75001;Paris", "2009-00-00");
  document(23, "Devis", 23, "Petit;1 rue;75001;Paris", "0000-00-00");
  QTest::mouseClick(main->btn_rafraichir, Qt::LeftButton);
  for (const Shown& s : rows()) registerRows[s.key] = s;
  ASSERT_EQ(registerRows["20#"].cells[4], QStringLiteral("00/05/2009"));

  const struct {
    QDate from;
    QDate to;
    QStringList found;
  } cases[] = {
      {QDate(2009, 5, 1), QDate(2009, 5, 31), {"20#"}},
      {QDate(2009, 5, 1), QDate(2009, 5, 1), {"20#"}},
      {QDate(2009, 4, 30), QDate(2009, 4, 30), {}},
      {QDate(2009, 5, 2), QDate(2009, 6, 30), {"21#"}},
      {QDate(2009, 1, 1), QDate(2009, 1, 1), {"22#"}},
      {QDate(2009, 1, 1), QDate(2009, 12, 31), {"22#", "21#", "20#"}},
  };
  main->show();  // the search window comes and goes in front of the main window
  for (const auto& c : cases) {
    SCOPED_TRACE((c.from.toString(Qt::ISODate) + u' ' + c.to.toString(Qt::ISODate)).toStdString());
    FormRecherche& w = open();
    QCoreApplication::processEvents();  // the window system activates the window shown
    // The dates are typed as a user would, then checked so a mistyped date fails here rather than
    // in the search.
    typeDate(w.Recherche_Date1, c.from);
    typeDate(w.Recherche_date2, c.to);
    ASSERT_EQ(w.Recherche_Date1->date(), c.from);
    ASSERT_EQ(w.Recherche_date2->date(), c.to);
    launch(w);
    EXPECT_EQ(keys(), c.found);
    for (const Shown& s : rows()) EXPECT_EQ(s, registerRows[s.key]);
    // Sends focus back to the main window, so the next opening of the search activates it the same
    // way again.
    main->activateWindow();  // the user is back on the main window
    QCoreApplication::processEvents();
  }
}

TEST_F(FormRechercheTest, RefreshBringsTheRegisterBack) {
  const std::vector<Shown> before = rows();
  FormRecherche& w = open();
  choose(w.Recherche_type, QStringLiteral("Avoir"));
  launch(w);
  EXPECT_EQ(keys(), QStringList{"6#"});
  // Refresh replaces the search results with the full register and its "8 élément(s)" status.
  QTest::mouseClick(main->btn_rafraichir, Qt::LeftButton);
  EXPECT_EQ(rows(), before);
  EXPECT_EQ(main->StatusBar1->text(), QStringLiteral("8 élément(s)"));
}

TEST_F(FormRechercheTest, ARefusedSearchIsReportedOnceAndTheRegisterLeftAsItWas) {
  struct Case {
    const char* name;
    const char* category;
    ReadFailure failure;
  } cases[] = {
      {"documents unreadable", "", ReadFailure::hiddenTable(db, "facture")},
      // The documents are found, their payments cannot be read: nothing is shown as found.
      {"payments unreadable", "", ReadFailure::hiddenTable(db, "versement")},
      {"category unreadable", "Travaux", ReadFailure::hiddenTable(db, "categorie")},
      {"server stopped", "", ReadFailure::serverStopped(db)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(main->btn_rafraichir, Qt::LeftButton);
    const std::vector<Shown> before = rows();
    ASSERT_EQ(before.size(), 8u);
    const QString status = main->StatusBar1->text();
    FormRecherche& w = open();
    choose(w.Recherche_type, QStringLiteral("Facture"));
    // The category case needs a category filter so the category table is actually read.
    if (*c.category) choose(w.categorie, QString::fromUtf8(c.category));
    c.failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    launch(w);
    c.failure.end();
    // One message naming the unread result, carrying what the failure reports; the register and
    // status stay as before.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QStringLiteral("Le résultat de la recherche n'a pas pu être lu"), c.failure.says));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(main->StatusBar1->text(), status);
    EXPECT_TRUE(main->isEnabled());
  }
}

TEST_F(FormRechercheTest, ARefusedOpeningOfAResultKeepsTheSearchResults) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    const char* says;
    QStringList keysAfter;
  } cases[] = {
      // The read is refused: the results stay as they are.
      {"refused read", "RENAME TABLE facture TO facture_cachee", "RENAME TABLE facture_cachee TO facture",
       "La pièce commerciale n'a pas pu être ouverte :\n\n", {"5#", "4#", "3#"}},
      // The search is run again: what it finds now, without the document that is gone.
      {"deleted meanwhile", "DELETE FROM facture WHERE id_facture = 4", "", "Cette pièce commerciale n'existe plus.",
       {"5#", "3#"}},
  };
  main->show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRecherche& w = open();
    choose(w.Recherche_type, QStringLiteral("Facture"));
    launch(w);
    ASSERT_EQ(keys(), (QStringList{"5#", "4#", "3#"}));
    db->exec(QString::fromUtf8(c.before));
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    QTreeWidgetItem* row = main->List->topLevelItem(1);  // document 4
    const QPoint at = main->List->visualItemRect(row).center();
    QTest::mouseClick(main->List->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(main->List->viewport(), Qt::LeftButton, {}, at);
    // The hidden table is restored before the next case searches.
    if (*c.after) db->exec(QString::fromUtf8(c.after));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QString::fromUtf8(c.says))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(keys(), c.keysAfter);
    for (const Shown& s : rows()) EXPECT_EQ(s, registerRows[s.key]);
    EXPECT_EQ(main->StatusBar1->text(),
              QStringLiteral("Résultat de la recherche: %1 élément(s)").arg(c.keysAfter.size()));
    EXPECT_TRUE(main->isEnabled());
  }
}

TEST_F(FormRechercheTest, ASearchThatCannotBeReadIsToldAsAResultNotReadNeverAsARefusal) {
  for (const ReadFailure& failure :
       {ReadFailure::hiddenTable(db, "facture"), ReadFailure::serverStopped(db)}) {
    SCOPED_TRACE(failure.name);
    FormRecherche& w = open();
    choose(w.Recherche_type, QStringLiteral("Facture"));
    failure.start();
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    launch(w);
    failure.end();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QStringLiteral("Le résultat de la recherche n'a pas pu être lu"), failure.says));
    const QString& text = boxes.shown[0].text;
    // A failed read must not be worded as a refusal by the database.
    EXPECT_FALSE(text.contains(QStringLiteral("refusée"))) << text.toStdString();
  }
}

TEST_F(FormRechercheTest, AListOfCriteriaThatCannotBeReadIsSaidOnceAndOffersNoneOfItsNames) {
  // The order the client list shows, companies before the person.
  const QStringList clients{"", "DupontXJean", "Dupont_Jean", "Martin 100%", "Martin 1000", "Durand Paul"};
  const QStringList categories{"", "Travaux", "Ventes"};
  struct Case {
    const char* name;
    ReadFailure failure;
    const char* what;
    bool clientsRead;
    bool categoriesRead;
  } cases[] = {
      {"clients unreadable", ReadFailure::hiddenTable(db, "client"),
       "La liste des clients n'a pas pu être lue", false, true},
      {"categories unreadable", ReadFailure::hiddenTable(db, "categorie"),
       "La liste des catégories n'a pas pu être lue", true, false},
      {"server stopped", ReadFailure::serverStopped(db), "La liste des clients n'a pas pu être lue", false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRecherche& w = open();
    ASSERT_EQ(itemTexts(w.Recherche_client), clients);
    ASSERT_EQ(itemTexts(w.categorie), categories);
    // The first opening confirms both lists are full; the window is then closed and reopened under
    // the failure.
    QTest::mouseClick(w.btn_annuler, Qt::LeftButton);
    boxes.shown.clear();
    c.failure.start();
    boxes.answer(MsgResult::Ok);
    open();
    c.failure.end();
    // Even with the server stopped, only one message appears, the one for the client list.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    // A list not read offers its empty entry alone ("any"), none of the names of a partial read.
    EXPECT_TRUE(w.isVisible());
    // A list that was not read holds only the empty entry, while the other list is filled as
    // usual.
    EXPECT_EQ(itemTexts(w.Recherche_client), c.clientsRead ? clients : QStringList{""});
    EXPECT_EQ(itemTexts(w.categorie), c.categoriesRead ? categories : QStringList{""});
    QTest::mouseClick(w.btn_annuler, Qt::LeftButton);
  }
}
