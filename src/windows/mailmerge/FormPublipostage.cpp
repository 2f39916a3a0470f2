/*
 * Builds the mail-merge window, keeps its criteria controls consistent and runs the merge. Reset
 * refills the town and country lists and restores the defaults, and the radio handlers enable or
 * fill the controls that depend on them. A run goes through inputProblem, then the generator's own
 * check, then criteria and MergeSelection::select reading every target, then one genere_documents
 * call per target, with setRunning guarding the window throughout. The public figure fields are
 * shared state: calcul_total, calcul_versement and each invoice target overwrite them, so they
 * hold whatever these last wrote.
 */
#include "windows/mailmerge/FormPublipostage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "core/ClientStore.h"
#include "core/Database.h"
#include "core/DocumentStore.h"
#include "core/NameList.h"
#include "core/mailmerge/DocumentGenerator.h"
#include "core/mailmerge/InvoiceFigures.h"
#include "platform/BrowseDialog.h"
#include "platform/Desktop.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"
#include "windows/clients/ClientPictures.h"

namespace {

// Role under which the town and country combos keep their bare values and the category items keep
// their '#'-prefixed ids; criteria reads them back from the same role.
constexpr int kKeyRole = Qt::UserRole;

// Shared by both template browse buttons: a Qt filter string holding two filters separated by
// ';;'.
const char* const kTemplateFilter =
    "Documents texte OpenOffice Writer 1.0 (*.sxw);;Documents XML Word (Office XP et ultérieur) (*.xml)";

// Warning box used for every input refusal and generator check failure in this file.
void attention(const QString& text) {
  MsgBox(text, MsgStyle::Exclamation, QStringLiteral("Attention"));
}

}  // namespace

