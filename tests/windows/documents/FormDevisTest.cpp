/*
 * Drives the quote editor FormDevis through the main window and checks what the user sees. It
 * covers the prefilled header and client list, how a line typed into the entry strip is refused or
 * accepted, the totals recomputed from the grid, the carriage box checked at every keystroke, the
 * client's purchase total, the rate list, and a stored quote reloaded from its text. Each test
 * builds its rows with the EditorTest helpers and opens the editor with newQuote or openStored.
 * Message boxes are answered in advance with boxes.answer and recorded in boxes.shown, so a test
 * expecting no message checks that this list is empty.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "EditorFixture.h"
#include "windows/documents/FormDevis.h"

namespace {

// Adds to the shared editor fixture only the way to open a new quote.
class FormDevisTest : public EditorTest {
 protected:
  // Button 1 of the main toolbar opens the quote editor, which the fixture's form lookup then
  // returns.
  FormDevis& newQuote() {
    main().Toolbar1_ButtonClick(1);
    return form<FormDevis>();
  }
};

// Sends a focus-out with the given reason straight to the widget, without moving the real focus,
// so a test can tell how the editor treats a tab away apart from a popup or a window switch.
void leaveField(QWidget* w, Qt::FocusReason reason) {
  QFocusEvent out(QEvent::FocusOut, reason);
  QCoreApplication::sendEvent(w, &out);
}

}  // namespace

TEST_F(FormDevisTest, ToolbarOpensANewQuoteWithTheConfiguration) {
  client(1, "M.", "Martin", "Jean", "");
  client(2, "", "", "", "Zeta SARL");
  client(3, "", "", "", "Alpha SA");
  client(4, "Mme", "Durand", "Anne", "Durand SARL");  // a surname makes it a person
  client(5, "", "", "", "");                          // nothing to show: not listed
  client(6, "", "Bernard", "", "");
  Form1& f = main();
  FormDevis& d = newQuote();

  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.isEnabled());
  // While the editor is open the main window is disabled; mode 0 and an empty id mark a quote not
  // yet stored.
  EXPECT_FALSE(f.isEnabled());
  EXPECT_EQ(d.mode_modification, 0);
  EXPECT_TRUE(d.id_piece.isEmpty());
  EXPECT_EQ(d.lbl_titre->text(), QStringLiteral("NOUVEAU DEVIS"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Nouveau devis"));
  EXPECT_EQ(d.lbl_date->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ((QStringList{d.lbl_entete1->text(), d.lbl_entete2->text(), d.lbl_entete3->text(),
                         d.lbl_entete4->text(), d.lbl_entete5->text()}),
            (QStringList{"Votre Entreprise SARL", "1 rue de la République", "75001 PARIS",
                         "Tél. : 01 23 45 67 89", "SIRET : 000 000 000 00000"}));
  EXPECT_EQ(d.lbl_encart->text(), QStringLiteral("DEVIS"));
  EXPECT_EQ(d.lbl_client->text(), QStringLiteral("Client"));
  EXPECT_EQ(d.lbl_port->text(), QStringLiteral("Frais de port"));
  EXPECT_EQ(d.lbl_total->text(), QStringLiteral("TOTAL TTC DEVIS"));
  EXPECT_EQ(d.lbl_devise->text(), QStringLiteral("EUR"));
  EXPECT_EQ(d.lbl_autre_devise->text(), QStringLiteral("FRF"));
  EXPECT_EQ(d.lbl_devise_details->text(), QStringLiteral("Tous nos tarifs sont en Euros"));

  // The placeholder comes first, then companies as "(S)-" sorted by company name, then people as
  // "(P)-" sorted by surname, each shown as title,surname,first name with empty parts kept, so
  // client 6 reads ",Bernard,". Client 4 has both a surname and a company and appears only as a
  // person.
  EXPECT_EQ(itemTexts(d.client), (QStringList{" - Veuillez sélectionner -", "(S)-Alpha SA", "(S)-Zeta SARL",
                                              "(P)-,Bernard,", "(P)-Mme,Durand,Anne", "(P)-M.,Martin,Jean"}));
  QStringList keys;
  for (int i = 0; i < d.client->count(); ++i) keys << d.client->itemData(i).toString();
  // The item data are the keys: "#RIEN" for the placeholder and "#" plus the client id otherwise,
  // in the same order as the texts.
  EXPECT_EQ(keys, (QStringList{"#RIEN", "#3", "#2", "#6", "#4", "#1"}));
  EXPECT_EQ(d.clientKey(), QStringLiteral("#RIEN"));
  // With the placeholder chosen, the purchase total reads "0.00" with a point, unlike the "0,00"
  // that a listed client without invoices gets.
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("0.00"));

  // The four configured rates are shown with a decimal comma, and the first is selected.
  EXPECT_EQ(itemTexts(d.tva), (QStringList{"20", "10", "5,5", "2,1"}));
  EXPECT_EQ(d.tva->currentIndex(), 0);
  EXPECT_TRUE(d.ttc->isChecked());
  EXPECT_FALSE(d.ht->isChecked());
  EXPECT_EQ(d.r->text(), QStringLiteral("0"));
  EXPECT_EQ(d.port->text(), QStringLiteral("0"));
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 0);
  QStringList titles;
  for (int i = 0; i < d.ListDevis->columnCount(); ++i) titles << d.ListDevis->headerItem()->text(i);
  EXPECT_EQ(titles, (QStringList{"REFERENCE", "DESIGNATION", "Qté", "P.U HT", "MONTANT H.T", "R(%)", "TVA"}));
  // The designation column is expected at the integer 2600 / 15, that is 173 pixels.
  EXPECT_EQ(d.ListDevis->columnWidth(1), 2600 / 15);
  EXPECT_EQ(d.btn_enregistrer->text(), QStringLiteral("&Enregistrer"));
  EXPECT_EQ(d.btn_annuler->text(), QStringLiteral("A&nnuler"));
  EXPECT_EQ(d.btn_references->text(), QStringLiteral("&REFERENCES"));
  EXPECT_EQ(d.btn_selection_client->text(), QStringLiteral(">"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormDevisTest, RefusedLinesSayWhyAndKeepTheOtherFields) {
  // Each case describes one refusal. spoil breaks a single field of an otherwise valid line;
  // emptied names the box that the refusal clears and focuses; rateFocused says whether the rate
  // list takes the focus when no box is emptied.
  struct Case {
    const char* name;
    std::function<void(FormDevis&)> spoil;
    const char* message;
    int style;
    QLineEdit* FormDevis::*emptied;  // nullptr: no field is emptied
    bool rateFocused;
  } cases[] = {
      {"reference missing", [](FormDevis& d) { d.reference->clear(); },
       "Merci de saisir tous les champs pour ajouter", MsgStyle::OkOnly, nullptr, false},
      {"discount emptied", [](FormDevis& d) { d.r->clear(); }, "Merci de saisir tous les champs pour ajouter",
       MsgStyle::OkOnly, nullptr, false},
      {"quantity abc", [](FormDevis& d) { d.qte->setText(QStringLiteral("abc")); },
       "Merci de saisir un chiffre plus grand que zéro dans la quantité.", MsgStyle::Exclamation,
       &FormDevis::qte, false},
      {"price 1.2.3", [](FormDevis& d) { d.puht->setText(QStringLiteral("1.2.3")); },
       "Merci de saisir un chiffre plus grand que zéro dans le prix unitaire.", MsgStyle::Exclamation,
       &FormDevis::puht, false},
      {"discount 5 %", [](FormDevis& d) { d.r->setText(QStringLiteral("5 %")); },
       "Merci de saisir une valeur numérique dans la remise", MsgStyle::Exclamation, &FormDevis::r, false},
      {"no rate chosen", [](FormDevis& d) { d.tva->setCurrentIndex(-1); },
       "Merci de choisir un taux de TVA dans la liste.", MsgStyle::Exclamation, nullptr, true},
  };
  FormDevis& d = newQuote();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.shown.clear();
    // Every case starts from the same valid line, with TTC checked and a discount of 5, so only
    // the spoiled field can cause the refusal.
    enter(d, "AB-1", "2.5", "12.5", "10", true, "5");
    c.spoil(d);
    d.lbl_total_achat->setText(QStringLiteral("stale"));
    // The focus is parked on the add button, so a refusal that moves it to a box or to the rate
    // list shows in the checks below.
    d.btn_ajouter->setFocus();
    // The reply is queued before the click; each case must raise exactly one message.
    boxes.answer(MsgResult::Ok);
    d.btn_ajouter->click();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
    // Missing fields give an OK-only box, while a value that is not a number, or no rate at all,
    // gives the exclamation style.
    EXPECT_EQ(boxes.shown[0].style, c.style);
    EXPECT_EQ(d.ListDevis->topLevelItemCount(), 0);
    // The client's purchase total is refreshed after a refusal too.
    EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("0.00"));
    // A refusal leaves the strip as typed: TTC stays checked instead of being reset as it is after
    // an accepted line.
    EXPECT_TRUE(d.ttc->isChecked());
    for (QLineEdit* FormDevis::*field :
         {&FormDevis::reference, &FormDevis::qte, &FormDevis::puht, &FormDevis::r}) {
      // Only the field named by the case is checked here: it must be empty and hold the focus.
      if (field == c.emptied) {
        EXPECT_TRUE((d.*field)->text().isEmpty());
        EXPECT_EQ(d.focusWidget(), d.*field);
      }
    }
    if (c.emptied != &FormDevis::qte) {
      EXPECT_EQ(d.qte->text(), QStringLiteral("2,5"));  // the point became a comma, and stays so
    }
    if (c.emptied == nullptr) {
      // A refusal for a missing field leaves the focus on the button, while a missing rate moves
      // it to the rate list.
      EXPECT_EQ(d.focusWidget(), c.rateFocused ? static_cast<QWidget*>(d.tva) : d.btn_ajouter);
    }
    // The designation survives every refusal, including the one for a missing reference.
    EXPECT_EQ(d.designation->text(), QStringLiteral("Désignation AB-1"));
  }
}

TEST_F(FormDevisTest, AcceptedLinesAreShownAndTheStripIsReset) {
  // TauxTVA2 is changed on the main window before the quote opens, and the new list shows "19,6"
  // in second place.
  main().TauxTVA2 = 19.6;
  FormDevis& d = newQuote();
  ASSERT_EQ(itemTexts(d.tva), (QStringList{"20", "19,6", "5,5", "2,1"}));
  // Each case gives the typed quantity, unit price, rate, TTC flag and discount, and the seven
  // cells expected in the new row.
  struct Case {
    const char* qte;
    const char* price;
    const char* rate;
    bool ttc;
    const char* discount;
    QStringList cells;
  } cases[] = {
      {"2.5", "12.5", "20", false, "0", {"REF", "Désignation REF", "2,5", "12,500", "31,250", "0", "20"}},
      {"1", "12", "20", true, "0", {"REF", "Désignation REF", "1", "10,000", "10,000", "0", "20"}},
      {"3", "12", "19,6", true, "0", {"REF", "Désignation REF", "3", "10,033", "30,100", "0", "19,6"}},
      {"0", "5", "5,5", false, "1.5", {"REF", "Désignation REF", "0", "5,000", "0,000", "1,5", "5,5"}},
      {"-1", "12,5", "2,1", false, "0", {"REF", "Désignation REF", "-1", "12,500", "-12,500", "0", "2,1"}},
      {"2,0", "0", "20", false, "-5", {"REF", "Désignation REF", "2", "0,000", "0,000", "-5", "20"}},
  };
  // With TTC checked, the unit price is divided by 1 + rate/100. For example, 12 at 20 % gives
  // 10,000, and 12 at 19,6 % gives 10,0334, shown as 10,033. The amount uses the unrounded price,
  // so 3 × 10,0334 = 30,100 rather than 3 × 10,033 = 30,099. Zero and negative quantities, a zero
  // price and a negative discount are all accepted, and "2,0" is shown as "2".
  int rows = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.join(u'|').toStdString());
    enter(d, "REF", c.qte, c.price, c.rate, c.ttc, c.discount);
    // The rate index is noted before adding, because an accepted line must leave the chosen rate
    // selected.
    const int rate = d.tva->currentIndex();
    QTest::keyClick(d.qte, Qt::Key_Return);  // Enter in an entry box adds the line
    ASSERT_EQ(d.ListDevis->topLevelItemCount(), ++rows);
    EXPECT_EQ(rowCells(d, rows - 1), c.cells);
    // After each accepted line the strip is reset: TTC is checked, the discount is "0" and the
    // four text boxes are empty.
    EXPECT_TRUE(d.ttc->isChecked());
    EXPECT_FALSE(d.ht->isChecked());
    EXPECT_EQ(d.r->text(), QStringLiteral("0"));
    for (QLineEdit* box : {d.reference, d.designation, d.qte, d.puht}) EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(d.tva->currentIndex(), rate);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormDevisTest, EnterAddsALineOnlyFromTheEntryBoxes) {
  FormDevis& d = newQuote();
  // Return in the carriage box, the comments box or the rate list adds nothing, even with a
  // complete line in the strip.
  for (QWidget* w : std::initializer_list<QWidget*>{d.port, d.commentaires, d.tva}) {
    enter(d, "R", "1", "10", "20");
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(d.ListDevis->topLevelItemCount(), 0);
  }
  // Return in each of these four boxes adds the line, so four rows result; Return in the quantity
  // box is covered by the previous test.
  for (QLineEdit* w : {d.reference, d.designation, d.puht, d.r}) {
    enter(d, "R", "1", "10", "20");
    QTest::keyClick(w, Qt::Key_Return);
  }
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 4);
}

TEST_F(FormDevisTest, TotalsFollowTheLines) {
  struct Line {
    const char* qte;
    const char* price;
    const char* rate;
    const char* discount;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    const char* port;
    QStringList figures;  // BASES HT, TOTAL REMISE, MT TVA, TOTAUX, TOTAL TTC DEVIS, (Pour information)
  } cases[] = {
      {"discount and carriage",
       {{"1", "100", "20", "10"}},
       "5",
       {"100,00", "10,00", "18,00", "113,00", "113,00", "741,23"}},
      {"per-unit discount rounded, VAT on the exact one",
       {{"3", "3,333", "20", "10"}},
       "0",
       {"10,00", "0,99", "1,80", "10,81", "10,81", "70,91"}},
      {"three at ten", {{"3", "10", "20", "0"}}, "0", {"30,00", "0,00", "6,00", "36,00", "36,00", "236,14"}},
      {"two rates",
       {{"2", "10", "20", "0"}, {"1", "50", "5,5", "0"}},
       "0",
       {"70,00", "0,00", "6,75", "76,75", "76,75", "503,45"}},
  };
  FormDevis& d = newQuote();
  // ClearFormDevis empties the grid between cases. The carriage is set before the lines, and the
  // figures are read once all lines are in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.ClearFormDevis();
    d.port->setText(QString::fromUtf8(c.port));
    // In the first case, 100 less 10 % is 90, with 18 of VAT and 5 of carriage, giving 113. In the
    // second case, the base is 3 × 3,333 = 9,999, shown as 10,00. The discount is taken per unit:
    // 0,3333 is rounded to 0,33, times 3 gives 0,99. The VAT is 20 % of the exact 8,9991, that is
    // 1,79982, shown as 1,80. The total is 9,999 − 0,99 + 1,79982 = 10,80882, shown as 10,81.
    for (const Line& l : c.lines) addLine(d, l.qte, l.price, l.rate, l.discount);
    EXPECT_EQ(figures(d), c.figures);
  }
  // Removing lines: nothing without a selection, the selected row, and blanks once empty.
  d.ListDevis->clearSelection();
  d.btn_supprimer->click();
  // With no selection, the delete button removes nothing; the grid still holds the last case's 2 ×
  // 10 at 20 % and 50 at 5,5 %.
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 2);
  d.ListDevis->setCurrentItem(d.ListDevis->topLevelItem(0));
  d.btn_supprimer->click();
  ASSERT_EQ(d.ListDevis->topLevelItemCount(), 1);
  // Only 50 at 5,5 % remains: 50 + 2,75 = 52,75.
  EXPECT_EQ(d.totaux->text(), QStringLiteral("52,75"));
  d.ListDevis->setCurrentItem(d.ListDevis->topLevelItem(0));
  d.btn_supprimer->click();
  // Once the last row is gone, all six figures are empty strings rather than zeros.
  EXPECT_EQ(figures(d), QStringList(6));
  d.lbl_total_achat->setText(QStringLiteral("stale"));
  d.btn_supprimer->click();  // an empty grid: only the purchase total is refreshed
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("0.00"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FormDevisTest, CarriageIsCheckedAtEveryKeystroke) {
  FormDevis& d = newQuote();
  addLine(d, "1", "100", "20");
  // One line of 100 at 20 % gives 120,00, so each TOTAUX below is 120 plus whatever the carriage
  // box counts for.
  ASSERT_EQ(d.totaux->text(), QStringLiteral("120,00"));
  struct Case {
    const char* typed;
    const char* box;      // the box after typing
    const char* total;    // TOTAUX after typing
    const char* settled;  // the box once the user leaves it
  } cases[] = {
      {"-5", "-5", "115,00", "-5"}, {"1.5", "1,5", "121,50", "1,5"}, {"12.5", "12,5", "132,50", "12,5"},
      {"-", "-", "120,00", "0"},    {"1,", "1,", "121,00", "1,"},    {",5", ",5", "120,50", ",5"},
      {"-.", "-,", "120,00", "0"},
  };
  // Each text is typed key by key over a selected box, so every intermediate text is checked. A
  // point becomes a comma. A text that is only a sign, or a sign and a separator, counts as 0
  // while typed and becomes "0" once the box is left by tab. "1," and ",5" count as 1 and 0,5 and
  // are kept as typed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.port->setFocus();
    d.port->selectAll();
    QTest::keyClicks(d.port, QString::fromUtf8(c.typed));
    EXPECT_EQ(d.port->text(), QString::fromUtf8(c.box));
    EXPECT_EQ(d.totaux->text(), QString::fromUtf8(c.total));
    leaveField(d.port, Qt::PopupFocusReason);  // a popup is no leaving
    EXPECT_EQ(d.port->text(), QString::fromUtf8(c.box));
    leaveField(d.port, Qt::TabFocusReason);
    EXPECT_EQ(d.port->text(), QString::fromUtf8(c.settled));
  }
  EXPECT_TRUE(boxes.shown.empty());

  // Emptied: "0" at once, without a message.
  d.port->setText(QString());
  // Setting the text by program triggers the same check as typing does, with no focus change.
  EXPECT_EQ(d.port->text(), QStringLiteral("0"));
  EXPECT_EQ(d.totaux->text(), QStringLiteral("120,00"));

  // Not a number: the message, then "0" with the focus.
  d.port->setText(QStringLiteral("7"));
  // The focus is put on the editor first, so the refusal's move of the focus back to the carriage
  // box can be seen.
  d.setFocus();
  boxes.answer(MsgResult::Ok);
  d.port->setText(QStringLiteral("abc"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Attention"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::OkOnly);
  EXPECT_EQ(d.port->text(), QStringLiteral("0"));
  // The refused text counts for nothing: the total stays at the 120,00 of the line alone.
  EXPECT_EQ(d.totaux->text(), QStringLiteral("120,00"));
  EXPECT_EQ(d.focusWidget(), d.port);

  // With no line the figures stay blank whatever the carriage.
  d.ListDevis->setCurrentItem(d.ListDevis->topLevelItem(0));
  d.btn_supprimer->click();
  d.port->setText(QStringLiteral("9"));
  EXPECT_EQ(figures(d), QStringList(6));
}

TEST_F(FormDevisTest, PurchaseTotalCountsTheClientsInvoicesOnly) {
  client(1, "M.", "Martin", "Jean", "");
  client(2, "", "", "", "Sans Factures");
  document({.id = 1, .type = "Facture", .numero = 1, .idClient = 1, .contenu = "R;D;3;9,99;20;0|"});
  document(
      {.id = 2, .type = "Facture", .numero = 2, .idClient = 1, .contenu = "R;D;1;10;20;0|", .port = "5"});
  document({.id = 3, .type = "Devis", .numero = 1, .idClient = 1, .contenu = "R;D;1;1000;20;0|"});
  document({.id = 4, .type = "Bon de commande", .numero = 1, .idClient = 1, .contenu = "R;D;1;1000;20;0|"});
  document({.id = 5, .type = "Facture", .numero = 3, .idClient = 2, .contenu = "", .port = "0"});
  // Document 6 belongs to client 3, who is not in the list, so it must not count for client 1.
  document({.id = 6, .type = "Facture", .numero = 4, .idClient = 3, .contenu = "R;D;1;1000;20;0|"});
  FormDevis& d = newQuote();

  // A selection made by a window (the client picker) refreshes the figure like the user's.
  d.client->setCurrentIndex(indexOfKey(d.client, "#1"));
  // Invoice 1 counts as 35,97 because the price with VAT is rounded per unit before multiplying:
  // 9,99 × 1,2 = 11,988, rounded to 11,99, times 3 = 35,97, rather than 35,96 from 35,964. The
  // quote and the order, of 1 200 each, are left out.
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("52,97"));  // 35,97 + 12,00 + 5
  addLine(d, "1", "100", "20");
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("52,97"));  // never the quote on screen
  d.client->setCurrentIndex(indexOfKey(d.client, "#2"));
  // Client 2's only invoice has no lines and no carriage, so it counts for zero.
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("0,00"));
  d.client->setCurrentIndex(0);
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("0.00"));

  // Leaving the list refreshes the figure; its popup opening or another window does not.
  d.client->setCurrentIndex(indexOfKey(d.client, "#1"));
  // Invoice 7 is stored after the figure was computed, so the figure changes only when something
  // recomputes it: 52,97 + 12,00 = 64,97 after the tab away.
  document({.id = 7, .type = "Facture", .numero = 5, .idClient = 1, .contenu = "R;D;1;10;20;0|"});
  leaveField(d.client, Qt::PopupFocusReason);
  leaveField(d.client, Qt::ActiveWindowFocusReason);
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("52,97"));
  leaveField(d.client, Qt::TabFocusReason);
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("64,97"));
}

TEST_F(FormDevisTest, PurchaseTotalLeavesOutAnInvoiceItCannotRead) {
  client(1, "M.", "Martin", "Jean", "");
  document({.id = 1, .type = "Facture", .numero = 1, .idClient = 1, .contenu = "R;D;3;9,99;20;0|"});  // 35,97
  struct Unreadable {
    const char* contenu;
    const char* port;
    const char* acompte;
  } unreadable[] = {
      {"R;D;1;10;20;0|R;D;deux;10;20;0|", "0", "0"},  // a quantity that is no number
      {"R;D;1;10;20;0|R;D;1;10;20|", "0", "0"},       // a line of five fields
      {"R;D;1;10;20;0|R;D;1;10;;0|", "0", "0"},       // an empty rate
      {"R;D;1;10;20;0|", "cinq", "0"},                // the carriage
      {"R;D;1;10;20;0|", "0", "1.5"},                 // the deposit
  };
  // Each unreadable document is an invoice of client 1 with its own id and number, so only its
  // unreadable field can keep it out of the total.
  int id = 2;
  for (const Unreadable& u : unreadable) {
    document({.id = id, .type = "Facture", .numero = id, .idClient = 1, .contenu = u.contenu, .port = u.port,
              .acompte = u.acompte});
    ++id;
  }
  FormDevis& d = newQuote();
  d.client->setCurrentIndex(indexOfKey(d.client, "#1"));
  // An invoice with one unreadable field is left out whole, even when its other lines read. Only
  // invoice 1's 35,97 remains, and a deposit of "1.5" with a point counts as unreadable.
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("35,97"));
}

TEST_F(FormDevisTest, RateListFollowsTheConfigurationRow) {
  // The row holds two equal rates, "5,5" in second and fourth place, so the test can see which one
  // a search selects.
  db->exec(
      QStringLiteral("UPDATE configuration SET TauxTVA1 = '20', TauxTVA2 = '5,5', TauxTVA3 = '10', "
                     "TauxTVA4 = '5,5'"));
  FormDevis& d = newQuote();
  struct Case {
    const char* taux;
    int selected;
  } cases[] = {{"", 0}, {"10", 2}, {"5,5", 3}, {"19,6", -1}, {"5,50", -1}};
  // RefreshTVA matches by text and leaves the list as it is. An empty rate selects the first item,
  // and "5,5" selects the later of the two equal items. "19,6" selects nothing, and neither does
  // "5,50", although it is numerically 5,5.
  for (const Case& c : cases) {
    d.RefreshTVA(QString::fromUtf8(c.taux));
    EXPECT_EQ(itemTexts(d.tva), (QStringList{"20", "5,5", "10", "5,5"})) << c.taux;
    EXPECT_EQ(d.tva->currentIndex(), c.selected) << c.taux;
  }
  // The clear lists the cached rates, equal ones included, and selects the first.
  main().TauxTVA2 = 20;
  d.ClearFormDevis();
  EXPECT_EQ(itemTexts(d.tva), (QStringList{"20", "20", "10", "5,5"}));
  EXPECT_EQ(d.tva->currentIndex(), 0);
}

TEST_F(FormDevisTest, StoredQuoteReloadsAsStoredAndRebuildsTheSameText) {
  client(1, "M.", "Martin", "Jean", "");
  client(2, "", "", "", "Autre");
  document({.id = 1, .type = "Facture", .numero = 1, .idClient = 1, .contenu = "R;D;3;9,99;20;0|"});
  // Fields are separated by semicolons and each line ends with a bar. Commas, apostrophes and
  // backslashes inside a field are kept as they are, and prices carry three decimals.
  const char* contenu =
      "AB,12;Vis, inox;2;1,500;20;0|C-7;Pose d'l'escalier \\ 2;1,5;45,000;0;10|X;Hors liste;3;9,990;7;0|"
      "N;Négatif;-1;12,500;5,5;0|";
  document({.id = 10,
            .numero = 4,
            .idClient = 1,
            .contenu = contenu,
            .port = "5,5",
            .commentaires = "ligne a#;R;#ligne b#;R;#ligne c",
            .date = "2026-11-03"});
  // In stored comments, the separator #;R;# stands for a line break, as the expected text below
  // shows.
  openStored(10);
  FormDevis& d = form<FormDevis>();

  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_FALSE(main().isEnabled());
  EXPECT_TRUE(d.isVisible());
  // Opening a stored document sets the main window's selected line to 1 and puts the editor in
  // modification mode, with the document's and the client's ids held as strings.
  EXPECT_EQ(main().ligne_selectionnee, 1);
  EXPECT_EQ(d.mode_modification, 1);
  EXPECT_EQ(d.id_piece, QStringLiteral("10"));
  EXPECT_EQ(d.id_client_piece, QStringLiteral("1"));
  EXPECT_EQ(d.lbl_titre->text(), QStringLiteral("MODIFIER UN DEVIS"));
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Modifier un devis"));
  EXPECT_EQ(d.lbl_date->text(), QStringLiteral("03/11/2026"));
  EXPECT_EQ(d.port->text(), QStringLiteral("5,5"));
  EXPECT_EQ(d.commentaires->toPlainText(), QStringLiteral("ligne a\nligne b\nligne c"));
  EXPECT_EQ(d.clientKey(), QStringLiteral("#1"));
  // The client's purchase total is computed on opening: invoice 1 counts as 35,97.
  EXPECT_EQ(d.lbl_total_achat->text(), QStringLiteral("35,97"));
  ASSERT_EQ(d.ListDevis->topLevelItemCount(), 4);
  EXPECT_EQ(rowCells(d, 0), (QStringList{"AB,12", "Vis, inox", "2", "1,500", "3,000", "0", "20"}));
  EXPECT_EQ(rowCells(d, 1),
            (QStringList{"C-7", "Pose d'l'escalier \\ 2", "1,5", "45,000", "67,500", "10", "0"}));
  EXPECT_EQ(rowCells(d, 2), (QStringList{"X", "Hors liste", "3", "9,990", "29,970", "0", "7"}));
  // The rate list keeps its four configured rates; the stored rates stay on their lines.
  EXPECT_EQ(itemTexts(d.tva), (QStringList{"20", "10", "5,5", "2,1"}));
  // The last line's rate is left selected.
  EXPECT_EQ(d.tva->currentText(), QStringLiteral("5,5"));
  // The grid rebuilds exactly the stored text, including three-decimal prices and the "1,5"
  // quantity, so the rows lose nothing that was read.
  EXPECT_EQ(d.gridContenu(), QString::fromUtf8(contenu));
  EXPECT_EQ(rowCells(d, 3), (QStringList{"N", "Négatif", "-1", "12,500", "-12,500", "0", "5,5"}));
  // 87,97 gross, 6,75 discount, 2,0104 VAT, 5,5 carriage.
  EXPECT_EQ(figures(d), (QStringList{"87,97", "6,75", "2,01", "88,73", "88,73", "582,03"}));
  EXPECT_TRUE(d.ttc->isChecked());
  EXPECT_EQ(d.r->text(), QStringLiteral("0"));

  // A new quote right after: nothing of the stored one remains.
  leave(d);
  FormDevis& n = newQuote();
  EXPECT_EQ(n.lbl_titre->text(), QStringLiteral("NOUVEAU DEVIS"));
  EXPECT_EQ(n.windowTitle(), QStringLiteral("Nouveau devis"));
  EXPECT_EQ(n.lbl_date->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(n.ListDevis->topLevelItemCount(), 0);
  EXPECT_TRUE(n.commentaires->toPlainText().isEmpty());
  EXPECT_EQ(n.port->text(), QStringLiteral("0"));
  EXPECT_EQ(n.clientKey(), QStringLiteral("#RIEN"));
  EXPECT_EQ(n.lbl_total_achat->text(), QStringLiteral("0.00"));
  EXPECT_EQ(figures(n), QStringList(6));
  EXPECT_EQ(n.mode_modification, 0);
}

TEST_F(FormDevisTest, AStoredQuoteLeavesItsLastLinesRateSelected) {
  struct Case {
    const char* contenu;
    int selected;
  } cases[] = {{"A;a;1;1,000;5,5;0|B;b;1;1,000;10;0|", 1},
               {"A;a;1;1,000;10;0|B;b;1;1,000;2,1;0|", 3},
               {"A;a;1;1,000;10;0|B;b;1;1,000;7;0|", -1}};  // a rate the list does not hold
  // Each case stores a new document under its own id and opens it. With the list 20, 10, 5,5, 2,1,
  // a last rate of 10 selects index 1, a last rate of 2,1 selects 3, and a last rate of 7 selects
  // nothing.
  int id = 10;
  for (const Case& c : cases) {
    document({.id = id, .contenu = c.contenu});
    openStored(id++);
    FormDevis& d = form<FormDevis>();
    EXPECT_EQ(d.tva->currentIndex(), c.selected) << c.contenu;
    EXPECT_EQ(d.ListDevis->topLevelItemCount(), 2);
    leave(d);
  }
}

TEST_F(FormDevisTest, StoredQuoteWhoseClientIsGoneShowsNoClient) {
  document({.id = 10, .idClient = 99});
  openStored(10);
  FormDevis& d = form<FormDevis>();
  // Client 99 is not in the list, so the placeholder stays selected, yet the document's line still
  // loads.
  EXPECT_EQ(d.clientKey(), QStringLiteral("#RIEN"));
  EXPECT_EQ(d.client->currentText(), QStringLiteral(" - Veuillez sélectionner -"));
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);
}

TEST_F(FormDevisTest, AnIdOfZeroLoadsNothing) {
  FormDevis& d = newQuote();
  addLine(d, "1", "10", "20");
  // The id is set to "0" directly and modification_layer is called, so the load is tried without
  // opening from the register.
  d.id_piece = QStringLiteral("0");
  boxes.answer(MsgResult::Ok);
  d.modification_layer();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("identifiant facture non valide"));
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Brevix"));
  EXPECT_EQ(boxes.shown[0].style, MsgStyle::OkOnly);
  // Even with the refusal, the editor shows the modification title and mode.
  EXPECT_EQ(d.lbl_titre->text(), QStringLiteral("MODIFIER UN DEVIS"));
  EXPECT_EQ(d.mode_modification, 1);
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);  // appended to, never emptied by the load
}

TEST_F(FormDevisTest, LogoDefaultsToTheProgramFolder) {
  // The program folder gets a copy of the logo resource, so the default path exists.
  QFile::copy(QStringLiteral(":/Images/Logo.bmp"),
              desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
  Form1& f = main();
  // An empty logo path makes the editor fall back to Images/Logo.bmp in the program folder and
  // write that path back to the main window.
  f.logo.clear();
  FormDevis& d = newQuote();
  EXPECT_EQ(f.logo, desktop.folder.path() + QStringLiteral("/Images/Logo.bmp"));
  EXPECT_FALSE(d.img_logo->pixmap().isNull());
  // A picture that cannot be loaded leaves the one shown.
  f.logo = desktop.folder.path() + QStringLiteral("/missing.bmp");
  d.ClearFormDevis();
  EXPECT_FALSE(d.img_logo->pixmap().isNull());
}

TEST_F(FormDevisTest, ARefusedClientListStopsTheClear) {
  FormDevis& d = newQuote();
  addLine(d, "1", "10", "20");
  {
    // HiddenTable makes the client table unavailable for its scope, so the client query fails
    // during the clear.
    HiddenTable gone(db, "client");
    boxes.answer(MsgResult::Ok);
    d.ClearFormDevis();
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Erreur bloquante"));
  // The clear stops after the error: the grid keeps its row, and the client list holds only the
  // placeholder.
  EXPECT_EQ(d.ListDevis->topLevelItemCount(), 1);
  EXPECT_EQ(itemTexts(d.client), QStringList{" - Veuillez sélectionner -"});
}

TEST_F(FormDevisTest, APriceIncludingVatIsRefusedAtARateOfMinus100OrBelow) {
  // The configuration is changed before opening, so the rate list can offer -100, -150 and -50.
  db->exec(QStringLiteral("UPDATE configuration SET TauxTVA2 = '-100', TauxTVA3 = '-150', TauxTVA4 = '-50'"));
  FormDevis& d = newQuote();
  struct Case {
    const char* rate;
    bool refused;
    const char* unitPrice;
  } cases[] = {{"-100", true, ""}, {"-150", true, ""}, {"-50", false, "24,000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    // The grid is emptied by hand, so each case's row count starts from zero.
    d.ListDevis->clear();
    enter(d, "R", "1", "12", c.rate, true);
    if (c.refused) boxes.answer(MsgResult::Ok);
    QTest::mouseClick(d.btn_ajouter, Qt::LeftButton);
    if (c.refused) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Merci de choisir un taux de TVA valide pour convertir le prix TTC "
                                                    "en prix HT.\r\nLe taux doit être une valeur numérique supérieure à -100."));
      EXPECT_EQ(d.ListDevis->topLevelItemCount(), 0);
      boxes.shown.clear();
    } else {
      EXPECT_TRUE(boxes.shown.empty());
      ASSERT_EQ(d.ListDevis->topLevelItemCount(), 1);
      EXPECT_EQ(rowCells(d, 0).at(3), QString::fromUtf8(c.unitPrice));
    }
  }
  leave(d);
}
