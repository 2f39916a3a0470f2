/*
 * Builds the statistics window: a tab bar over two group boxes stacked at one place, with only the
 * chosen one visible. The dashboard tab writes an HTML page into the program's html folder and
 * then loads that file into the text browser. The turnover tab asks Statistiques for a chart
 * picture and keeps it, so it can later be saved as BMP. Reset must run before use to fill the
 * lists. It reads the categories and then the years over the main window's connection, and it
 * stops at the first failure. Each cash computation writes its starting balance back to the main
 * window's `solde_caisse_depart`.
 */
#include "windows/stats/FormStats.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>

#include "core/DateText.h"
#include "core/Months.h"
#include "core/Windows1252.h"
#include "core/stats/CashResult.h"
#include "core/stats/DashboardPage.h"
#include "core/stats/StatsChoices.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "windows/stats/Statistiques.h"

namespace {

// Places a control inside a frame, in twips from the frame's corner.
template <class W>
W* inFrame(QWidget* frame, W* control, int left, int top, int width, int height) {
  // The geometry is relative to the frame, so the parent is set first; the twips are converted to
  // pixels.
  control->setParent(frame);
  control->setGeometry(Twips::toPixels(QRect(left, top, width, height)));
  return control;
}

// A year box: the years of the documents, or a year typed in digits.
QComboBox* yearBox() {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setMinimumContentsLength(5);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setInsertPolicy(QComboBox::NoInsert);
  // Accepts 0 to 9999; NoInsert keeps a typed year out of the list.
  box->setValidator(new QIntValidator(0, 9999, box));
  return box;
}

// Copies the main window's three starting-balance fields; callers write back only `depart`.
CashResult::StartingBalance startingBalance(const Configuration& main) {
  return {main.solde_caisse_depart, main.solde_caisse_mois, main.solde_caisse_annee};
}

}  // namespace

FormStats::FormStats() : ChildWindow(QStringLiteral("Statistiques"), 13905, 7395) {
  TabStrip1 = new QTabBar;
  TabStrip1->setDrawBase(false);
  TabStrip1->addTab(QStringLiteral("Tableau de bord journalier"));
  TabStrip1->addTab(QStringLiteral("Chiffre d'affaire"));
  // The tab bar draws no base line of its own; the styled frame below gives the body its outline.
  place(TabStrip1, 120, 120, 13665, 360);
  auto* tabBody = new QFrame;
  tabBody->setFrameShape(QFrame::StyledPanel);
  place(tabBody, 120, 480, 13665, 6330);

  // Each frame is opaque, with its choices on one line at the top and its view below.
  auto frame = [this](const char* title) {
    // Both boxes get the same rectangle; the filled background lets the upper box hide the one
    // beneath it.
    auto* box = new QGroupBox(QString::fromUtf8(title));
    box->setAutoFillBackground(true);
    place(box, 180, 570, 13545, 6120);
    return box;
  };
  auto choices = [](QGroupBox* box, std::initializer_list<QWidget*> controls) {
    // The choices line sits 240 twips into the box; the final stretch keeps the controls packed to
    // the left.
    auto* line = inFrame(box, new QWidget, 60, 240, 13425, 420);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* c : controls) layout->addWidget(c);
    layout->addStretch(1);
  };

  frm_tdbj = frame("Tableau de bord mensuel");
  Label1 = new QLabel(QStringLiteral("Choisissez le mois:"));
  cb_mois = new QComboBox;
  Label2 = new QLabel(QStringLiteral("et l'année:"));
  cb_annee = yearBox();
  btn_afficher = new QPushButton(QStringLiteral("&Afficher le tableau"));
  choices(frm_tdbj, {Label1, cb_mois, Label2, cb_annee, btn_afficher});
  web = inFrame(frm_tdbj, new QTextBrowser, 120, 780, 13305, 5220);
  // With this off, a clicked link does not replace the shown page.
  web->setOpenLinks(false);

  // In front of the dashboard frame, at the same place.
  frm_ca = frame("Chiffre d'affaire");
  Label3 = new QLabel(QStringLiteral("Choisissez l'année à afficher:"));
  cb_ca_annee = yearBox();
  Label4 = new QLabel(QStringLiteral("Choisissez la catégorie:"));
  cb_ca_id_categorie = new QComboBox;
  cb_ca_id_categorie->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cb_ca_id_categorie->setMinimumContentsLength(12);
  btn_ca_afficher = new QPushButton(QStringLiteral("&Afficher"));
  btn_ca_enregistrer = new QPushButton(QStringLiteral("&Enregistrer le graphique dans un fichier"));
  choices(frm_ca, {Label3, cb_ca_annee, Label4, cb_ca_id_categorie, btn_ca_afficher, btn_ca_enregistrer});
  // Sized for the 835 x 315 pixel chart.
  statsimg = inFrame(frm_ca, new QLabel, 465, 780, 12615, 4935);
  statsimg->setAlignment(Qt::AlignCenter);
  // The turnover box is raised above the dashboard but starts hidden, so the dashboard shows
  // first.
  frm_ca->raise();
  frm_ca->hide();

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 12240, 6900, 1545, 375);

  connect(TabStrip1, &QTabBar::currentChanged, this, &FormStats::TabStrip1_Click);
  connect(btn_afficher, &QPushButton::clicked, this, &FormStats::btn_afficher_Click);
  connect(btn_ca_afficher, &QPushButton::clicked, this, &FormStats::btn_ca_afficher_Click);
  connect(btn_ca_enregistrer, &QPushButton::clicked, this, &FormStats::btn_ca_enregistrer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormStats::btn_fermer_Click);
}

