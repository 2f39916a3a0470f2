/*
 * Drives the client window through the main window's toolbar and checks, against a real test
 * database, what it lists, shows, refuses and writes. Each test stores rows with the fixture
 * helpers, opens the window with openFromToolbar, and acts through widgets, real clicks and keys,
 * or the window's handlers. It then compares widget state with rows read back through db. Every
 * message box is recorded in boxes.shown, and a test queues its answer with boxes.answer before
 * the action that shows the box. kWholeRow gives one string per stored client, so comparing that
 * string before and after an action proves the row untouched.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "AppFixture.h"
#include "windows/clients/FormClients.h"
#include "windows/clients/OptionGroup.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"

namespace {

// Columns a test chooses for a client it stores. City and country have defaults, so most tests
// give only civility, surname, first name and company. An empty surname with a company makes a
// company row.
struct Client {
  const char* civilite;
  const char* nom;
  const char* prenom;
  const char* societe;
  const char* ville = "Paris";
  const char* pays = "France";
};

// The columns that tell whether a stored client changed.
const QString kWholeRow = QStringLiteral(
    "SELECT CONCAT_WS('|', date_creation, civilite, nom, prenom, societe, adresse, code_postal, ville, pays, "
    "tel_fixe, tel_port, fax, email, rcs, tva) FROM client WHERE id_client = ?");

// Helpers run inside each test, so they reach the same db, boxes and windows the test itself uses.
class FormClientsTest : public AppTest {
 protected:
  // Opens the client window the way a user does: shows the main window, presses toolbar button 10,
  // and expects the main window disabled while the client window is visible. EXPECT is used rather
  // than ASSERT because a fatal gtest assertion cannot return from a function that returns a
  // reference.
  FormClients& openFromToolbar() {
    Form1& main = form<Form1>();
    main.show();
    main.Toolbar1_ButtonClick(10);
    EXPECT_FALSE(main.isEnabled());
    // Tests keep this reference across closing and reopening, and later openings are checked
    // through the same object.
    FormClients& w = form<FormClients>();
    EXPECT_TRUE(w.isVisible());
    return w;
  }

  // Inserts a client directly, so none of the window's checks run on it. It fixes the creation
  // date, address, postal code and both phone numbers, and returns the id the server gave the new
  // row.
  int store(const Client& c) {
    db->exec(QStringLiteral(
                 "INSERT INTO client (date_creation, civilite, nom, prenom, societe, adresse, code_postal, "
                 "ville, pays, tel_fixe, tel_port) VALUES ('2024-03-05', ?, ?, ?, ?, '1 rue Haute', "
                 "'75001', ?, ?, '01 02', '06 07')"),
             {c.civilite, c.nom, c.prenom, c.societe, c.ville, c.pays});
    return db->scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
  }
  int clientCount() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM client")).toInt(); }
  // Joins the client's columns with '|' through kWholeRow, so equal strings before and after an
  // action show that no column changed.
  QString wholeRow(int id) { return db->scalar(kWholeRow, {id}); }

  // The list as the user sees it: each row's text and picture key.
  static QStringList rows(FormClients& w) {
    QStringList texts;
    for (int i = 0; i < w.ListClient->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = w.ListClient->topLevelItem(i);
      // Text and picture key are joined with '|', so the blank row, which has no picture key,
      // reads "< Fiche Vierge >|".
      texts << row->text(0) + u'|' + row->data(0, Qt::UserRole + 1).toString();
    }
    return texts;
  }
  // Selects the one row whose text matches exactly, and the tests then expect the record to follow
  // that selection. A failed ASSERT here returns from this helper only, and the test goes on.
  static void choose(FormClients& w, const QString& text) {
    const QList<QTreeWidgetItem*> found = w.ListClient->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    w.ListClient->setCurrentItem(found[0]);
  }
  // Sets the filter box to the entry whose data is key, then calls afficher_Click, after which the
  // list shows only the matching clients. An unknown key gives findData -1, which leaves no entry
  // current.
  static void chooseFilter(FormClients& w, const char* key) {
    w.afficher->setCurrentIndex(w.afficher->findData(QLatin1String(key)));
    w.afficher_Click();
  }
  // The state of a blank record: all twelve line edits and the date label empty, neither option
  // group selected, and the country box showing France, its default, rather than empty.
  static bool recordIsEmpty(FormClients& w) {
    for (QLineEdit* box :
         {w.txt_nom, w.txt_prenom, w.txt_societe, w.txt_adresse, w.txt_code_postal, w.txt_ville,
          w.txt_tel_fixe, w.txt_tel_gsm, w.txt_fax, w.txt_email, w.txt_rcs, w.txt_tva}) {
      if (!box->text().isEmpty()) return false;
    }
    return w.lbl_date_creation->text().isEmpty() && !w.typeClient->selected() && !w.civilite->selected() &&
           w.ListPays->currentText() == QStringLiteral("France");
  }
  // Checks the recorded box at index as a blocking error, with the given text, the title "Erreur
  // Bloquante" and the exclamation style. ASSERT_GT stops the helper before it indexes past the
  // recorded boxes.
  void expectBlocking(size_t index, const QString& text) {
    ASSERT_GT(boxes.shown.size(), index);
    EXPECT_EQ(boxes.shown[index].text, text);
    EXPECT_EQ(boxes.shown[index].title, QStringLiteral("Erreur Bloquante"));
    EXPECT_EQ(boxes.shown[index].style, MsgStyle::Exclamation);
  }
};

}  // namespace

// The first opening with an empty client table: title, heading, one column of width 217, and only
// the blank row, which has no icon and the key "#0".
TEST_F(FormClientsTest, OpensFromTheToolbarWithItsListFiltersAndCountries) {
  FormClients& w = openFromToolbar();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Mes clients (Ajouter/Modifier/Supprimer)"));
  EXPECT_EQ(w.lbl_titre->text(),
            QStringLiteral("Fiche client - Séléctionnez un client pour afficher ses informations"));
  EXPECT_EQ(w.ListClient->headerItem()->text(0), QStringLiteral("Numéro"));
  EXPECT_EQ(w.ListClient->columnWidth(0), 217);
  EXPECT_EQ(rows(w), QStringList{"< Fiche Vierge >|"});
  EXPECT_TRUE(w.ListClient->topLevelItem(0)->icon(0).isNull());
  EXPECT_EQ(w.ListClient->topLevelItem(0)->data(0, Qt::UserRole).toString(), QStringLiteral("#0"));

  // Each filter entry is read as key|text|picture key. Only "Tout afficher" has no picture key and
  // no icon; the other four reuse the row picture keys S, N, F and H.
  QStringList filters;
  for (int i = 0; i < w.afficher->count(); ++i) {
    filters << w.afficher->itemData(i).toString() + u'|' + w.afficher->itemText(i) + u'|' +
                   w.afficher->itemData(i, Qt::UserRole + 1).toString();
  }
  EXPECT_EQ(filters,
            (QStringList{"R|Tout afficher|", "S|Uniquement sociétés|S", "N|Uniquement particuliers|N",
                         "F|Uniquement Mme,Melle|F", "H|Uniquement Mr|H"}));
  EXPECT_EQ(w.afficher->currentText(), QStringLiteral("Tout afficher"));
  EXPECT_TRUE(w.afficher->itemIcon(0).isNull());
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(w.afficher->itemIcon(i).isNull()) << i;

  // Every country carries its own name as data and a 16x16 icon. The ten countries are sorted, and
  // France is current.
  QStringList countries;
  for (int i = 0; i < w.ListPays->count(); ++i) {
    countries << w.ListPays->itemText(i);
    EXPECT_EQ(w.ListPays->itemData(i).toString(), w.ListPays->itemText(i));
    EXPECT_EQ(w.ListPays->itemIcon(i).actualSize(QSize(16, 16)), QSize(16, 16)) << i;
  }
  EXPECT_EQ(countries, (QStringList{"Allemagne", "Autres", "Belgique", "Canada", "Etats-Unis", "France",
                                    "Grande Bretagne", "Italie", "Sénégal", "Suisse"}));
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("France"));
  EXPECT_TRUE(recordIsEmpty(w));

  QStringList frames;
  for (QGroupBox* f : {w.frameGeneral, w.frameCompany, w.framePostal, w.frameOther}) frames << f->title();
  EXPECT_EQ(frames, (QStringList{"Informations générales", "Pour les clients de type \"Société\" uniquement",
                                 "Coordonnées postales", "Autres coordonnées"}));
  // All four buttons sit directly on the window, with Supprimer left of Ajouter and Appliquer left
  // of Fermer.
  QStringList buttons;
  for (QPushButton* b : {w.btn_supprimer, w.btn_nouveau, w.btn_appliquer, w.btn_quitter}) {
    buttons << b->text();
    EXPECT_EQ(b->parentWidget(), &w);
  }
  EXPECT_EQ(buttons,
            (QStringList{"&Supprimer", "&A&jouter Client(e)", "&Appliquer les modifications", "&Fermer"}));
  EXPECT_LT(w.btn_supprimer->x(), w.btn_nouveau->x());
  EXPECT_LT(w.btn_appliquer->x(), w.btn_quitter->x());
}

// Walks the focus chain once around from the filter box, keeping only the listed widgets, so
// widgets that are not listed may sit anywhere between them. In the expected order, txt_rcs and
// txt_tva come after the four buttons.
TEST_F(FormClientsTest, KeyboardOrderRunsThroughTheRecordThenListButtonsAndNumbers) {
  FormClients& w = openFromToolbar();
  const QList<QWidget*> expected = {w.afficher,      w.Particulier,  w.Societe,         w.Mr,
                                    w.Mme,           w.Mlle,         w.txt_nom,         w.txt_prenom,
                                    w.txt_societe,   w.txt_adresse,  w.txt_code_postal, w.txt_ville,
                                    w.ListPays,      w.txt_tel_fixe, w.txt_tel_gsm,     w.txt_fax,
                                    w.txt_email,     w.ListClient,   w.btn_supprimer,   w.btn_nouveau,
                                    w.btn_appliquer, w.btn_quitter,  w.txt_rcs,         w.txt_tva};
  QList<QWidget*> chain;
  QWidget* at = w.afficher;
  do {
    if (expected.contains(at)) chain << at;
    at = at->nextInFocusChain();
  } while (at != w.afficher && chain.size() < 30);
  EXPECT_EQ(chain, expected);
}

// The two option groups start with nothing selected and stay independent: a type choice does not
// clear the civility, and a civility choice does not clear the type.
TEST_F(FormClientsTest, OptionGroupsCanShowNothingSelected) {
  FormClients& w = openFromToolbar();
  EXPECT_FALSE(w.typeClient->selected());
  EXPECT_FALSE(w.civilite->selected());
  w.Particulier->click();
  w.Mme->click();
  w.Societe->click();
  w.Societe->click();  // clicking the selected option keeps it selected
  EXPECT_FALSE(w.Particulier->isChecked());
  EXPECT_TRUE(w.Societe->isChecked());
  EXPECT_TRUE(w.Mme->isChecked());
  w.Mr->click();
  EXPECT_FALSE(w.Mme->isChecked());
  // clear_info leaves all five options unchecked, and a later click still selects normally.
  w.clear_info();
  for (QRadioButton* option : {w.Particulier, w.Societe, w.Mr, w.Mme, w.Mlle})
    EXPECT_FALSE(option->isChecked());
  w.Mlle->click();
  EXPECT_EQ(w.civilite->selected(), w.Mlle);
}

// Six clients stored out of order check each filter's content and sort order. Companies come
// first, sorted by name, then persons sorted by surname and first name. A row with no surname is
// listed as a company under "Tout afficher" only, and appears under neither S nor N.
TEST_F(FormClientsTest, FiltersListCompaniesFirstThenPersonsWithTheirPictures) {
  store({"", "", "", "Zeta SARL"});
  store({"Mme.", "Martin", "Claire", ""});
  store({"", "", "X", "Bizarre"});  // no surname: listed as a company, yet not a "real" one
  store({"Mr.", "Dupont", "Jean", ""});
  store({"", "", "", "Alpha SA"});
  store({"Mlle.", "Bernard", "Lucie", ""});
  FormClients& w = openFromToolbar();

  const struct {
    const char* key;
    QStringList expected;
  } cases[] = {
      {"R",
       {"< Fiche Vierge >|", "Alpha SA|S", "Bizarre|S", "Zeta SARL|S", "Bernard Lucie|F", "Dupont Jean|H",
        "Martin Claire|F"}},
      {"S", {"< Fiche Vierge >|", "Alpha SA|S", "Zeta SARL|S"}},
      {"N", {"< Fiche Vierge >|", "Bernard Lucie|F", "Dupont Jean|H", "Martin Claire|F"}},
      {"F", {"< Fiche Vierge >|", "Bernard Lucie|F", "Martin Claire|F"}},
      {"H", {"< Fiche Vierge >|", "Dupont Jean|H"}},
  };
  // Every client row, unlike the blank row, has an icon and a key starting with '#'.
  for (const auto& c : cases) {
    chooseFilter(w, c.key);
    EXPECT_EQ(rows(w), c.expected) << c.key;
    for (int i = 1; i < w.ListClient->topLevelItemCount(); ++i) {
      EXPECT_FALSE(w.ListClient->topLevelItem(i)->icon(0).isNull()) << c.key << i;
      EXPECT_TRUE(w.ListClient->topLevelItem(i)->data(0, Qt::UserRole).toString().startsWith(u'#'));
    }
  }

  // Choosing a filter empties the record shown; the filter stays for the next opening.
  choose(w, QStringLiteral("Dupont Jean"));
  ASSERT_EQ(w.txt_nom->text(), QStringLiteral("Dupont"));
  // The loop left the filter on "Uniquement Mr", the last entry, so one Up key gives "Uniquement
  // Mme,Melle". Here the key press alone, not chooseFilter, has to refill the list and empty the
  // record.
  w.afficher->setFocus();
  QTest::keyClick(w.afficher, Qt::Key_Up);  // "Uniquement Mme,Melle", chosen from the keyboard
  EXPECT_EQ(w.afficher->currentData().toString(), QStringLiteral("F"));
  EXPECT_TRUE(recordIsEmpty(w));
  EXPECT_EQ(rows(w), cases[3].expected);

  // Closing and reopening keeps the chosen filter and lists the clients under it.
  w.btn_quitter_Click();
  form<Form1>().Toolbar1_ButtonClick(10);
  EXPECT_EQ(w.afficher->currentData().toString(), QStringLiteral("F"));
  EXPECT_EQ(rows(w), cases[3].expected);
}

// Loads clients with every field set and checks each widget. This includes a country outside the
// box's list, which the editable box still shows as its text.
TEST_F(FormClientsTest, ChoosingARowShowsItsRecord) {
  const int martin = store({"Mme.", "Martin", "Claire", "", "Genève", "Suisse"});
  store({"Mr.", "Dupont", "Jean", ""});
  store({"", "", "", "Alpha SA", "Dakar", "Sénégal"});
  store({"Mr.", "Yamada", "Taro", "", "Tokyo", "Japon"});  // a country the box does not list
  db->exec(QStringLiteral(
               "UPDATE client SET fax = 'f', email = 'c@m.fr', rcs = 'r', tva = 't' WHERE id_client = ?"),
           {martin});
  FormClients& w = openFromToolbar();

  // A real click on the row.
  const QTreeWidgetItem* row =
      w.ListClient->findItems(QStringLiteral("Martin Claire"), Qt::MatchExactly).value(0);
  ASSERT_TRUE(row);
  // Clicks the centre of the row inside the viewport, so the real mouse path selects it. The
  // stored year-month-day date is shown reversed, as day/month/year.
  QTest::mouseClick(w.ListClient->viewport(), Qt::LeftButton, {}, w.ListClient->visualItemRect(row).center());
  EXPECT_EQ(w.lbl_date_creation->text(), QStringLiteral("05/03/2024"));
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("Martin"));
  EXPECT_EQ(w.txt_prenom->text(), QStringLiteral("Claire"));
  EXPECT_EQ(w.txt_adresse->text(), QStringLiteral("1 rue Haute"));
  EXPECT_EQ(w.txt_code_postal->text(), QStringLiteral("75001"));
  EXPECT_EQ(w.txt_ville->text(), QStringLiteral("Genève"));
  EXPECT_EQ(w.txt_tel_fixe->text(), QStringLiteral("01 02"));
  EXPECT_EQ(w.txt_tel_gsm->text(), QStringLiteral("06 07"));
  EXPECT_EQ(w.txt_fax->text(), QStringLiteral("f"));
  EXPECT_EQ(w.txt_email->text(), QStringLiteral("c@m.fr"));
  EXPECT_EQ(w.txt_rcs->text(), QStringLiteral("r"));
  EXPECT_EQ(w.txt_tva->text(), QStringLiteral("t"));
  EXPECT_EQ(w.typeClient->selected(), w.Particulier);
  EXPECT_EQ(w.civilite->selected(), w.Mme);
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("Suisse"));

  choose(w, QStringLiteral("Dupont Jean"));
  EXPECT_EQ(w.civilite->selected(), w.Mr);
  // A company record selects Societe, leaves the civility empty, and shows the company name with
  // an empty surname.
  choose(w, QStringLiteral("Alpha SA"));
  EXPECT_EQ(w.typeClient->selected(), w.Societe);
  EXPECT_FALSE(w.civilite->selected());
  EXPECT_EQ(w.txt_societe->text(), QStringLiteral("Alpha SA"));
  EXPECT_TRUE(w.txt_nom->text().isEmpty());
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("Sénégal"));

  choose(w, QStringLiteral("Yamada Taro"));
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("Japon"));

  choose(w, QStringLiteral("< Fiche Vierge >"));
  EXPECT_TRUE(recordIsEmpty(w));

  // A client deleted from another workstation meanwhile: said so, the record left as it was.
  db->exec(QStringLiteral("DELETE FROM client WHERE id_client = ?"), {martin});
  // The blocking box needs an Ok answer queued before the click that shows it. The record stays
  // blank, as it was before the click.
  boxes.answer(MsgResult::Ok);
  choose(w, QStringLiteral("Martin Claire"));
  expectBlocking(0, QStringLiteral("Ce client n'existe plus dans la base de données."));
  EXPECT_TRUE(recordIsEmpty(w));
}

// A stored day of zero, which no valid calendar date has, is still shown, with its three parts
// reversed and "00" as the day.
TEST_F(FormClientsTest, ACreationDateWithADay0IsShownAsStored) {
  const int martin = store({"Mme.", "Martin", "Claire", ""});
  db->exec(QStringLiteral("UPDATE client SET date_creation = '2009-05-00' WHERE id_client = ?"), {martin});
  FormClients& w = openFromToolbar();
  const QTreeWidgetItem* row =
      w.ListClient->findItems(QStringLiteral("Martin Claire"), Qt::MatchExactly).value(0);
  ASSERT_TRUE(row);
  QTest::mouseClick(w.ListClient->viewport(), Qt::LeftButton, {}, w.ListClient->visualItemRect(row).center());
  EXPECT_EQ(w.lbl_date_creation->text(), QStringLiteral("00/05/2009"));
}

// Each case sets the kind and three name fields, saves, and expects exactly one blocking message,
// the fields cleared as listed, the other typed fields kept, and the stored client untouched. A
// kind that conflicts with the names is reported before any missing name. So a private client with
// no names but a company gets the company message, and its company field is cleared.
TEST_F(FormClientsTest, EveryCheckRefusesInItsOrderAndWritesNothing) {
  const int stored = store({"Mr.", "Durand", "Paul", ""});
  FormClients& w = openFromToolbar();
  const QString storedRow = wholeRow(stored);

  const QString m1 = QStringLiteral("Si c'est un particulier, il ne peut avoir un nom de société.");
  const QString m2 = QStringLiteral("Si c'est un société, elle ne peut avoir ni prénom, ni nom");
  const QString m3 =
      QStringLiteral("Si c'est un particulier, vous devez au minimum entrer son nom et prénom.");
  const QString m4 = QStringLiteral("Si c'est une société, vous devez au minium entrer son nom de Société.");
  const QString m5 = QStringLiteral("Merci d'indiquer le type de client (particulier ou société)");
  const struct {
    ClientAction action;
    ClientKind kind;
    const char *nom, *prenom, *societe;
    QString message;
    const char *nomAfter, *prenomAfter, *societeAfter;
  } cases[] = {
      {ClientAction::Add, ClientKind::Particulier, "Dupont", "Jean", "ACME", m1, "Dupont", "Jean", ""},
      {ClientAction::Add, ClientKind::Particulier, "", "", "ACME", m1, "", "", ""},
      {ClientAction::Add, ClientKind::Societe, "Dupont", "", "ACME", m2, "", "", "ACME"},
      {ClientAction::Add, ClientKind::Societe, "", "Jean", "ACME", m2, "", "", "ACME"},
      {ClientAction::Add, ClientKind::Particulier, "Dupont", "", "", m3, "Dupont", "", ""},
      {ClientAction::Add, ClientKind::Particulier, "", "Jean", "", m3, "", "Jean", ""},
      {ClientAction::Add, ClientKind::Societe, "", "", "", m4, "", "", ""},
      {ClientAction::Add, ClientKind::None, "Dupont", "Jean", "", m5, "Dupont", "Jean", ""},
      {ClientAction::Add, ClientKind::None, "", "", "ACME", m5, "", "", "ACME"},
      {ClientAction::Apply, ClientKind::Particulier, "Durand", "Paul", "ACME", m1, "Durand", "Paul", ""},
      {ClientAction::Apply, ClientKind::Societe, "Durand", "", "ACME", m2, "", "", "ACME"},
      {ClientAction::Apply, ClientKind::Particulier, "Durand", "", "", m3, "Durand", "", ""},
      {ClientAction::Apply, ClientKind::Societe, "", "", "", m4, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString() + " / " + c.nom + "," + c.prenom + "," + c.societe);
    // Apply cases first load the stored client so the button has a row to write over; add cases
    // start from a blank record.
    if (c.action == ClientAction::Apply) {
      choose(w, QStringLiteral("Durand Paul"));
    } else {
      w.clear_info();
    }
    // Clears the kind left by the previous case, so ClientKind::None leaves no kind selected and
    // gives the missing-kind message.
    w.typeClient->clear();
    if (c.kind == ClientKind::Particulier) w.Particulier->click();
    if (c.kind == ClientKind::Societe) w.Societe->click();
    w.txt_nom->setText(QString::fromUtf8(c.nom));
    w.txt_prenom->setText(QString::fromUtf8(c.prenom));
    w.txt_societe->setText(QString::fromUtf8(c.societe));
    w.txt_adresse->setText(QStringLiteral("2 place Basse"));
    w.txt_tel_gsm->setText(QStringLiteral("07"));

    const size_t before = boxes.shown.size();
    boxes.answer(MsgResult::Ok);
    if (c.action == ClientAction::Add) {
      w.btn_nouveau_Click();
    } else {
      w.btn_appliquer_Click();
    }
    // Exactly one box per refusal: the first failing check stops the save.
    ASSERT_EQ(boxes.shown.size(), before + 1);
    expectBlocking(before, c.message);
    EXPECT_EQ(w.txt_nom->text(), QString::fromUtf8(c.nomAfter));
    EXPECT_EQ(w.txt_prenom->text(), QString::fromUtf8(c.prenomAfter));
    EXPECT_EQ(w.txt_societe->text(), QString::fromUtf8(c.societeAfter));
    EXPECT_EQ(w.txt_adresse->text(), QStringLiteral("2 place Basse"));
    EXPECT_EQ(w.txt_tel_gsm->text(), QStringLiteral("07"));
    // Nothing was written: there is still one client, and its columns are unchanged.
    EXPECT_EQ(clientCount(), 1);
    EXPECT_EQ(wholeRow(stored), storedRow);
  }
}

// Types ř, which the save refuses, into four fields through either add or apply. Each case expects
// one blocking message naming the field's label, with the typed text and the window kept and
// nothing written. In the add case the names also hold í and É, and the message reports only ř.
TEST_F(FormClientsTest, ACharacterABackupCannotHoldIsRefusedAtTheSaveNamingItsField) {
  const int stored = store({"Mr.", "Durand", "Paul", ""});
  FormClients& w = openFromToolbar();
  const QString storedRow = wholeRow(stored);
  const struct {
    bool apply;  // "&Appliquer les modifications" on the stored client, else "&A&jouter Client(e)"
    std::function<QLineEdit*()> box;
    const char* field;
  } cases[] = {
      {false, [&] { return w.txt_nom; }, "Nom"},
      {false, [&] { return w.ListPays->lineEdit(); }, "Pays"},
      {true, [&] { return w.txt_ville; }, "Ville"},
      {true, [&] { return w.txt_tva; }, "TVA Intra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Choosing the blank row first resets the record, so each case starts from the same state
    // whatever the previous refusal left.
    choose(w, QStringLiteral("< Fiche Vierge >"));
    if (c.apply) {
      choose(w, QStringLiteral("Durand Paul"));
    } else {
      QTest::mouseClick(w.Particulier, Qt::LeftButton);
      w.txt_nom->setText(QStringLiteral("Antonín"));
      w.txt_prenom->setText(QStringLiteral("Émile"));
    }
    // The box is fetched inside the loop through the case's lambda; for the country, that is the
    // editable box's line edit.
    QLineEdit* box = c.box();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    // Each character reaches the box as a key event carrying its text, as typed input does, rather
    // than through setText.
    for (const QChar ch : QStringLiteral(" Dvořák"))
      QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    const QString typed = box->text();
    ASSERT_TRUE(typed.endsWith(QStringLiteral(" Dvořák")));

    QPushButton* save = c.apply ? w.btn_appliquer : w.btn_nouveau;
    ASSERT_TRUE(save->isVisible() && save->isEnabled());
    const size_t before = boxes.shown.size();
    boxes.answer(MsgResult::Ok);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), before + 1);
    // The message quotes the refused character and the field label given to %1, then asks the user
    // to replace it.
    expectBlocking(before,
                   QStringLiteral("Le caractère « ř » du champ « %1 » ne peut pas être enregistré : une "
                                  "sauvegarde de la base ne pourrait pas le contenir.\n\nRemplacez-le "
                                  "par un autre caractère, puis recommencez.")
                       .arg(QString::fromUtf8(c.field)));
    EXPECT_EQ(box->text(), typed);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(clientCount(), 1);
    EXPECT_EQ(wholeRow(stored), storedRow);
  }
}

// Types into a company record and saves with the add button. The save is refused when a field
// holds "#;#", when the company name ends in "#;", or when joining the fields with ';' in the
// client copy kept by each document would form "#;#". For example, "ACME#" followed by the address
// "#2 rue" joins as "ACME#;#2 rue". Accepted cases must store a row without showing any box.
TEST_F(FormClientsTest, ATextABackupCouldNotHoldAloneOrInTheDocumentsSnapshotIsRefused) {
  FormClients& w = openFromToolbar();
  struct Typed {
    QLineEdit* box;
    const char* text;
  };
  const struct {
    const char* name;
    std::vector<Typed> typed;  // into a blank company record, besides its name "ACME"
    const char* refusal;       // the start of the message; nullptr: stored, and the next backup succeeds
  } cases[] = {
      {"the separator in the company name", {{w.txt_societe, "A#;#B"}},
       "Le champ « Nom Société » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas contenir "
       "sa valeur « A#;#B », qui contient « #;# »"},
      {"half a separator ending the company name", {{w.txt_societe, "ACME#;"}},
       "Le champ « Nom Société » ne peut pas être enregistré : une sauvegarde de la base ne pourrait pas contenir "
       "sa valeur « ACME#; », qui se termine par « #; »"},
      {"a company and an address joined in the snapshot", {{w.txt_societe, "ACME#"}, {w.txt_adresse, "#2 rue"}},
       "Les champs « Nom Société » et « Adresse » ne peuvent pas être enregistrés ainsi : une sauvegarde de la base "
       "ne pourrait pas contenir la fiche du client que garde chaque pièce, « ACME#;#2 rue;;;;;;; »"},
      {"an e-mail ending the snapshot", {{w.txt_email, "contact@acme.fr#"}},
       "Le champ « Email » ne peut pas être enregistré ainsi"},
      {"half a separator in the last column, in no snapshot", {{w.txt_tva, "FR#;"}}, nullptr},
      {"marks that make no separator", {{w.txt_societe, "ACME #1"}, {w.txt_adresse, "#2 rue #;B"}}, nullptr},
  };
  // Counts the clients so that each accepted case can expect exactly one more.
  int stored = clientCount();
  // The last case joins as "ACME #1;#2 rue #;B;...". Neither "1;#" nor "#;B" is "#;#", so that
  // record is stored.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choose(w, QStringLiteral("< Fiche Vierge >"));
    // The blank record keeps what a refused save left in it.
    for (QLineEdit* box : {w.txt_adresse, w.txt_email, w.txt_tva}) box->clear();
    QTest::mouseClick(w.Societe, Qt::LeftButton);
    w.txt_societe->setText(QStringLiteral("ACME"));
    // Each listed box is cleared before typing, so neither "ACME" nor leftover text prefixes what
    // is typed.
    for (const Typed& t : c.typed) {
      t.box->clear();
      QTest::mouseClick(t.box, Qt::LeftButton);
      QTest::keyClicks(t.box, QString::fromUtf8(t.text));
    }
    ASSERT_TRUE(w.btn_nouveau->isVisible() && w.btn_nouveau->isEnabled());
    const size_t before = boxes.shown.size();
    // Only a refusal queues an answer; an accepted save is expected to show no box at all.
    if (c.refusal) boxes.answer(MsgResult::Ok);
    QTest::mouseClick(w.btn_nouveau, Qt::LeftButton);
    if (!c.refusal) {
      EXPECT_EQ(boxes.shown.size(), before);
      EXPECT_EQ(clientCount(), ++stored);
      expectBackupWrites();
      continue;
    }
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_TRUE(boxes.shown.back().text.startsWith(QString::fromUtf8(c.refusal))) << boxes.shown.back().text.toStdString();
    EXPECT_EQ(boxes.shown.back().title, QStringLiteral("Erreur Bloquante"));
    EXPECT_EQ(clientCount(), stored);
    // A refusal keeps every typed text exactly as it was.
    for (const Typed& t : c.typed) EXPECT_EQ(t.box->text(), QString::fromUtf8(t.text));
  }
}

// Adds one client per case and reads back the newest stored civility. Each chosen option is stored
// with its trailing dot. A private client with no option chosen is stored as "Mlle.". A company
// stores an empty civility even with Mr clicked. No case shows a box.
TEST_F(FormClientsTest, CivilityFollowsTheKindOfClient) {
  FormClients& w = openFromToolbar();
  const struct {
    ClientKind kind;
    QRadioButton* civility;
    const char* nom;
    const char* expected;
  } cases[] = {
      {ClientKind::Particulier, w.Mr, "Un", "Mr."},
      {ClientKind::Particulier, w.Mme, "Deux", "Mme."},
      {ClientKind::Particulier, w.Mlle, "Trois", "Mlle."},
      {ClientKind::Particulier, nullptr, "Quatre", "Mlle."},
      {ClientKind::Societe, w.Mr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.kind == ClientKind::Particulier) w.Particulier->click();
    if (c.kind == ClientKind::Societe) w.Societe->click();
    if (c.civility) c.civility->click();
    w.txt_nom->setText(QString::fromUtf8(c.nom));
    w.txt_prenom->setText(c.kind == ClientKind::Societe ? QString() : QStringLiteral("Prénom"));
    w.txt_societe->setText(c.kind == ClientKind::Societe ? QStringLiteral("La Société") : QString());
    w.btn_nouveau_Click();
    // Each successful add empties the record, so the next case starts with no option selected.
    EXPECT_TRUE(recordIsEmpty(w));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT civilite FROM client ORDER BY id_client DESC LIMIT 1")),
              QString::fromUtf8(c.expected));
  }
  EXPECT_TRUE(boxes.shown.empty());

  // A change with no kind selected writes no civility.
  choose(w, QStringLiteral("Un Prénom"));
  w.typeClient->clear();
  w.btn_appliquer_Click();
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT civilite FROM client WHERE nom = 'Un'")), QString());
}

// A duplicate means the same civility, first name, surname or company, address, postal code and
// city. The phone and country typed here differ from the stored ones, yet the add is still
// refused. The refusal keeps the whole record and leaves client_ajoute at 0.
TEST_F(FormClientsTest, AddRefusesADuplicateAndKeepsTheRecord) {
  store({"Mr.", "Dupont", "Jean", ""});
  FormClients& w = openFromToolbar();
  auto typeDupont = [&](const char* ville) {
    w.clear_info();
    w.Particulier->click();
    w.Mr->click();
    w.txt_nom->setText(QStringLiteral("Dupont"));
    w.txt_prenom->setText(QStringLiteral("Jean"));
    w.txt_adresse->setText(QStringLiteral("1 rue Haute"));
    w.txt_code_postal->setText(QStringLiteral("75001"));
    w.txt_ville->setText(QString::fromUtf8(ville));
    w.txt_tel_fixe->setText(QStringLiteral("09 99"));  // telephones and country play no part
    w.ListPays->setCurrentIndex(w.ListPays->findData(QStringLiteral("Belgique")));
  };

  typeDupont("Paris");
  boxes.answer(MsgResult::Ok);
  w.btn_nouveau_Click();
  expectBlocking(0,
                 QStringLiteral("Un client est déjà enregistré dans la base avec la même civilité, prénom, "
                                "nom/société, adresse, code postal, et ville"));
  EXPECT_EQ(clientCount(), 1);
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("Dupont"));
  EXPECT_EQ(w.txt_tel_fixe->text(), QStringLiteral("09 99"));
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("Belgique"));
  EXPECT_EQ(w.client_ajoute, 0);

  // A different city makes the client new: the add goes through with no further box.
  typeDupont("Lyon");
  w.btn_nouveau_Click();
  EXPECT_EQ(clientCount(), 2);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Writes every field, including an apostrophe, a backslash and surrounding spaces. The stored row
// must keep them character for character, with the company column empty.
TEST_F(FormClientsTest, AddStoresTheRecordAsTyped) {
  store({"", "", "", "Zeta SARL"});
  FormClients& w = openFromToolbar();
  w.Particulier->click();
  w.Mme->click();
  w.txt_nom->setText(QStringLiteral("D'Artagnan \\ Éloïse"));
  w.txt_prenom->setText(QStringLiteral(" Anne-Marie "));
  w.txt_adresse->setText(QStringLiteral("3, allée de l'Église"));
  w.txt_code_postal->setText(QStringLiteral("13001"));
  w.txt_ville->setText(QStringLiteral("Marseille"));
  w.ListPays->setCurrentIndex(w.ListPays->findData(QStringLiteral("Sénégal")));
  w.txt_tel_fixe->setText(QStringLiteral("04"));
  w.txt_tel_gsm->setText(QStringLiteral("06"));
  w.txt_fax->setText(QStringLiteral("05"));
  w.txt_email->setText(QStringLiteral("a@b.fr"));
  w.txt_rcs->setText(QStringLiteral("RCS 1"));
  w.txt_tva->setText(QStringLiteral("FR 2"));
  w.btn_nouveau_Click();

  EXPECT_TRUE(boxes.shown.empty());
  const int id = db->scalar(QStringLiteral("SELECT MAX(id_client) FROM client")).toInt();
  EXPECT_EQ(wholeRow(id),
            QStringLiteral("2026-12-14|Mme.|D'Artagnan \\ Éloïse| Anne-Marie ||3, allée de l'Église|13001|"
                           "Marseille|Sénégal|04|06|05|a@b.fr|RCS 1|FR 2"));
  // The new client joins the list with picture key F. Its text is the surname, a space and the
  // untrimmed first name, which gives two spaces. Nothing is selected afterwards and the record is
  // blank.
  EXPECT_EQ(rows(w),
            (QStringList{"< Fiche Vierge >|", "Zeta SARL|S", "D'Artagnan \\ Éloïse  Anne-Marie |F"}));
  EXPECT_TRUE(w.ListClient->selectedItems().isEmpty());
  EXPECT_TRUE(recordIsEmpty(w));
  EXPECT_EQ(w.client_ajoute, 1);

  // Choosing the new row reads the stored values back into the record.
  choose(w, QStringLiteral("D'Artagnan \\ Éloïse  Anne-Marie "));
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("D'Artagnan \\ Éloïse"));
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("Sénégal"));
}

// With nothing selected, apply does nothing. Otherwise it writes the record over the chosen client
// only and keeps that client's creation date. It then empties the record and refreshes the list.
TEST_F(FormClientsTest, ApplyWritesOverTheSelectedClient) {
  const int id = store({"Mr.", "Yamada", "Taro", "", "Tokyo", "Japon"});
  const int other = store({"", "", "", "Alpha SA"});
  const QString otherRow = wholeRow(other);
  FormClients& w = openFromToolbar();

  w.btn_appliquer_Click();  // no row selected: nothing happens
  choose(w, QStringLiteral("Yamada Taro"));
  w.Mlle->click();
  w.txt_prenom->setText(QStringLiteral("Hanako"));
  w.txt_email->setText(QStringLiteral("h@y.jp"));
  w.btn_appliquer_Click();
  EXPECT_TRUE(boxes.shown.empty());
  // Fax, RCS and TVA were empty in the stored row and stay empty, so they keep their places
  // between the '|' separators.
  EXPECT_EQ(wholeRow(id),
            QStringLiteral("2024-03-05|Mlle.|Yamada|Hanako||1 rue Haute|75001|Tokyo|Japon|01 02|06 07|"
                           "|h@y.jp||"));
  EXPECT_EQ(wholeRow(other), otherRow);
  EXPECT_TRUE(recordIsEmpty(w));
  // The row is renamed, and its picture key follows the new civility, Mlle giving F.
  EXPECT_EQ(rows(w), (QStringList{"< Fiche Vierge >|", "Alpha SA|S", "Yamada Hanako|F"}));

  // The blank record names no client: its checks run, then no row changes.
  choose(w, QStringLiteral("< Fiche Vierge >"));
  w.Particulier->click();
  w.txt_nom->setText(QStringLiteral("Personne"));
  w.txt_prenom->setText(QStringLiteral("Nul"));
  // The blank record passes the checks yet names no row, so no client changes and client_ajoute
  // stays 0.
  w.btn_appliquer_Click();
  EXPECT_EQ(clientCount(), 2);
  EXPECT_EQ(wholeRow(other), otherRow);
  EXPECT_TRUE(recordIsEmpty(w));
  EXPECT_EQ(w.client_ajoute, 0);
}

// Stores a document whose client column holds a ';'-joined copy of the client. Deleting the client
// must leave that document row unchanged.
TEST_F(FormClientsTest, DeleteAsksAndLeavesTheClientsDocumentsAlone) {
  const int id = store({"Mr.", "Dupont", "Jean", ""});
  store({"", "", "", "Alpha SA"});
  db->exec(QStringLiteral(
               "INSERT INTO facture (numero_facture, type_facture, id_client, client, date_creation, "
               "date_echeance, contenu) VALUES (1, 'Facture', ?, 'Dupont Jean;1 rue Haute;75001;Paris;;;;;', "
               "'2024-03-05', '2024-04-05', 'R1;Vis;1;2,000;20;0|')"),
           {id});
  const QString document = db->scalar(
      QStringLiteral("SELECT CONCAT_WS('|', id_facture, id_client, client, contenu) FROM facture"));
  FormClients& w = openFromToolbar();

  w.btn_supprimer_Click();  // no row selected: no question
  choose(w, QStringLiteral("Dupont Jean"));
  // Answering No keeps the client and the record shown.
  boxes.answer(MsgResult::No);
  w.btn_supprimer_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Voulez-vous vraiment supprimer ce client ?"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Supprimer un client"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::YesNo);
  EXPECT_EQ(clientCount(), 2);
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("Dupont"));

  // Yes deletes the client, drops its row from the list and empties the record.
  boxes.answer(MsgResult::Yes);
  w.btn_supprimer_Click();
  EXPECT_EQ(clientCount(), 1);
  EXPECT_EQ(rows(w), (QStringList{"< Fiche Vierge >|", "Alpha SA|S"}));
  EXPECT_TRUE(recordIsEmpty(w));
  EXPECT_EQ(db->scalar(
                QStringLiteral("SELECT CONCAT_WS('|', id_facture, id_client, client, contenu) FROM facture")),
            document);

  // With the blank row chosen, even a queued Yes deletes nothing, and the list keeps its two rows.
  choose(w, QStringLiteral("< Fiche Vierge >"));
  boxes.answer(MsgResult::Yes);
  w.btn_supprimer_Click();
  EXPECT_EQ(clientCount(), 1);
  EXPECT_EQ(rows(w).size(), 2);
}

// Triggers make the server refuse each kind of statement. Each refusal must give one blocking box
// carrying the server's message, while the typed record, the selection and the stored row stay as
// they were.
TEST_F(FormClientsTest, ARefusedStatementIsReportedAndLosesNothingTyped) {
  const int id = store({"Mr.", "Dupont", "Jean", ""});
  // The database refuses a client in "Refusville", and the deletion of a client marked "bloque".
  for (const char* refusal :
       {"INSERT/NEW.ville = 'Refusville'", "UPDATE/NEW.ville = 'Refusville'", "DELETE/OLD.rcs = 'bloque'"}) {
    // Each entry splits at '/' into the event and the condition. "INSERT/NEW.ville = 'Refusville'"
    // creates refus_INSERT, which runs before each insert and signals when the new city is
    // Refusville. SQLSTATE '45000' raises an error carrying MESSAGE_TEXT.
    const QString moment = QString::fromUtf8(refusal).section(u'/', 0, 0);
    db->exec(
        QStringLiteral("CREATE TRIGGER refus_%1 BEFORE %1 ON client FOR EACH ROW IF %2 "
                       "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'client refuse par la base'; END IF")
            .arg(moment, QString::fromUtf8(refusal).section(u'/', 1)));
  }
  FormClients& w = openFromToolbar();
  const QString storedRow = wholeRow(id);

  // Add
  w.Societe->click();
  w.txt_societe->setText(QStringLiteral("Refus SA"));
  w.txt_ville->setText(QStringLiteral("Refusville"));
  boxes.answer(MsgResult::Ok);
  w.btn_nouveau_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur Bloquante"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::Exclamation);
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("client refuse par la base")));
  EXPECT_EQ(w.txt_societe->text(), QStringLiteral("Refus SA"));
  EXPECT_EQ(w.typeClient->selected(), w.Societe);
  EXPECT_EQ(clientCount(), 1);
  // A refused add leaves client_ajoute at 0.
  EXPECT_EQ(w.client_ajoute, 0);

  // Apply
  choose(w, QStringLiteral("Dupont Jean"));
  w.txt_ville->setText(QStringLiteral("Refusville"));
  boxes.answer(MsgResult::Ok);
  w.btn_appliquer_Click();
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("client refuse par la base")));
  EXPECT_EQ(w.txt_ville->text(), QStringLiteral("Refusville"));
  // The chosen row stays selected after the refused apply.
  EXPECT_EQ(w.ListClient->selectedItems().value(0)->text(0), QStringLiteral("Dupont Jean"));
  EXPECT_EQ(wholeRow(id), storedRow);

  // Delete
  db->exec(QStringLiteral("UPDATE client SET rcs = 'bloque'"));
  // Two answers are queued in order: Yes for the question, then Ok for the error box that follows,
  // making four boxes in all.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  w.btn_supprimer_Click();
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[3].title, QStringLiteral("Erreur Bloquante"));
  EXPECT_TRUE(boxes.shown[3].text.contains(QStringLiteral("client refuse par la base")));
  EXPECT_EQ(clientCount(), 1);
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("Dupont"));

  // Drops the three triggers at the end of the test.
  for (const char* moment : {"INSERT", "UPDATE", "DELETE"}) {
    db->exec(QStringLiteral("DROP TRIGGER refus_%1").arg(QLatin1String(moment)));
  }
}

// Escape in each of the 24 controls must close the window, re-enable the main window and empty the
// record. A client stored while the window is open is listed after closing, so the list then holds
// every client plus the blank row.
TEST_F(FormClientsTest, EscapeInAnyControlClosesBackToTheMainWindow) {
  FormClients& w = openFromToolbar();
  const QList<QWidget*> controls = {w.afficher,
                                    w.ListClient,
                                    w.Particulier,
                                    w.Societe,
                                    w.Mr,
                                    w.Mme,
                                    w.Mlle,
                                    w.txt_nom,
                                    w.txt_prenom,
                                    w.txt_societe,
                                    w.txt_adresse,
                                    w.txt_code_postal,
                                    w.txt_ville,
                                    w.ListPays,
                                    w.txt_tel_fixe,
                                    w.txt_tel_gsm,
                                    w.txt_fax,
                                    w.txt_email,
                                    w.txt_rcs,
                                    w.txt_tva,
                                    w.btn_supprimer,
                                    w.btn_nouveau,
                                    w.btn_appliquer,
                                    w.btn_quitter};
  ASSERT_EQ(controls.size(), 24);
  for (QWidget* control : controls) {
    // Reopens the window first when a previous Escape has closed it.
    if (!w.isVisible()) form<Form1>().Toolbar1_ButtonClick(10);
    w.txt_nom->setText(QStringLiteral("en cours"));
    // The class name becomes the first name; several controls share a class, and store writes the
    // row without the window's duplicate check.
    store({"Mr.", "Ajout", control->metaObject()->className(), ""});  // added elsewhere meanwhile
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible()) << control->metaObject()->className();
    EXPECT_TRUE(form<Form1>().isEnabled());
    EXPECT_TRUE(w.txt_nom->text().isEmpty());
    EXPECT_EQ(w.ListClient->topLevelItemCount(), clientCount() + 1);
  }
  QTest::keyClick(w.ListPays->lineEdit(), Qt::Key_Escape);  // typing in the country box

  // The window system's close request closes it the same way, as does "&Fermer".
  form<Form1>().Toolbar1_ButtonClick(10);
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(form<Form1>().isEnabled());
  form<Form1>().Toolbar1_ButtonClick(10);
  QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(form<Form1>().isEnabled());
  // None of these closings shows a box.
  EXPECT_TRUE(boxes.shown.empty());
}

// The window keeps working after its server connection ends: each killShared ends the shared
// connection, and the next read or write works on a new one. writeConfig points the program at an
// account the test can lock.
TEST_F(FormClientsTest, TheClientFileCarriesOnAfterItsConnectionWasLost) {
  writeConfig(db->lockableAccount());
  store({"Mr.", "Dupont", "Jean", ""});
  FormClients& w = openFromToolbar();

  // Ended on the server: the next reads and writes run on a new connection.
  TestDatabase::killShared();
  choose(w, QStringLiteral("Dupont Jean"));
  EXPECT_EQ(w.txt_nom->text(), QStringLiteral("Dupont"));
  TestDatabase::killShared();
  w.ListClient->clearSelection();
  w.clear_info();
  w.Societe->click();
  w.txt_societe->setText(QStringLiteral("Beta SA"));
  w.btn_nouveau_Click();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM client WHERE societe = 'Beta SA'")), QStringLiteral("1"));

  // Unreachable: the message gives the driver's reason, and what was typed stays.
  db->lockAccount(true);
  TestDatabase::killShared();
  w.Societe->click();
  w.txt_societe->setText(QStringLiteral("Gamma SA"));
  boxes.answer(MsgResult::Ok);
  w.btn_nouveau_Click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur Bloquante"));
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral(
      "L'opération a été refusée par la base de données :\n\nLa base de données est injoignable.\n")))
      << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("locked"))) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(w.txt_societe->text(), QStringLiteral("Gamma SA"));

  // Once the account is unlocked, the same click stores the kept record with no new box.
  db->lockAccount(false);
  w.btn_nouveau_Click();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM client WHERE societe = 'Gamma SA'")), QStringLiteral("1"));
}

// Each case makes a read fail, either at the first opening or at a filter change. It expects
// exactly one message naming what could not be read, a blank record and France shown. What the
// list keeps depends on when and what failed.
TEST_F(FormClientsTest, AListThatCannotBeReadIsSaidOnceAndNeverShownEmpty) {
  writeConfig(db->lockableAccount());
  store({"Mr.", "Dupont", "Jean", ""});
  store({"", "", "", "ACME"});
  struct Case {
    const char* name;
    bool atOpening;  // the failure meets the window's first opening, else a change of filter
    ReadFailure failure;
    const char* what;
    bool rowChosen = false;  // a row of the list chosen, rather than a filter
  } cases[] = {
      {"client file unreadable", false, ReadFailure::hiddenTable(db, "client"), "La liste des clients"},
      {"server stopped", false, ReadFailure::serverStopped(db), "La liste des clients"},
      {"countries unreadable", false, ReadFailure::hiddenTable(db, "pays"), "La liste des pays"},
      {"client file unreadable at opening", true, ReadFailure::hiddenTable(db, "client"),
       "La liste des clients"},
      {"server stopped at opening", true, ReadFailure::serverStopped(db), "La liste des clients"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case meets a program just started: the client file is loaded at its first opening.
    closeProgram();
    // Clears the boxes left by the previous case once the program has been closed.
    boxes.shown.clear();
    form<Form1>().show();
    const QStringList whole{"< Fiche Vierge >|", "ACME|S", "Dupont Jean|H"};
    // At opening, the failure starts before the window reads anything, and the Ok answer is queued
    // for its message.
    if (c.atOpening) {
      c.failure.start();
      boxes.answer(MsgResult::Ok);
    }
    FormClients& w = openFromToolbar();
    // The list as first shown, kept to compare with after a failed filter change.
    QStringList shownBefore = rows(w);
    if (!c.atOpening) {
      ASSERT_EQ(rows(w), whole);
      ASSERT_TRUE(boxes.shown.empty());
      c.failure.start();
      boxes.answer(MsgResult::Ok);
      if (c.rowChosen) {
        QTreeWidgetItem* row = w.ListClient->findItems(QStringLiteral("Dupont Jean"), Qt::MatchExactly).value(0);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(w.ListClient->viewport(), Qt::LeftButton, {}, w.ListClient->visualItemRect(row).center());
      } else {
        // "Uniquement sociétés", chosen with the keyboard.
        w.afficher->setFocus();
        ASSERT_TRUE(w.afficher->isEnabled());
        // From "Tout afficher", one Down key selects "Uniquement sociétés", whose key is S.
        QTest::keyClick(w.afficher, Qt::Key_Down);
      }
    }
    // The failure is ended before the checks, so the next case starts from a readable database.
    c.failure.end();

    // expectOneUnreadable receives the start of the message and the words the failure records in
    // says.
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(
        boxes, QString::fromUtf8(c.what) + QStringLiteral(" n'a pas pu être lue"), c.failure.says));
    EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("France"));
    EXPECT_TRUE(recordIsEmpty(w));
    if (c.atOpening) {
      // Nothing was read: the blank record alone, to enter a client, under the message.
      EXPECT_EQ(rows(w), QStringList{"< Fiche Vierge >|"});
    } else if (c.rowChosen) {
      // The list stays; no record that was not read is shown.
      EXPECT_EQ(rows(w), whole);
    } else if (QLatin1String(c.what) == QLatin1String("La liste des clients")) {
      // The list keeps the clients it showed, under the filter they were chosen by.
      EXPECT_EQ(rows(w), shownBefore);
      // The filter box goes back to "Tout afficher", matching the clients it kept.
      EXPECT_EQ(w.afficher->currentData().toString(), QStringLiteral("R"));
    } else {
      // The clients are read; the country box keeps its countries.
      EXPECT_EQ(rows(w), (QStringList{"< Fiche Vierge >|", "ACME|S"}));
      EXPECT_EQ(w.afficher->currentData().toString(), QStringLiteral("S"));
      EXPECT_EQ(w.ListPays->count(), 10);
    }
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
  }
}

// Hides the country table for one block. The failure is reported once per opening and never at
// closing, and once the table is back the next opening reads the countries again.
TEST_F(FormClientsTest, CountriesThatCouldNotBeReadAreSaidOnceAndReadAtTheNextOpening) {
  const QStringList all{"Allemagne", "Autres",          "Belgique", "Canada", "Etats-Unis",
                        "France",    "Grande Bretagne", "Italie",   "Sénégal", "Suisse"};
  const auto countries = [](const FormClients& w) {
    QStringList listed;
    for (int i = 0; i < w.ListPays->count(); ++i) listed << w.ListPays->itemText(i);
    return listed;
  };
  const QString what = QStringLiteral("La liste des pays n'a pas pu être lue");
  // "&Fermer" clicked, as the user does.
  const auto close = [](FormClients& w) {
    ASSERT_TRUE(w.btn_quitter->isVisible() && w.btn_quitter->isEnabled());
    QTest::mouseClick(w.btn_quitter, Qt::LeftButton);
  };
  {
    // HiddenTable keeps the country table out of reach until the end of this block.
    HiddenTable hidden(db, QStringLiteral("pays"));
    // Said once at the opening; the close does not read them again, nor say it again.
    boxes.answer(MsgResult::Ok);
    FormClients& w = openFromToolbar();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, what, QStringLiteral("pays' doesn't exist")));
    // The box has no countries, yet still shows France as its text.
    EXPECT_TRUE(countries(w).isEmpty());
    EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("France"));
    close(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes.shown.size(), 1u);

    // Opened again while the table is still out of reach: said once more, at this opening only.
    boxes.shown.clear();
    boxes.answer(MsgResult::Ok);
    openFromToolbar();
    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, what, QStringLiteral("pays' doesn't exist")));
    // Escape from the surname box closes the window without a second message.
    QTest::keyClick(w.txt_nom, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
  // The table back: the next opening lists every country, with no message.
  boxes.shown.clear();
  // With the table back, this opening lists all ten countries, and so does the next one.
  FormClients& w = openFromToolbar();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(countries(w), all);
  EXPECT_EQ(w.ListPays->currentText(), QStringLiteral("France"));
  EXPECT_TRUE(recordIsEmpty(w));
  close(w);
  EXPECT_EQ(countries(openFromToolbar()), all);
  EXPECT_TRUE(boxes.shown.empty());
}