// All controls are created and positioned here, once, in the same units as the window size given
// to ChildWindow; Reset later sets their contents.
FormPublipostage::FormPublipostage() : ChildWindow(QStringLiteral("Publipostage"), 9480, 9660) {
  // Returns the group box so the first three frames can be kept in members; the three template
  // frames below discard it.
  auto frame = [this](const char* caption, int top, int height) {
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    place(box, 120, top, 9240, height);
    return box;
  };
  // Labels are fixed text and are not kept in members.
  auto label = [this](const char* text, int left, int top, int width) {
    place(new QLabel(QString::fromUtf8(text)), left, top, width, 255);
  };
  // Both period boxes share the day/month/year display and a pop-up calendar.
  auto dateBox = [this](int left, int top) {
    auto* date = new QDateEdit;
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    place(date, left, top, 1500, 315);
    return date;
  };
  // Template and folder paths are read-only, so they change only through the Parcourir buttons or
  // Reset.
  auto readOnlyBox = [this](int top) {
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    place(box, 300, top, 7380, 315);
    return box;
  };

  frameClients = frame("Sélection des clients - Informations générales", 60, 1380);
  label("Type de client:", 300, 390, 1380);
  chk_particuliers = new QCheckBox(QStringLiteral("Particuliers"));
  place(chk_particuliers, 1740, 360, 1800, 300);
  chk_societes = new QCheckBox(QStringLiteral("Sociétés"));
  place(chk_societes, 3720, 360, 1800, 300);
  label("Ville:", 300, 930, 1380);
  ListVille = new QComboBox;
  place(ListVille, 1740, 900, 3120, 315);
  label("Pays:", 5100, 930, 600);
  ListPays = new QComboBox;
  ListPays->setIconSize(QSize(16, 16));
  place(ListPays, 5760, 900, 3360, 315);

  frameAchats = frame("Sélection des clients - Selon leurs achats", 1560, 2700);
  achat_categorie_non = new QRadioButton(QStringLiteral("Peu importe les achats effectués"));
  place(achat_categorie_non, 300, 1860, 8700, 300);
  achat_categorie_oui =
      new QRadioButton(QStringLiteral("Ayant effectué au moins un achat dans les catégories suivantes:"));
  place(achat_categorie_oui, 300, 2190, 8700, 300);
  ListCategories = new QListWidget;
  place(ListCategories, 540, 2550, 8580, 1560);

  frameFactures = frame("Sélection des factures émises", 4380, 1860);
  facture_off =
      new QRadioButton(QStringLiteral("Ne pas effectuer de publipostage par rapport aux factures émises"));
  place(facture_off, 300, 4680, 8700, 300);
  facture_on = new QRadioButton(
      QStringLiteral("Effectuer le publipostage selon les factures répondant aux critères ci-dessous"));
  place(facture_on, 300, 5010, 8700, 300);
  chk_factures_nonpayees =
      new QCheckBox(QStringLiteral("Sélectionner uniquement les factures non payées en totalité"));
  place(chk_factures_nonpayees, 540, 5340, 8400, 300);
  label("Sélectionner uniquement les factures ayant été émises entre le", 540, 5760, 4860);
  date_debut = dateBox(5460, 5730);
  label("et le", 7080, 5760, 480);
  date_fin = dateBox(7620, 5730);

  frame("Fichier modèle pour étiquette (à coller sur l'enveloppe)", 6360, 840);
  txt_fichier_etiquette = readOnlyBox(6690);
  btn_parcourir_etiquette = new QPushButton(QStringLiteral("&Parcourir"));
  place(btn_parcourir_etiquette, 7800, 6660, 1380, 375);
  frame("Fichier modèle pour le contenu de la lettre à générer", 7320, 840);
  txt_fichier_lettre = readOnlyBox(7650);
  btn_parcourir_lettre = new QPushButton(QStringLiteral("P&arcourir"));
  place(btn_parcourir_lettre, 7800, 7620, 1380, 375);
  frame("Répertoire où seront stockés les fichiers générés", 8280, 840);
  txt_repertoire = readOnlyBox(8610);
  btn_browse = new QPushButton(QStringLiteral("P&arcourir"));
  place(btn_browse, 7800, 8580, 1380, 375);

  btn_lancer = new QPushButton(QStringLiteral("&Lancer le publipostage"));
  place(btn_lancer, 120, 9180, 3600, 420);
  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 7680, 9180, 1680, 420);

  // Each frame's two options exclude each other only.
  achats_ = new QButtonGroup(this);
  achats_->addButton(achat_categorie_non);
  achats_->addButton(achat_categorie_oui);
  factures_ = new QButtonGroup(this);
  factures_->addButton(facture_off);
  factures_->addButton(facture_on);

  // The handlers are wired to clicked, which Qt emits for user clicks but not for setChecked;
  // Reset therefore calls them itself.
  connect(achat_categorie_non, &QRadioButton::clicked, this, &FormPublipostage::achat_categorie_non_Click);
  connect(achat_categorie_oui, &QRadioButton::clicked, this, &FormPublipostage::achat_categorie_oui_Click);
  connect(facture_off, &QRadioButton::clicked, this, &FormPublipostage::facture_off_Click);
  connect(facture_on, &QRadioButton::clicked, this, &FormPublipostage::facture_on_Click);
  connect(btn_parcourir_etiquette, &QPushButton::clicked, this,
          &FormPublipostage::btn_parcourir_etiquette_Click);
  connect(btn_parcourir_lettre, &QPushButton::clicked, this, &FormPublipostage::btn_parcourir_lettre_Click);
  connect(btn_browse, &QPushButton::clicked, this, &FormPublipostage::btn_browse_Click);
  connect(btn_lancer, &QPushButton::clicked, this, &FormPublipostage::btn_lancer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormPublipostage::btn_fermer_Click);
}

void FormPublipostage::Form_Load() {
  centreOnScreen();
}

