/*
 * Drives the cash-outflow window through its widgets, as a user would. The tests cover opening it
 * from the main window's menu, listing one day's outflows, checking an entry, and adding, changing
 * or deleting rows behind a confirmation question. They also cover statements the database refuses
 * and reads that fail. The fixture writes rows straight into sorties_espece and reads them back
 * with stored(), so each test compares what the table holds with what the list and the two entry
 * boxes show. Message boxes are answered ahead through boxes.answer and read back from
 * boxes.shown, so an answer must be queued before the click that raises its box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "AppFixture.h"
#include "platform/Forms.h"
#include "windows/shell/Form1.h"
#include "windows/payments/FormSortiesEspeces.h"

namespace {

// The one refusal text for an entry, shared by adding and changing, whichever of the two boxes is
// wrong.
const QString kRefused = QStringLiteral("Merci de saisir un justificatif et un montant supérieur à 0");

// Replaces a box's text by typing, as a user would; accents go through key events one by one
// (QTest::keyClicks cannot send them).
void retype(QLineEdit* box, const QString& text) {
  // Focus comes first so that the key events below reach this box and no other widget.
  box->setFocus();
  // Select-all then Delete clears what the box held, so the typed text replaces it rather than
  // joining it; an empty text leaves the box empty.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Delete);
  // Each character goes as its own event with no key code and the character as text, so a letter
  // with no key of its own still arrives as typed input.
  for (const QChar c : text)
    QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void click(QPushButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// Each test starts with the main window shown, because open() reaches the window through that
// window's menu action and the tests check that it is disabled meanwhile.
class FormSortiesEspecesTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    main = &form<Form1>();
    main->show();
  }
  FormSortiesEspeces& open() {
    // Triggering the menu action is the path under test; the later call to form() gives back the
    // window it opened, and the reopening check relies on getting that same window again.
    main->menuSortiesEspeces->trigger();
    return form<FormSortiesEspeces>();
  }
  // Values go in as text, so an amount the window cannot parse, such as "abc", can be stored. The
  // justification is converted from UTF-8 to keep its accents. The returned id is the highest one,
  // which the deletion test uses to remove the row while the window still shows it.
  int store(const char* day, const char* amount, const char* justification) {
    db->exec(QStringLiteral("INSERT INTO sorties_espece (date_sortie, montant_sortie, justificatif_sortie) "
                            "VALUES (?, ?, ?)"),
             {day, amount, QString::fromUtf8(justification)});
    return db->scalar(QStringLiteral("SELECT MAX(id_sortie) FROM sorties_espece")).toInt();
  }
  // Every stored outflow, "day amount justification", in the order of entry.
  QStringList stored() {
    QStringList rows;
    Query q = db->exec(QStringLiteral("SELECT * FROM sorties_espece ORDER BY id_sortie"));
    while (q.next()) {
      // The date is written in its SQL form, year first, so that rows of different days can be
      // told apart in the expectations.
      rows << DateText::sql(q.date("date_sortie")) + u' ' + q.text("montant_sortie") + u' ' +
                  q.text("justificatif_sortie");
    }
    return rows;
  }
  // The rows of the list, "justification | amount".
  static QStringList listed(const FormSortiesEspeces& w) {
    QStringList rows;
    for (int i = 0; i < w.ListSorties->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = w.ListSorties->topLevelItem(i);
      rows << item->text(0) + QStringLiteral(" | ") + item->text(1);
    }
    return rows;
  }
  // The two entry boxes, justification then amount; an emptied entry reads as {"", "0,00"}.
  static QStringList entry(const FormSortiesEspeces& w) {
    return {w.txt_justificatif_sortie->text(), w.txt_montant_sortie->text()};
  }
  // Clicks the row that shows this justification.
  static void clickRow(FormSortiesEspeces& w, const QString& justification) {
    // An exact match on column 0; with two equal justifications, the first row found is the one
    // clicked.
    const auto found = w.ListSorties->findItems(justification, Qt::MatchExactly, 0);
    // A fatal assertion inside a helper stops only the helper, so a missing row shows up as this
    // failure while the test carries on.
    ASSERT_FALSE(found.isEmpty()) << justification.toStdString();
    // Mouse events on a tree go to its viewport, so the click lands at the centre of the row's
    // rectangle in viewport coordinates.
    QTest::mouseClick(w.ListSorties->viewport(), Qt::LeftButton, {},
                      w.ListSorties->visualItemRect(found.front()).center());
  }
  // The index counts boxes in the order they were shown since the last clear; the first assertion
  // keeps an index past the end from being read.
  void expectBox(size_t index, const QString& text, const char* title, int style) {
    ASSERT_GT(boxes.shown.size(), index);
    EXPECT_EQ(boxes.shown[index].text, text);
    EXPECT_EQ(boxes.shown[index].title, QString::fromUtf8(title));
    EXPECT_EQ(boxes.shown[index].style, style);
  }

  Form1* main = nullptr;
};

}  // namespace

// Five rows are stored: four on the current day, one on the day before, and one of the four with
// an unreadable amount. The list is sorted by justification whatever the order of entry. Amounts
// are shown with two decimals and a comma ("12,5" becomes "12,50", "40" becomes "40,00"), and
// "abc" is shown as stored.
TEST_F(FormSortiesEspecesTest, TheMenuOpensOnTodaysOutflowsAndFermerReturnsToTheMainWindow) {
  store("2026-12-14", "40", "Timbres");
  store("2026-12-14", "12,5", "Essence");
  store("2026-12-13", "99", "La veille");
  store("2026-12-14", "0,75", "Café");
  store("2026-12-14", "abc", "Montant illisible");
  FormSortiesEspeces& w = open();

  // While the window is open the main window is disabled, and closing it enables the main window
  // again.
  EXPECT_FALSE(main->isEnabled());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Gestion des sorties d'espèces"));
  EXPECT_EQ(w.Label1->text(), QStringLiteral("Afficher les sorties d'espéces du:"));
  EXPECT_EQ(w.Frame1->title(), QStringLiteral("AJOUTER / MODIFIER UNE SORTIE"));
  EXPECT_EQ(w.Label2->text(), QStringLiteral("Justificatif de la sortie:"));
  EXPECT_EQ(w.Label3->text(), QStringLiteral("Montant TTC de la sortie:"));
  EXPECT_EQ(w.btn_ajouter->text(), QStringLiteral("&Ajouter"));
  EXPECT_EQ(w.btn_modifier->text(), QStringLiteral("&Modifier la sortie sélectionnée"));
  EXPECT_EQ(w.btn_supprimer->text(), QStringLiteral("&Supprimer"));
  EXPECT_EQ(w.btn_fermer->text(), QStringLiteral("&Fermer"));
  EXPECT_EQ(w.lbl_devise->text(), QStringLiteral("EUR"));
  EXPECT_EQ(w.ListSorties->headerItem()->text(0), QStringLiteral("Justificatif de sortie"));
  EXPECT_EQ(w.ListSorties->headerItem()->text(1), QStringLiteral("Montant TTC"));
  // The two columns split the viewport width 70/30 with integer division; a 500-pixel viewport
  // gives 350 and 150.
  const int width = w.ListSorties->maximumViewportSize().width();
  EXPECT_EQ(w.ListSorties->columnWidth(0), width * 70 / 100);
  EXPECT_EQ(w.ListSorties->columnWidth(1), width * 30 / 100);

  // The picker shows day/month/year with slashes.
  EXPECT_EQ(w.dtp_date_sortie->text(), QStringLiteral("14/12/2026"));
  EXPECT_EQ(listed(w),
            (QStringList{"Café | 0,75", "Essence | 12,50", "Montant illisible | abc", "Timbres | 40,00"}));
  EXPECT_TRUE(w.ListSorties->selectedItems().isEmpty());
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));

  // Escape is no key of this window.
  QTest::keyClick(w.ListSorties, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());

  click(w.btn_fermer);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
  // Pending events are processed so that activation has moved back to the main window before it is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), main);

  // Each opening starts again on today with an empty entry, whatever was left; a close
  // request from the window system acts like "&Fermer".
  desktop.day = QDate(2026, 12, 13);
  w.txt_justificatif_sortie->setText(QStringLiteral("laissé"));
  open();
  EXPECT_EQ(w.dtp_date_sortie->date(), desktop.day);
  EXPECT_EQ(listed(w), (QStringList{"La veille | 99,00"}));
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));
  // A close request from the window system goes through the same path as "&Fermer", so the main
  // window is enabled again.
  w.close();
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(main->isEnabled());
}

// Six refused entries: zero written two ways, a negative amount, a non-number, an empty amount and
// an empty justification. Each gives the same message, leaves both boxes as typed and adds nothing
// to the row stored beforehand.
TEST_F(FormSortiesEspecesTest, TheEntryCheckRefusesWithOneMessageAndKeepsTheBoxes) {
  store("2026-12-14", "5", "Déjà là");
  FormSortiesEspeces& w = open();
  struct Case {
    const char* justification;
    const char* amount;
  };
  const Case refused[] = {{"Essence", "0"},   {"Essence", "0,00"}, {"Essence", "-5"},
                          {"Essence", "abc"}, {"Essence", ""},     {"", "12"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.justification) + " / " + c.amount);
    // Cleared in each round so that index 0 is this case's message.
    boxes.shown.clear();
    retype(w.txt_justificatif_sortie, QString::fromUtf8(c.justification));
    retype(w.txt_montant_sortie, QString::fromUtf8(c.amount));
    boxes.answer(MsgResult::Ok);
    click(w.btn_ajouter);
    expectBox(0, kRefused, "Attention !", MsgStyle::Exclamation);
    EXPECT_EQ(entry(w), (QStringList{QString::fromUtf8(c.justification), QString::fromUtf8(c.amount)}));
    EXPECT_EQ(stored(), (QStringList{"2026-12-14 5 Déjà là"}));
  }
}

// A justification holding a character that a backup cannot hold is refused by both add and change.
// A row is selected first so that the change button has a target. Exactly one box is shown, so for
// a change this check comes before the confirmation question. The message names the character and
// the field's label.
TEST_F(FormSortiesEspecesTest, AJustificationABackupCannotHoldIsRefusedAndKept) {
  store("2026-12-14", "5", "Déjà là");
  FormSortiesEspeces& w = open();
  clickRow(w, QStringLiteral("Déjà là"));
  for (QPushButton* button : {w.btn_ajouter, w.btn_modifier}) {
    SCOPED_TRACE(button->text().toStdString());
    boxes.shown.clear();
    retype(w.txt_justificatif_sortie, QStringLiteral("Reçu de M. Dvořák"));
    retype(w.txt_montant_sortie, QStringLiteral("12"));
    // A hidden or disabled button would ignore the click and make the expectations below
    // meaningless.
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    boxes.answer(MsgResult::Ok);
    click(button);
    ASSERT_EQ(boxes.shown.size(), 1u);
    expectBox(0,
              QStringLiteral("Le caractère « ř » du champ « Justificatif de la sortie » ne peut pas être "
                             "enregistré : une sauvegarde de la base ne pourrait pas le contenir.\n\n"
                             "Remplacez-le par un autre caractère, puis recommencez."),
              "Erreur bloquante", MsgStyle::Exclamation);
    EXPECT_EQ(entry(w), (QStringList{"Reçu de M. Dvořák", "12"}));
    EXPECT_EQ(stored(), (QStringList{"2026-12-14 5 Déjà là"}));
  }
}

// In the first case the separator marks are followed by more text; in the second the justification
// ends with the marks. Only the first is refused, with a message naming the field, and only the
// second is stored.
TEST_F(FormSortiesEspecesTest, AJustificationIsCheckedAsABackupLineWillHoldIt) {
  // The justification ends its line: only the separator inside it is refused.
  FormSortiesEspeces& w = open();
  const struct {
    const char* justification;
    bool refused;
  } cases[] = {{"Reçu #;#2", true}, {"Reçu n° #;", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.justification);
    boxes.shown.clear();
    retype(w.txt_justificatif_sortie, QString::fromUtf8(c.justification));
    retype(w.txt_montant_sortie, QStringLiteral("12"));
    ASSERT_TRUE(w.btn_ajouter->isVisible() && w.btn_ajouter->isEnabled());
    // An answer is queued only where a box is expected.
    if (c.refused) boxes.answer(MsgResult::Ok);
    click(w.btn_ajouter);
    if (c.refused) {
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Le champ « Justificatif de la sortie »")))
          << boxes.shown[0].text.toStdString();
      EXPECT_EQ(entry(w), (QStringList{QString::fromUtf8(c.justification), "12"}));
    } else {
      EXPECT_TRUE(boxes.shown.empty());
      expectBackupWrites();
    }
  }
  // Only the accepted row is stored, with its amount "12" as typed.
  EXPECT_EQ(stored(), (QStringList{"2026-12-14 12 Reçu n° #;"}));
}

// Amounts are stored normalised: "12.5" and "12,50" both become "12,5", and "3,10" becomes "3,1".
// A justification of spaces only is accepted and kept as typed. Quotes and apostrophes are stored
// verbatim. After each addition the entry is emptied.
TEST_F(FormSortiesEspecesTest, AddsTheOutflowOfTheDayInItsStoredForm) {
  FormSortiesEspeces& w = open();
  EXPECT_TRUE(listed(w).isEmpty());  // a day without outflows
  struct Case {
    const char* justification;
    const char* amount;
  };
  const Case added[] = {{"Essence", "12.5"},
                        {"Péage", "12,50"},
                        {"Timbres", "40"},
                        {"   ", "0,75"},
                        {"L'apéritif \"offert\"", "3,10"}};
  for (const Case& c : added) {
    retype(w.txt_justificatif_sortie, QString::fromUtf8(c.justification));
    retype(w.txt_montant_sortie, QString::fromUtf8(c.amount));
    click(w.btn_ajouter);
    EXPECT_EQ(entry(w), (QStringList{"", "0,00"})) << c.justification;
  }
  EXPECT_EQ(stored(),
            (QStringList{"2026-12-14 12,5 Essence", "2026-12-14 12,5 Péage", "2026-12-14 40 Timbres",
                         "2026-12-14 0,75    ", "2026-12-14 3,1 L'apéritif \"offert\""}));
  // The spaces-only justification sorts first because a space comes before any letter.
  EXPECT_EQ(listed(w), (QStringList{"    | 0,75", "Essence | 12,50", "L'apéritif \"offert\" | 3,10",
                                    "Péage | 12,50", "Timbres | 40,00"}));

  // Another day, chosen in the picker: its list, an emptied entry, and the additions dated so.
  w.txt_justificatif_sortie->setText(QStringLiteral("effacé"));
  w.dtp_date_sortie->setFocus();
  w.dtp_date_sortie->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(w.dtp_date_sortie, Qt::Key_Down);
  EXPECT_EQ(w.dtp_date_sortie->text(), QStringLiteral("13/12/2026"));
  EXPECT_TRUE(listed(w).isEmpty());
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));
  retype(w.txt_justificatif_sortie, QStringLiteral("Ramette"));
  retype(w.txt_montant_sortie, QStringLiteral("4,99"));
  click(w.btn_ajouter);
  EXPECT_EQ(listed(w), (QStringList{"Ramette | 4,99"}));
  // A row added after the change of day takes the picker's day, not the current one.
  EXPECT_EQ(stored().last(), QStringLiteral("2026-12-13 4,99 Ramette"));
}

// Checks run in this order: first the entry, then the selection, then the confirmation question.
// Clicking a row reads it from the database, so the entry gets the stored "12,5" rather than the
// listed "12,50". A second click discards edits made in between.
TEST_F(FormSortiesEspecesTest, ChangesTheSelectedOutflowAfterTheQuestionKeepingItsDay) {
  store("2026-12-14", "12,5", "Essence");
  store("2026-12-14", "40", "Timbres");
  FormSortiesEspeces& w = open();

  // The entry is checked before the selection is looked at.
  retype(w.txt_montant_sortie, QStringLiteral("0"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_modifier);
  expectBox(0, kRefused, "Attention !", MsgStyle::Exclamation);

  retype(w.txt_justificatif_sortie, QStringLiteral("Gazole"));
  retype(w.txt_montant_sortie, QStringLiteral("13"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_modifier);
  expectBox(1, QStringLiteral("Merci de sélectionner une sortie à modifier"), "Attention",
            MsgStyle::Exclamation);
  EXPECT_EQ(entry(w), (QStringList{"Gazole", "13"}));

  // A click on a row fills the entry with the stored texts.
  clickRow(w, QStringLiteral("Essence"));
  EXPECT_EQ(entry(w), (QStringList{"Essence", "12,5"}));
  retype(w.txt_montant_sortie, QStringLiteral("99"));
  clickRow(w, QStringLiteral("Essence"));  // clicked again: the stored texts again
  EXPECT_EQ(entry(w), (QStringList{"Essence", "12,5"}));
  retype(w.txt_justificatif_sortie, QStringLiteral("Gazole"));
  retype(w.txt_montant_sortie, QStringLiteral("13.75"));

  // With "No", nothing is written and the edited entry stays.
  boxes.answer(MsgResult::No);
  click(w.btn_modifier);
  expectBox(2, QStringLiteral("Voulez-vous vraiment modifier cette sortie ?"), "Confirmation",
            MsgStyle::InformationYesNo);
  EXPECT_EQ(stored(), (QStringList{"2026-12-14 12,5 Essence", "2026-12-14 40 Timbres"}));
  EXPECT_EQ(entry(w), (QStringList{"Gazole", "13.75"}));

  // With "Yes", the amount is stored normalised ("13.75" becomes "13,75"), the list is reloaded,
  // and both the entry and the selection are cleared.
  boxes.answer(MsgResult::Yes);
  click(w.btn_modifier);
  EXPECT_EQ(stored(), (QStringList{"2026-12-14 13,75 Gazole", "2026-12-14 40 Timbres"}));
  EXPECT_EQ(listed(w), (QStringList{"Gazole | 13,75", "Timbres | 40,00"}));
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));
  EXPECT_TRUE(w.ListSorties->selectedItems().isEmpty());

  // Seen from another day, the changed outflow keeps its own.
  clickRow(w, QStringLiteral("Timbres"));
  EXPECT_EQ(entry(w), (QStringList{"Timbres", "40"}));
  w.dtp_date_sortie->setFocus();
  w.dtp_date_sortie->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(w.dtp_date_sortie, Qt::Key_Up);
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));  // changing the day empties the entry
  EXPECT_TRUE(listed(w).isEmpty());
}

// Two rows share the justification "Essence", so deletion must remove the selected row rather than
// matching on text. Without a selection it refuses, whatever the entry holds. With "No", the row
// and the edited amount stay; with "Yes", only the selected row goes and the entry is emptied.
TEST_F(FormSortiesEspecesTest, DeletesTheSelectedOutflowAfterTheQuestion) {
  store("2026-12-14", "12,5", "Essence");
  store("2026-12-14", "7", "Essence");
  store("2026-12-14", "40", "Timbres");
  FormSortiesEspeces& w = open();
  EXPECT_EQ(listed(w), (QStringList{"Essence | 12,50", "Essence | 7,00", "Timbres | 40,00"}));

  retype(w.txt_justificatif_sortie, QStringLiteral("sans effet"));
  boxes.answer(MsgResult::Ok);
  click(w.btn_supprimer);
  expectBox(0, QStringLiteral("Merci de sélectionner une sortie à supprimer"), "Attention",
            MsgStyle::Exclamation);

  clickRow(w, QStringLiteral("Timbres"));
  retype(w.txt_montant_sortie, QStringLiteral("1"));
  boxes.answer(MsgResult::No);
  click(w.btn_supprimer);
  expectBox(1, QStringLiteral("Voulez-vous vraiment supprimer cette sortie ?"), "Confirmation",
            MsgStyle::InformationYesNo);
  EXPECT_EQ(stored().size(), 3);
  EXPECT_EQ(entry(w), (QStringList{"Timbres", "1"}));

  boxes.answer(MsgResult::Yes);
  click(w.btn_supprimer);
  EXPECT_EQ(stored(), (QStringList{"2026-12-14 12,5 Essence", "2026-12-14 7 Essence"}));
  EXPECT_EQ(listed(w), (QStringList{"Essence | 12,50", "Essence | 7,00"}));
  EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));
}

// A trigger makes the database refuse each kind of statement with its own message text. The report
// is titled "Erreur bloquante" and contains that text. The table, the list and the typed entry are
// left as they were.
TEST_F(FormSortiesEspecesTest, ARefusedStatementIsReportedAndTheWindowKeepsItsInput) {
  store("2026-12-14", "12,5", "Essence");
  FormSortiesEspeces& w = open();
  struct Case {
    const char* event;
    // A pointer to member lets one loop drive all three buttons through w.*c.button.
    QPushButton* FormSortiesEspeces::*button;
    bool asks;
  };
  const Case cases[] = {{"INSERT", &FormSortiesEspeces::btn_ajouter, false},
                        {"UPDATE", &FormSortiesEspeces::btn_modifier, true},
                        {"DELETE", &FormSortiesEspeces::btn_supprimer, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    boxes.shown.clear();
    db->exec(QStringLiteral("CREATE TRIGGER refuse_outflow BEFORE %1 ON sorties_espece FOR EACH ROW "
                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'caisse verrouillée'")
                 .arg(QLatin1String(c.event)));
    // A row is selected every round so that change and delete get past their selection check.
    clickRow(w, QStringLiteral("Essence"));
    retype(w.txt_justificatif_sortie, QStringLiteral("Gazole"));
    retype(w.txt_montant_sortie, QStringLiteral("20"));
    // Adding asks no question, so only change and delete get a "Yes" queued ahead of the "Ok" for
    // the report.
    if (c.asks) boxes.answer(MsgResult::Yes);
    boxes.answer(MsgResult::Ok);
    click(w.*c.button);
    // The trigger is dropped straight after the click so that the reads below, and the next round,
    // are not refused.
    db->exec(QStringLiteral("DROP TRIGGER refuse_outflow"));

    // The report is the last box, after any confirmation.
    const MessageRequest& report = boxes.shown.back();
    EXPECT_EQ(report.title, QStringLiteral("Erreur bloquante"));
    EXPECT_EQ(report.style, MsgStyle::Exclamation);
    EXPECT_TRUE(report.text.contains(QStringLiteral("caisse verrouillée"))) << report.text.toStdString();
    EXPECT_EQ(stored(), (QStringList{"2026-12-14 12,5 Essence"}));
    EXPECT_EQ(listed(w), (QStringList{"Essence | 12,50"}));
    EXPECT_EQ(entry(w), (QStringList{"Gazole", "20"}));
  }
}

// The selected row is deleted while the window still shows it. After "Yes", the change finds no
// row and says so in the second box, the first being the question. The reloaded list is empty and
// the entry keeps the typed texts.
TEST_F(FormSortiesEspecesTest, ChangingAnOutflowDeletedMeanwhileSaysSoAndKeepsTheEntry) {
  const int id = store("2026-12-14", "12,5", "Essence");
  FormSortiesEspeces& w = open();
  clickRow(w, QStringLiteral("Essence"));
  db->exec(QStringLiteral("DELETE FROM sorties_espece WHERE id_sortie = ?"), {id});
  retype(w.txt_montant_sortie, QStringLiteral("15"));
  // answer() returns the box queue, so the answers can be chained in the order the boxes appear.
  boxes.answer(MsgResult::Yes).answer(MsgResult::Ok);
  click(w.btn_modifier);
  expectBox(1, QStringLiteral("Cette sortie n'existe plus dans la base de données."), "Erreur bloquante",
            MsgStyle::Exclamation);
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_TRUE(listed(w).isEmpty());
  EXPECT_EQ(entry(w), (QStringList{"Essence", "15"}));
}

TEST_F(FormSortiesEspecesTest, TheKeyboardGoesFromTheDayToTheListThenTheEntry) {
  store("2026-12-14", "12,5", "Essence");
  store("2026-12-14", "40", "Timbres");
  FormSortiesEspeces& w = open();
  // The window is made active so that focusWidget() and the Tab key events belong to it.
  QApplication::setActiveWindow(&w);
  auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };

  // Tab walks the day's three parts, then the list, its delete button, the entry and the buttons.
  w.dtp_date_sortie->setFocus();
  QList<QWidget*> order;
  // Ten presses of Tab visit ten stops. The date edit takes three presses for its day, month and
  // year sections, the delete button sits between the list and the entry, and the last press wraps
  // back to the date edit.
  for (int i = 0; i < 10; ++i) {
    order << QApplication::focusWidget();
    tab();
  }
  EXPECT_EQ(order, (QList<QWidget*>{w.dtp_date_sortie, w.dtp_date_sortie, w.dtp_date_sortie, w.ListSorties,
                                    w.btn_supprimer, w.txt_justificatif_sortie, w.txt_montant_sortie,
                                    w.btn_ajouter, w.btn_modifier, w.btn_fermer}));
  EXPECT_EQ(QApplication::focusWidget(), w.dtp_date_sortie);

  // The keyboard chooses a row as the mouse does.
  w.ListSorties->setFocus();
  // Space selects the list's current row, the first one, and fills the entry as a click does; Down
  // moves to the next row and fills the entry with it.
  QTest::keyClick(w.ListSorties, Qt::Key_Space);
  EXPECT_EQ(entry(w), (QStringList{"Essence", "12,5"}));
  QTest::keyClick(w.ListSorties, Qt::Key_Down);
  EXPECT_EQ(entry(w), (QStringList{"Timbres", "40"}));
}

// For each kind of failure, the read made on a change of day, on opening from the menu or on a row
// click fails. The test expects exactly one message saying what could not be read. A failed day
// read leaves no rows listed, neither that day's nor the previous day's. A failed row read keeps
// the list and leaves the entry untouched.
TEST_F(FormSortiesEspecesTest, ADayWhoseOutflowsCannotBeReadIsSaidOnceAndShowsNone) {
  ASSERT_NO_FATAL_FAILURE(connectWithLockableAccount());
  store("2026-12-14", "12,5", "Essence");
  store("2026-12-13", "99", "La veille");
  const ReadFailure hidden = ReadFailure::hiddenTable(db, "sorties_espece");
  const ReadFailure stopped = ReadFailure::serverStopped(db);
  struct Case {
    const char* name;
    const char* action;  // "menu" (the window opened on today), "day" (the day changed), "row" (a row clicked)
    ReadFailure failure;
    const char* what;
  } cases[] = {
      {"table unreadable, day typed", "day", hidden,
       "La liste des sorties d'espèces du 13/12/2026 n'a pas pu être lue"},
      {"server stopped, day typed", "day", stopped,
       "La liste des sorties d'espèces du 13/12/2026 n'a pas pu être lue"},
      {"table unreadable, opened from the menu", "menu", hidden,
       "La liste des sorties d'espèces du 14/12/2026 n'a pas pu être lue"},
      {"server stopped, opened from the menu", "menu", stopped,
       "La liste des sorties d'espèces du 14/12/2026 n'a pas pu être lue"},
      {"table unreadable, row clicked", "row", hidden, "La sortie d'espèces choisie n'a pas pu être lue"},
      {"server stopped, row clicked", "row", stopped, "La sortie d'espèces choisie n'a pas pu être lue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString action = QLatin1String(c.action);
    FormSortiesEspeces& w = open();
    // This succeeds every round, so the previous case's end() has restored reading before the next
    // failure starts.
    ASSERT_EQ(listed(w), (QStringList{"Essence | 12,50"}));
    // For the menu case the window is closed first, so the failing read is the one made on
    // reopening.
    if (action == QLatin1String("menu")) click(w.btn_fermer);
    // Cleared after the successful opening so that only boxes raised during the failure are
    // counted.
    boxes.shown.clear();
    c.failure.start();
    boxes.answer(MsgResult::Ok);
    if (action == QLatin1String("day")) {
      // The day before, with the keyboard: one change of day.
      QApplication::setActiveWindow(&w);
      w.dtp_date_sortie->setFocus();
      w.dtp_date_sortie->setCurrentSection(QDateTimeEdit::DaySection);
      QTest::keyClick(w.dtp_date_sortie, Qt::Key_Down);
      EXPECT_EQ(w.dtp_date_sortie->date(), QDate(2026, 12, 13));
    }
    if (action == QLatin1String("menu")) open();
    if (action == QLatin1String("row")) clickRow(w, QStringLiteral("Essence"));
    c.failure.end();

    ASSERT_NO_FATAL_FAILURE(expectOneUnreadable(boxes, QString::fromUtf8(c.what), c.failure.says));
    if (action == QLatin1String("row")) {
      // The list stays; the entry is left as it was.
      EXPECT_EQ(listed(w), (QStringList{"Essence | 12,50"}));
      EXPECT_EQ(entry(w), (QStringList{"", "0,00"}));
    } else {
      // None of the day's outflows is shown, nor another day's.
      EXPECT_TRUE(listed(w).isEmpty());
    }
    // Closing each round lets the next open() start again on the current day.
    click(w.btn_fermer);
  }
}