void FormStats::Form_Load() {
  centreOnScreen();
}

QString FormStats::pagePath(const char* name) const {
  // For example, "vide.html" gives "<program folder>/html/vide.html".
  return Desktop::current().programFolder() + QStringLiteral("/html/") + QLatin1String(name);
}

void FormStats::Reset() {
  MainWindow& main = MainWindow::get();
  // The window always reopens on the dashboard frame.
  frm_tdbj->setVisible(true);
  frm_ca->setVisible(false);
  cb_mois->clear();
  cb_annee->clear();
  cb_ca_annee->clear();

  cb_ca_id_categorie->clear();
  // The page is blanked before any read, so a failure below leaves an empty page and not an old
  // month.
  navigate(pagePath("vide.html"));
  // Nothing is shown that the database could not give: no list, page or chart.
  const StatsChoices::Categories categories = StatsChoices::categories(main.cnx);
  // On failure the chart is cleared and the month and year lists stay empty.
  if (!categories.error.isEmpty()) {
    showPicture(QImage());
    reportUnreadable(QStringLiteral("La liste des catégories n'a pas pu être lue"), categories.error);
    return;
  }
  // The item data is "#" or "#<id>"; stripping the '#' later turns "#" into the empty id that
  // means every category.
  cb_ca_id_categorie->addItem(QStringLiteral("Toutes les catégories"), QStringLiteral("#"));
  for (const StatsChoices::Category& c : categories.list) {
    cb_ca_id_categorie->addItem(c.name, QStringLiteral("#%1").arg(c.id));
  }
  cb_ca_id_categorie->setCurrentIndex(0);

  // The date text is split on '/', with the month at index 1 and the year at index 2; a missing
  // part gives an empty string.
  const QStringList today = DateText::display(Desktop::current().today()).split(u'/');
  const QString mois = today.value(1);
  const QString annee = today.value(2);

  const StatsChoices::Years years = StatsChoices::documentYears(main.cnx);
  if (!years.error.isEmpty()) {
    showPicture(QImage());
    reportUnreadable(QStringLiteral("La liste des années n'a pas pu être lue"), years.error);
    return;
  }
  cb_annee->addItems(years.years);
  cb_ca_annee->addItems(years.years);
  // The current year is shown in the edit text even when no document has that year.
  cb_annee->setEditText(annee);
  cb_ca_annee->setEditText(annee);
  cb_mois->addItems(Months::names());
  cb_mois->setCurrentText(Months::nameOf(mois));

  // The dashboard of the current month, then the chart for every category (empty id).
  TableauDeBord(mois, annee);
  showChart(annee, QString());
}

QString FormStats::ResultatCaisse(const QString& mois, const QString& annee) {
  const CashResult::Figure f = CashResult::monthResult(MainWindow::get().cnx, mois, annee);
  // The error is dropped; the caller only sees an empty text.
  return f.ok() ? f.text : QString();
}