void FormPublipostage::Reset() {
  const Database& cnx = MainWindow::get().cnx;
  // A list that could not be read whole shows none of its rows, and says so.
  ListVille->clear();
  // Index 0 carries the data 'Toutes' and stands for no town filter; criteria skips index 0.
  ListVille->addItem(QStringLiteral(" Toutes les villes"), QStringLiteral("Toutes"));
  Query villes = cnx.run(QStringLiteral("SELECT distinct(ville) as ville FROM client ORDER BY ville ASC"));
  QStringList towns;
  while (villes.next()) towns << villes.text("ville");
  if (villes.ok()) {
    // Each town is shown with a leading space, like the first entry's text, while its data stays
    // the bare town name.
    for (const QString& ville : towns) ListVille->addItem(u' ' + ville, ville);
  } else {
    reportUnreadable(QStringLiteral("La liste des villes n'a pas pu être lue"), villes.error());
  }
  ListVille->setCurrentIndex(0);

  ListPays->clear();
  ListPays->addItem(QStringLiteral("Tous les pays"), QStringLiteral("Tous"));
  QString error;
  // Errors come back through the out string; an empty string means the read succeeded.
  const QStringList countries = ClientStore::countries(&error);
  if (error.isEmpty()) {
    // Each country gets its icon from ClientPictures, with its name as both text and data.
    for (const QString& name : countries) ListPays->addItem(ClientPictures::country(name), name, name);
  } else {
    reportUnreadable(QStringLiteral("La liste des pays n'a pas pu être lue"), error);
  }
  ListPays->setCurrentIndex(0);

  achat_categorie_non->setChecked(true);
  // setChecked does not emit clicked, so the handler is called here to empty and disable the
  // category list.
  achat_categorie_non_Click();
  chk_particuliers->setChecked(true);
  chk_societes->setChecked(true);
  facture_off->setChecked(true);
  // Same for the invoice option: the handler disables the dates and the unpaid box.
  facture_off_Click();
  chk_factures_nonpayees->setChecked(false);
  const QDate today = Desktop::current().today();
  // The period starts on the first of January of the current year and ends today.
  date_debut->setDate(QDate(today.year(), 1, 1));
  date_fin->setDate(today);
  txt_fichier_etiquette->clear();
  txt_fichier_lettre->clear();
  txt_repertoire->clear();
}

// ---- Options

void FormPublipostage::achat_categorie_non_Click() {
  // Ticked categories are dropped, so choosing the other option again rereads them all unticked.
  ListCategories->clear();
  ListCategories->setEnabled(false);
}

void FormPublipostage::achat_categorie_oui_Click() {
  ListCategories->clear();
  QString error;
  const std::vector<std::pair<int, QString>> categories = categoriesWithIds(MainWindow::get().cnx, &error);
  // The list is enabled even when the read fails; it then stays empty, and inputProblem refuses a
  // run with 'Aucune catégorie n'est disponible'.
  ListCategories->setEnabled(true);
  if (!error.isEmpty()) {
    reportUnreadable(QStringLiteral("La liste des catégories n'a pas pu être lue"), error);
    return;
  }
  for (const auto& [id, name] : categories) {
    auto* item = new QListWidgetItem(name, ListCategories);
    // The key is '#' then the id, e.g. id 12 gives '#12'; criteria strips the first character to
    // get 12 back.
    item->setData(kKeyRole, u'#' + QString::number(id));
    // The user-checkable flag gives each item its box, which starts unticked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void FormPublipostage::facture_off_Click() {
  // The controls are only disabled, not reset, so their values come back when invoices are chosen
  // again; criteria copies them either way.
  date_debut->setEnabled(false);
  date_fin->setEnabled(false);
  chk_factures_nonpayees->setEnabled(false);
}

void FormPublipostage::facture_on_Click() {
  date_debut->setEnabled(true);
  date_fin->setEnabled(true);
  chk_factures_nonpayees->setEnabled(true);
}

// ---- Files and folder

void FormPublipostage::btn_parcourir_etiquette_Click() {
  const QString file = Desktop::current().openFileName(
      QStringLiteral("Fichier modèle pour étiquette (à coller sur l'enveloppe)"),
      QString::fromUtf8(kTemplateFilter));
  // An empty name keeps the current path.
  if (!file.isEmpty()) txt_fichier_etiquette->setText(file);
}

void FormPublipostage::btn_parcourir_lettre_Click() {
  const QString file =
      Desktop::current().openFileName(QStringLiteral("Fichier modèle pour le contenu de la lettre à générer"),
                                      QString::fromUtf8(kTemplateFilter));
  if (!file.isEmpty()) txt_fichier_lettre->setText(file);
}

void FormPublipostage::btn_browse_Click() {
  BrowseDialog dialog;
  dialog.hWnd = this;
  dialog.Title = QStringLiteral("Sélectionnez le repertoire de destination");
  dialog.ShowBrowse();
  // The dialog's Path replaces the folder text whatever the dialog returned.
  txt_repertoire->setText(dialog.Path);
}

// ---- Invoice figures

void FormPublipostage::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  // The totals come from InvoiceFigures::ofLines over the line text and shipping cost, then are
  // copied into the public fields.
  const InvoiceFigures f = InvoiceFigures::ofLines(contenu, port);
  total_ht = f.total_ht;
  total_ttc = f.total_ttc;
  total_tva = f.total_tva;
  total_remise = f.total_remise;
}

