/*
 * Lets the user set criteria for finding documents and hands them to the main window. The
 * constructor lays the criteria out in twips inside a group box. Form_Load centres the window and
 * calls refresh_contenu, which refills the kind, client and category lists and sets the dates to
 * the current month so far. Launching checks a typed number with DocumentSearch::readNumber,
 * collects the criteria, re-enables the main window, hides and calls showSearch. Escape in any
 * criterion acts as Annuler through the event filter.
 */
#include "windows/search/FormRecherche.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DocumentKind.h"
#include "core/DocumentSearch.h"
#include "core/NameList.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"

namespace {

// Separates the lines of a multi-line warning.
const QString kCrLf = QStringLiteral("\r\n");

// Places a control inside the frame, in twips from the frame's corner.
template <class W>
W* inFrame(QWidget* frame, W* control, int left, int top, int width, int height) {
  control->setParent(frame);
  control->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
  return control;
}

void warn(const QString& text) { MsgBox(text, MsgStyle::Exclamation, QStringLiteral("Attention !")); }

}  // namespace

FormRecherche::FormRecherche() : ChildWindow(QStringLiteral("Rechercher une piéce commerciale"), 6615, 3390) {
  Frame1 = new QGroupBox(QStringLiteral("Elements de la recherche"));
  place(Frame1, 120, 60, 6375, 2670);

  auto label = [this](const char* text, int left, int top, int width) {
    inFrame(Frame1, new QLabel(QString::fromUtf8(text)), left, top, width, 255);
  };
  // Most lists are 1995 twips wide; the client list is given 1845.
  auto list = [this](int left, int top, int width = 1995) {
    auto* box = new QComboBox;
    return inFrame(Frame1, box, left, top, width, 315);
  };
  auto dateBox = [this](int left, int top) {
    auto* date = new QDateEdit;
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    return inFrame(Frame1, date, left, top, 1575, 315);
  };
  // A sunken horizontal rule nearly as wide as the frame.
  auto line = [this](int top) {
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    inFrame(Frame1, rule, 60, top, 6255, 30);
  };

  label("Numéro :", 120, 390, 1215);
  Recherche_numero = inFrame(Frame1, new QLineEdit, 1335, 360, 1575, 315);
  // Each caption ends where the box beside it begins.
  label("Type :", 3240, 390, 1020);
  Recherche_type = list(4260, 360);
  label("Client/Société :", 120, 870, 1215);
  Recherche_client = list(1335, 840, 1845);
  label("Catégorie :", 3240, 870, 1020);
  categorie = list(4260, 840);
  label("Date de création de la piéce commerciale", 120, 1380, 6135);
  line(1710);
  label("Date de début :", 120, 1950, 1215);
  Recherche_Date1 = dateBox(1335, 1920);
  label("Date de fin :", 3240, 1950, 1020);
  Recherche_date2 = dateBox(4260, 1920);
  line(2400);

  btn_annuler = new QPushButton(QStringLiteral("&Annuler"));
  place(btn_annuler, 120, 2880, 1815, 375);
  btn_LancerRecherche = new QPushButton(QStringLiteral("&Lancer la recherche"));
  place(btn_LancerRecherche, 4680, 2880, 1815, 375);
  // Neither button is the window's default: Enter does nothing of its own.
  btn_annuler->setAutoDefault(false);
  btn_LancerRecherche->setAutoDefault(false);

  // The keyboard goes through the criteria row by row, then to the buttons.
  setTabOrder(Recherche_numero, Recherche_type);
  setTabOrder(Recherche_type, Recherche_client);
  setTabOrder(Recherche_client, categorie);
  setTabOrder(categorie, Recherche_Date1);
  setTabOrder(Recherche_Date1, Recherche_date2);
  setTabOrder(Recherche_date2, btn_annuler);
  setTabOrder(btn_annuler, btn_LancerRecherche);

  // Each criterion passes its key presses through eventFilter, so Escape cancels from any of them.
  for (QWidget* criterion : std::initializer_list<QWidget*>{Recherche_numero, Recherche_type, Recherche_client,
                                                            categorie, Recherche_Date1, Recherche_date2}) {
    criterion->installEventFilter(this);
  }
  connect(btn_annuler, &QPushButton::clicked, this, &FormRecherche::btn_annuler_Click);
  connect(btn_LancerRecherche, &QPushButton::clicked, this, &FormRecherche::btn_LancerRecherche_Click);
}