QString FormStats::ResultatCaisse_moisprec(const QString& mois, const QString& annee) {
  MainWindow& main = MainWindow::get();
  CashResult::StartingBalance start = startingBalance(main);
  const CashResult::Figure f = CashResult::previousMonthBalance(main.cnx, start, mois, annee);
  // Whatever `depart` the computation left in `start` becomes the main window's starting balance.
  main.solde_caisse_depart = start.depart;
  return f.ok() ? f.text : QString();
}

void FormStats::TableauDeBord(const QString& mois, const QString& annee) {
  MainWindow& main = MainWindow::get();
  CashResult::StartingBalance start = startingBalance(main);
  const DashboardPage::Result page = DashboardPage::build(main.cnx, start, mois, annee);
  main.solde_caisse_depart = start.depart;
  // A failure shows the blank page and a message naming the month and the year.
  if (!page.ok()) {
    navigate(pagePath("vide.html"));
    reportUnreadable(QStringLiteral("Le tableau de bord de %1 %2 n'a pas pu être lu").arg(Months::nameOf(mois), annee),
                     page.refusal);
    return;
  }
  // A page that cannot be written is not shown: the file would still hold another month.
  const QString path = pagePath("result.html");
  navigate(DashboardPage::write(path, page.page, nullptr) ? path : pagePath("vide.html"));
}

void FormStats::navigate(const QString& path) {
  QFile file(path);
  // A file that cannot be opened shows an empty document.
  web->setHtml(file.open(QIODevice::ReadOnly) ? Windows1252::decode(file.readAll()) : QString());
}

bool FormStats::showChart(const QString& annee, const QString& idCategorie) {
  // A fresh Statistiques per call; it holds nothing between charts.
  const Statistiques::Picture chart = Statistiques().ca(annee, idCategorie);
  if (!chart.ok()) {
    showPicture(QImage());
    // A refused statement is reported as unreadable; any other error, such as a stored amount that
    // is no number, gets a blocking message box.
    if (chart.refused) {
      reportUnreadable(QStringLiteral("Le chiffre d'affaire de l'année %1 n'a pas pu être lu").arg(annee),
                       chart.error);
    } else {
      MsgBox(chart.error, MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    }
    return false;
  }
  showPicture(chart.image);
  return true;
}

void FormStats::showPicture(const QImage& image) {
  picture_ = image;
  // A null image empties the label.
  statsimg->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

void FormStats::TabStrip1_Click() {
  // Tabs count from 1 here; `ongletMemorise_` starts at 0, so the first change always goes
  // through. The new frame is shown before the old one is hidden.
  const int selected = TabStrip1->currentIndex() + 1;
  if (selected == ongletMemorise_) return;
  if (selected == 1) frm_tdbj->setVisible(true);
  if (selected == 2) frm_ca->setVisible(true);
  if (ongletMemorise_ == 1) frm_tdbj->setVisible(false);
  if (ongletMemorise_ == 2) frm_ca->setVisible(false);
  ongletMemorise_ = selected;
}

void FormStats::btn_afficher_Click() {
  // The page reads several statements: a server found unreachable is waited for once.
  const DatabaseAction action;
  TableauDeBord(Months::codeOf(cb_mois->currentText()), cb_annee->currentText());
}

void FormStats::btn_ca_afficher_Click() {
  // "#7" gives "7", and "#" gives "".
  const QString idCategorie = cb_ca_id_categorie->currentData().toString().remove(u'#');
  const DatabaseAction action;
  showChart(cb_ca_annee->currentText(), idCategorie);
}

void FormStats::btn_ca_enregistrer_Click() {
  const QString file = Desktop::current().saveFileAs(
      QString(), QStringLiteral("Fichiers BMP (*.bmp);;Tous (*.*)"), savedName_);
  // A cancelled dialog returns an empty name, and nothing happens.
  if (file.isEmpty()) return;
  // The name is remembered even if the write below fails.
  savedName_ = file;
  // The picture is written as BMP whatever the name's extension.
  if (picture_.isNull() || !picture_.save(file, "BMP")) {
    MsgBox(QStringLiteral("L'image n'a pas pu être enregistrée dans le fichier ") + file,
           MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    return;
  }
  MsgBox(QStringLiteral("Image enregistrée"), MsgStyle::Information, QStringLiteral("Opération réussie"));
}

void FormStats::btn_fermer_Click() {
  // The window is only hidden, so its controls and picture remain for the next opening; the main
  // window is enabled and focused again.
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.activateWindow();
  main.setFocus();
}