void FormPublipostage::calcul_versement(const QString& id_facture) {
  // The id text is converted with toInt, which gives 0 for text that is not a number.
  total_versements = DocumentStore::paymentsTotal(MainWindow::get().cnx, id_facture.toInt());
}

// ---- The run

QString FormPublipostage::inputProblem() const {
  // Checks run in this order and the first failing one's message is returned, so with neither
  // template set a missing folder is not reported yet.
  const QString etiquette = txt_fichier_etiquette->text();
  const QString lettre = txt_fichier_lettre->text();
  if (etiquette.isEmpty() && lettre.isEmpty())
    return QStringLiteral("Merci d'indiquer au minimum un fichier modèle");
  // Reached with at least one path set, so equality here means the same non-empty file for both
  // templates.
  if (etiquette == lettre) return QStringLiteral("Les deux fichiers modèle ne peuvent pas être le même !");
  if (txt_repertoire->text().isEmpty()) {
    return QStringLiteral("Merci d'indiquer le répertoire où seront générés les fichiers.");
  }
  if (achat_categorie_oui->isChecked()) {
    // An empty list here means the category read failed or returned none.
    if (ListCategories->count() == 0) {
      return QStringLiteral("Aucune catégorie n'est disponible. Veuillez choisir l'option 'Peu importe'");
    }
    bool ticked = false;
    for (int i = 0; i < ListCategories->count(); ++i)
      ticked = ticked || ListCategories->item(i)->checkState() == Qt::Checked;
    if (!ticked) return QStringLiteral("Veuillez sélectionner au minimum une catégorie");
  }
  if (!chk_particuliers->isChecked() && !chk_societes->isChecked()) {
    return QStringLiteral("Merci de sélectionner au minimum un type de client (particuliers et/ou sociétés)");
  }
  return QString();
}

MergeCriteria FormPublipostage::criteria() const {
  MergeCriteria c;
  c.particuliers = chk_particuliers->isChecked();
  c.societes = chk_societes->isChecked();
  // Index 0 is the 'all' entry; only a real choice sets the field, otherwise it keeps
  // MergeCriteria's default.
  if (ListVille->currentIndex() > 0) c.ville = ListVille->currentData(kKeyRole).toString();
  if (ListPays->currentIndex() > 0) c.pays = ListPays->currentData(kKeyRole).toString();
  if (achat_categorie_oui->isChecked()) {
    std::vector<int> ids;
    for (int i = 0; i < ListCategories->count(); ++i) {
      const QListWidgetItem* item = ListCategories->item(i);
      // Only ticked items count; '#12' becomes 12 through mid(1) and toInt.
      if (item->checkState() == Qt::Checked) ids.push_back(item->data(kKeyRole).toString().mid(1).toInt());
    }
    c.categories = ids;
  }
  // The dates and the unpaid flag are copied whatever factures says.
  c.factures = facture_on->isChecked();
  c.debut = date_debut->date();
  c.fin = date_fin->date();
  c.nonPayeesSeulement = chk_factures_nonpayees->isChecked();
  return c;
}