void FormRecherche::Form_Load() {
  centreOnScreen();
  refresh_contenu();
}

void FormRecherche::refresh_contenu() {
  const DatabaseAction action;
  Recherche_type->clear();
  // The empty first entry means any kind. With no index chosen the current text is empty, so no
  // kind is asked for.
  Recherche_type->addItems({QString(), DocumentKind::kAvoir, DocumentKind::kBonDeCommande, DocumentKind::kDevis,
                            DocumentKind::kFacture});
  Recherche_type->setCurrentIndex(-1);
  Recherche_numero->clear();
  const QDate today = Desktop::current().today();
  // Example: on day 17 of a month, the range runs from day 1 to day 17 of that month.
  Recherche_Date1->setDate(QDate(today.year(), today.month(), 1));
  Recherche_date2->setDate(today);

  // The two lists carry on past a failed read, which is said (once in the action) and leaves its
  // list with the empty entry only.
  const Database& db = MainWindow::get().cnx;
  QString error;
  const QStringList clients = DocumentSearch::clientNames(db, &error);
  Recherche_client->clear();
  // Each list starts with an empty entry meaning no filter; a failed read leaves only that entry.
  Recherche_client->addItem(QString());
  if (error.isEmpty()) {
    Recherche_client->addItems(clients);
  } else {
    reportUnreadable(QStringLiteral("La liste des clients n'a pas pu être lue"), error);
  }
  // Cleared so that the category read is judged by its own error, not by the client read's.
  error.clear();
  const QStringList categories = NameList::categories().names(db, &error);
  categorie->clear();
  categorie->addItem(QString());
  if (error.isEmpty()) {
    categorie->addItems(categories);
  } else {
    reportUnreadable(QStringLiteral("La liste des catégories n'a pas pu être lue"), error);
  }
}

void FormRecherche::btn_annuler_Click() {
  MainWindow::get().setEnabled(true);
  hide();
}

// The number is checked before anything is gathered; a refused number leaves the window open with
// the kind already changed.
void FormRecherche::btn_LancerRecherche_Click() {
  DocumentSearch::Criteria criteria;
  const QString typed = Recherche_numero->text();
  if (!typed.isEmpty()) {
    using Outcome = DocumentSearch::Number::Outcome;
    const DocumentSearch::Number number = DocumentSearch::readNumber(typed);
    // An unknown first letter is refused before the kind is touched.
    if (number.outcome == Outcome::UnknownLetter) {
      warn(QStringLiteral("Un numéro de piéce commerciale commence toujours pas son type: B pour un bon de commande, "
                          "D pour un devis, F pour une facture") +
           kCrLf + QStringLiteral("Exemple: Devis n°1 aura pour numéro D000001"));
      return;
    }
    // The number's letter chooses the kind, even when the number is then refused.
    Recherche_type->setCurrentIndex(Recherche_type->findText(number.typeFacture));
    if (number.outcome == Outcome::WrongLength) {
      warn(QStringLiteral("Un numéro de piéce commerciale fait obligatoirement 7 caractères !") + kCrLf +
           QStringLiteral("Exemple pour le devis n°1:") + kCrLf + QStringLiteral("D000001"));
      return;
    }
    if (number.outcome == Outcome::NotANumber) {
      warn(QStringLiteral("Le numéro de facture n'est pas valide !"));
      return;
    }
    // Only a number that passed every check becomes a criterion; an empty field sets none.
    criteria.numero = number.numero;
  }
  // The kind is read after the number may have changed it, so the number's letter overrides a kind
  // chosen earlier.
  criteria.typeFacture = Recherche_type->currentText();
  criteria.client = Recherche_client->currentText();
  criteria.from = Recherche_Date1->date();
  criteria.to = Recherche_date2->date();
  criteria.categorie = categorie->currentText();

  MainWindow& main = MainWindow::get();
  // The main window is enabled again and this window hidden before the search is shown.
  main.setEnabled(true);
  hide();
  main.showSearch(criteria);
}

bool FormRecherche::eventFilter(QObject* watched, QEvent* event) {
  // Escape is consumed here as a cancel; every other event goes on to ChildWindow.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    btn_annuler_Click();
    return true;
  }
  return ChildWindow::eventFilter(watched, event);
}