bool FormPublipostage::genere_documents(DocumentGenerator& generator, const MergeTarget& target,
                                        QString* error) {
  // On failure, returns false with the generator's message in error and leaves the figures
  // untouched.
  if (!generator.generate(target.mode, target.id, error)) return false;
  // Only invoice targets update the figures, so after a client target they still hold the previous
  // invoice's.
  if (target.mode == MergeMode::Facture) {
    const InvoiceFigures& f = generator.figures();
    total_versements = f.total_versements;
    total_ht = f.total_ht;
    total_ttc = f.total_ttc;
    total_tva = f.total_tva;
    total_remise = f.total_remise;
    reste_a_payer = f.reste_a_payer;
  }
  return true;
}

void FormPublipostage::setRunning(bool running) {
  // running_ also makes btn_lancer_Click and closeRequested ignore requests, covering events that
  // reach the window while the buttons are disabled.
  running_ = running;
  btn_lancer->setEnabled(!running);
  btn_fermer->setEnabled(!running);
}

void FormPublipostage::btn_lancer_Click() {
  // Re-entry guard: the window keeps answering events during a run, as explained below.
  if (running_) return;
  if (const QString problem = inputProblem(); !problem.isEmpty()) {
    attention(problem);
    return;
  }
  const Database& cnx = MainWindow::get().cnx;
  // The generator gets the program folder, both template paths (one may be empty), the destination
  // folder and the main window's currency.
  DocumentGenerator generator(
      cnx, {Desktop::current().programFolder(), txt_fichier_etiquette->text(), txt_fichier_lettre->text(),
            txt_repertoire->text(), MainWindow::get().devise});
  QString error;
  // The generator's check runs before setRunning, so a refusal leaves the window usable with
  // nothing to undo.
  if (!generator.check(&error)) {
    attention(error);
    return;
  }

  // While the archiver runs, the window answers events: a second run would empty the working
  // folder under the first, and closing would leave it half done.
  setRunning(true);
  // The records are read whole before any document is written: none is written for part of them.
  const MergeCriteria chosen = criteria();
  std::vector<MergeTarget> targets;
  if (!MergeSelection::select(cnx, chosen, &targets, &error)) {
    setRunning(false);
    // The message names invoices or clients according to the invoice option, and adds that nothing
    // was generated.
    reportUnreadable(chosen.factures ? QStringLiteral("La liste des factures du publipostage n'a pas pu être lue")
                                     : QStringLiteral("La liste des clients du publipostage n'a pas pu être lue"),
                     error + QStringLiteral("\n\nAucun document n'a été généré."));
    return;
  }
  bool done = true;
  // Stops at the first failing target; documents produced for earlier targets are not undone here,
  // and error holds the failing target's message.
  for (size_t i = 0; done && i < targets.size(); ++i) done = genere_documents(generator, targets[i], &error);
  // The buttons are re-enabled before either message box, so the window is usable again when the
  // result is shown.
  setRunning(false);

  if (!done) {
    MsgBox(QStringLiteral("Le publipostage est interrompu :\n\n") + error, MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  MsgBox(QStringLiteral("Le publipostage est effecuté."), MsgStyle::Information,
         QStringLiteral("Résultat de l'opération"));
}

void FormPublipostage::btn_fermer_Click() {
  // Hides this window and gives the main window back its input, visibility and focus.
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.show();
  main.activateWindow();
}

void FormPublipostage::closeRequested() {
  // A close request during a run is ignored; the window stays open until the run ends.
  if (!running_) btn_fermer_Click();
}
