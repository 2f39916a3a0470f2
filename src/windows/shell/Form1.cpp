/*
 * Builds and runs the program's main window: a register list of commercial documents with its
 * limit box, buttons and colour legend, plus a toolbar and menus that open the other windows.
 * Form_Load must run after construction, because it sets the column count and layout percentages
 * that createColumns and layoutControls read. It then opens the database from the configuration
 * file, loads the configuration and fills the first page of the register. Rows come from
 * DocumentStore, become RegisterRow values and then list items, and each item's key in column 0
 * leads back to its document id. Opening a document goes from the selection through openStoredById
 * to the editor of its kind, the reference picker and the deposit windows, after which the main
 * window disables itself.
 */
#include "windows/shell/Form1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "windows/clients/FormClients.h"
#include "windows/catalogue/FormRef.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/shell/Colours.h"
#include "core/ConfigFile.h"
#include "core/DocumentKind.h"
#include "core/DocumentStore.h"
#include "core/DocumentText.h"
#include "core/DocumentTotals.h"
#include "platform/ErrorPolicy.h"
#include "core/NumberText.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "windows/payments/FormAcompte.h"
#include "windows/payments/FormVersement.h"
#include "windows/documents/DocumentEditor.h"
#include "windows/settings/FormConfigCategorie.h"
#include "windows/settings/FormConfigModePaiement.h"
#include "windows/settings/FormConnexion.h"
#include "windows/settings/FormVersion.h"
#include "windows/shell/MainLayout.h"
#include "windows/shell/Register.h"
#include "windows/documents/FormBonDeCommande.h"
#include "windows/documents/FormDevis.h"
#include "windows/payments/FormSortiesEspeces.h"
#include "windows/settings/FormSoldeCaisse.h"
#include "windows/printing/PrintRun.h"
#include "windows/stats/FormStats.h"
#include "windows/search/FormRecherche.h"
#include "windows/settings/FormCalculatrice.h"
#include "windows/settings/FormConfigDevise.h"
#include "windows/settings/FormConfigEntete.h"
#include "windows/settings/FormConfigLibelle.h"
#include "windows/settings/FormConfigPolitesse.h"
#include "windows/settings/FormConfigTVA.h"
#include "windows/payments/FormExtraction.h"
#include "windows/mailmerge/FormPublipostage.h"
#include "windows/shell/BackupCommands.h"

namespace {

// The header title and alignment of one register column; createColumns applies the alignment to
// the header item only.
struct ColumnSpec {
  const char* title;
  Qt::Alignment alignment;
};

// Thirteen columns, matching the nb_colonnes that Form_Load sets; createColumns reads kColumns[i]
// for each i below nb_colonnes, so that count must not exceed this table's size.
constexpr ColumnSpec kColumns[] = {
    {"Numéro", Qt::AlignLeft},      {"Type", Qt::AlignLeft},      {"Catégorie", Qt::AlignLeft},
    {"Client", Qt::AlignLeft},      {"Date", Qt::AlignHCenter},   {"Bases HT", Qt::AlignRight},
    {"Remise", Qt::AlignRight},     {"TVA", Qt::AlignRight},      {"Port", Qt::AlignRight},
    {"Total TTC", Qt::AlignRight},  {"Acompte", Qt::AlignRight},  {"Versement", Qt::AlignRight},
    {"Reste à payer", Qt::AlignRight}};

// One toolbar entry; description may be nullptr, which createToolbar stores as an empty string
// property.
struct ToolbarButton {
  const char* caption;  // nullptr for a separator
  const char* tooltip;
  const char* description;
  const char* icon;
};

// Buttons 5, 7, 9, 12, 14 and 16 are separators; the click handler acts on the index alone.
const ToolbarButton kToolbar[] = {
    {"Créer un &devis", "Cliquez-ici pour créer un nouveau devis", "Créer un devis  ", "document-new"},
    {"Bon de CDE.", "Cliquez-ici pour créer un nouveau bon de commande", "Créer un bon de commande", "document-properties"},
    {"&Créer Facture", "Cliquez ici pour créer une nouvelle facture", "Créer une facture", "x-office-document"},
    {"&Créer Avoir", "Cliquez ici pour créer un avoir", nullptr, "edit-undo"},
    {nullptr, nullptr, "Séparateur", nullptr},
    {"&Rechercher", "Cliquez-ici pour effectuer une recherche précise", "Rechercher    ", "system-search"},
    {nullptr, nullptr, "Séparateur", nullptr},
    {"&Statistiques", "Cliquez-ici pour afficher les statistiques", "Statistiques", "x-office-presentation"},
    {nullptr, nullptr, "Séparateur", nullptr},
    {"&Mes clients", "Cliquez-ici pour voir/modifier vos clients", "Mes clients", "system-users"},
    {"M&es références", "Cliquez-ici pour ajouter/modifier/supprimer des références", "Références", "x-office-address-book"},
    {nullptr, nullptr, "Séparateur", nullptr},
    {"Calculatrice", "Cliquez-ici pour afficher la calculatrice", "calculatrice", "accessories-calculator"},
    {nullptr, nullptr, "separateur", nullptr},
    {"&Quitter", "Cliquez-ici pour quitter", "Quitter", "system-log-out"},
    {nullptr, nullptr, "Séparateur", nullptr},
};

// A plain coloured square for the legend; without autoFillBackground the palette's Window colour
// would not be painted. Its size comes later from layoutControls.
QFrame* legendSquare(QWidget* parent, const QColor& colour) {
  auto* square = new QFrame(parent);
  square->setAutoFillBackground(true);
  QPalette p = square->palette();
  p.setColor(QPalette::Window, colour);
  square->setPalette(p);
  return square;
}

// The label's own font is copied and made bold, so any font the parent passes down is kept.
QLabel* boldLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

}  // namespace

// The window is sized in twips, here 9825 by 7800, converted to pixels. The controls get their
// places only later, from layoutControls.
Form1::Form1() {
  setWindowTitle(QStringLiteral("Brevix - Votre Gestion de devis, bons de commande et factures"));
  resize(Twips::toPixels(9825), Twips::toPixels(7800));
  createControls();
  createToolbar();
  createMenus();
}

// Every control is a child of the central widget and is created without geometry; layoutControls
// places them all from MainLayout.
void Form1::createControls() {
  auto* area = new QWidget(this);
  setCentralWidget(area);

  // Rows are top-level items only, so the root decoration is hidden, and a selection always covers
  // a whole single row.
  List = new QTreeWidget(area);
  List->setObjectName(QStringLiteral("List"));
  List->setRootIsDecorated(false);
  List->setUniformRowHeights(true);
  List->setAllColumnsShowFocus(true);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);

  lbl_limite = boldLabel(area, QStringLiteral("Limiter automatiquement le nombre de pièces affichées à "));
  // The default limit of 200 is what refreshAfter reads as the register's page size.
  txt_limite = new QLineEdit(QStringLiteral("200"), area);
  btn_rafraichir = new QPushButton(QStringLiteral("&Rafraichir"), area);
  btn_modifier = new QPushButton(QStringLiteral("&Modifier la séléction"), area);
  btn_supprimer = new QPushButton(QStringLiteral("&Supprimer la séléction"), area);
  // Stays disabled until List_ItemClick has asked DocumentStore whether the current document may
  // be deleted.
  btn_supprimer->setEnabled(false);
  btn_imprimer = new QPushButton(area);
  btn_imprimer->setIcon(QIcon::fromTheme(QStringLiteral("document-print")));
  btn_imprimer->setIconSize(QSize(22, 22));
  btn_imprimer->setToolTip(QStringLiteral("Imprimer la ligne séléctionnée"));

  Image1 = new QLabel(area);
  // The logo is stretched to exactly 99 by 60 pixels, whatever its own proportions.
  Image1->setPixmap(QPixmap(QStringLiteral(":/Images/Logo.bmp"))
                        .scaled(99, 60, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

  shapered = legendSquare(area, Colours::kUnpaid);
  shapegreen = legendSquare(area, Colours::kPaid);
  shapegrey = legendSquare(area, Colours::kTransformed);
  shapeblue = legendSquare(area, Colours::kActiveTitleBar);
  lbl_shapered = boldLabel(area, QStringLiteral("Factures non payées en totalité"));
  lbl_shapegreen = boldLabel(area, QStringLiteral("Factures payées"));
  lbl_shapegrey = boldLabel(area, QStringLiteral("Pièces commerciales transformées"));
  lbl_shapeblue = boldLabel(area, QStringLiteral("Pièces commerciales en cours"));

  // The stretch factor of 1 lets the message label take the status bar's whole width.
  StatusBar1 = new QLabel(QStringLiteral("Initialisation..."), this);
  statusBar()->addWidget(StatusBar1, 1);

  List->header()->setSectionsClickable(true);
  // The filter lets eventFilter turn Enter on the list into an opening, like a double click.
  List->installEventFilter(this);
  connect(List->header(), &QHeaderView::sectionClicked, this, &Form1::List_ColumnClick);
  // Both signals carry item arguments that these slots do not take; the slots read
  // List->currentItem() instead.
  connect(List, &QTreeWidget::currentItemChanged, this, &Form1::List_ItemClick);
  connect(List, &QTreeWidget::itemDoubleClicked, this, &Form1::List_DblClick);
  connect(btn_supprimer, &QPushButton::clicked, this, &Form1::btn_supprimer_Click);

  connect(btn_imprimer, &QPushButton::clicked, this, &Form1::btn_imprimer_Click);
  connect(btn_modifier, &QPushButton::clicked, this, [this] {
    // An empty list opens nothing; on a filled list List_DblClick still needs a selected current
    // row.
    if (List->topLevelItemCount() > 0) List_DblClick();
  });
  connect(btn_rafraichir, &QPushButton::clicked, this, &Form1::Refresh_ListItems);
}

// Each action receives its 1-based position in kToolbar as the "index" property, separators
// included, and a trigger hands that number to Toolbar1_ButtonClick.
void Form1::createToolbar() {
  Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  Toolbar1->setIconSize(QSize(24, 24));
  int index = 0;
  for (const ToolbarButton& b : kToolbar) {
    // Incrementing before use makes the first entry 1, matching the case numbers in
    // Toolbar1_ButtonClick; adding an entry to kToolbar shifts every later number there.
    ++index;
    QAction* action = nullptr;
    if (b.caption == nullptr) {
      action = Toolbar1->addSeparator();
    } else {
      action = Toolbar1->addAction(QIcon::fromTheme(QString::fromUtf8(b.icon)), QString::fromUtf8(b.caption));
      action->setToolTip(QString::fromUtf8(b.tooltip));
    }
    action->setProperty("index", index);
    action->setProperty("description", b.description ? QString::fromUtf8(b.description) : QString());
  }
  // Separators also carry an index, but only the numbered cases in Toolbar1_ButtonClick do
  // anything.
  connect(Toolbar1, &QToolBar::actionTriggered, this,
          [this](QAction* action) { Toolbar1_ButtonClick(action->property("index").toInt()); });
}

void Form1::createMenus() {
  // Adds one menu action, stores it into the member passed by reference, names it and connects its
  // triggered signal. The handler is taken as auto so that each lambda, with its own type, can be
  // passed.
  auto entry = [this](QMenu* menu, QAction*& slot, const char* name, const char* caption, auto handler) {
    slot = menu->addAction(QString::fromUtf8(caption));
    slot->setObjectName(QString::fromUtf8(name));
    connect(slot, &QAction::triggered, this, handler);
  };

  QMenu* fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
  fichier->setObjectName(QStringLiteral("menuFichier"));
  // Backup and restore work on this window's connection and file dialog through BackupCommands.
  entry(fichier, menuSauvegarde, "menuSauvegarde", "&Sauvegarde de la base",
        [this] { BackupCommands::menuSauvegarde_Click(*this); });
  entry(fichier, menuRestauration, "menuRestauration", "&Restauration de la base",
        [this] { BackupCommands::menuRestauration_Click(*this); });
  entry(fichier, menuImprimer, "menuImprimer", "&Imprimer", [this] { btn_imprimer_Click(); });
  // Quitting from the menu goes through Form_Unload, the same path as closing the window.
  entry(fichier, menuQuitter, "menuQuitter", "&Quitter", [this] { Form_Unload(0); });

  QMenu* configuration = menuBar()->addMenu(QStringLiteral("&Configuration"));
  configuration->setObjectName(QStringLiteral("menuConfiguration"));
  // Each configuration window is opened through openFromMenu with the member it must run before
  // being shown.
  entry(configuration, menuLogo, "menuLogo", "&En-tête et bas de page",
        [this] { openFromMenu<FormConfigEntete>(&FormConfigEntete::RefreshConfig); });
  entry(configuration, menuDiversLibelles, "menuDiversLibelles", "&Divers Libellés",
        [this] { openFromMenu<FormConfigLibelle>(&FormConfigLibelle::RefreshConfig); });
  entry(configuration, menuDevises, "menuDevises", "&Devises et taux de conversion",
        [this] { openFromMenu<FormConfigDevise>(&FormConfigDevise::RefreshConfig); });
  entry(configuration, menuTVA, "menuTVA", "&Taux TVA",
        [this] { openFromMenu<FormConfigTVA>(&FormConfigTVA::RefreshConfig); });
  entry(configuration, menuModePaiement, "menuModePaiement", "&Mode de paiement",
        [this] { openFromMenu<FormConfigModePaiement>(&FormConfigModePaiement::RefreshConfig); });
  entry(configuration, menuCategorie, "menuCategorie", "&Catégories des factures",
        [this] { openFromMenu<FormConfigCategorie>(&FormConfigCategorie::RefreshConfig); });
  entry(configuration, menuConfigFormule, "menuConfigFormule", "&Formule de politesse",
        [this] { openFromMenu<FormConfigPolitesse>(&FormConfigPolitesse::RefreshConfig); });
  entry(configuration, menuCalculatrice, "menuCalculatrice", "&Calculatrice",
        [this] { openFromMenu<FormCalculatrice>(&FormCalculatrice::Reset); });
  entry(configuration, menuConnexion, "menuConnexion", "&Connexion à la base de donnée",
        [this] { openFromMenu<FormConnexion>(&FormConnexion::Reset); });
  entry(configuration, menuSoldeCaisse, "menuSoldeCaisse", "&Solde caisse de départ",
        [this] { openFromMenu<FormSoldeCaisse>(&FormSoldeCaisse::Reset); });

  QMenu* avancees = menuBar()->addMenu(QStringLiteral("&Fonctions avancées"));
  avancees->setObjectName(QStringLiteral("menuFonctionsAvancees"));
  entry(avancees, menuExtraction, "menuExtraction", "&Extraction des versements",
        [this] { openFromMenu<FormExtraction>(&FormExtraction::Reset); });
  entry(avancees, menuPublipostage, "menuPublipostage", "&Publipostage",
        [this] { openFromMenu<FormPublipostage>(&FormPublipostage::Reset); });
  entry(avancees, menuSortiesEspeces, "menuSortiesEspeces", "&Sorties d'espèces",
        [this] { openFromMenu<FormSortiesEspeces>(&FormSortiesEspeces::Reset); });

  QMenu* aide = menuBar()->addMenu(QStringLiteral("&Aide"));
  aide->setObjectName(QStringLiteral("menuAide"));
  entry(aide, menuDocumentation, "menuDocumentation", "Documentation", [this] {
    // The notice is shown first, whether or not the file exists; when DOCUMENTATION.pdf is absent
    // from the program folder nothing more happens.
    MsgBox(QStringLiteral("Adobe acrobat Reader doit être installé pour voir la documentation"),
           MsgStyle::Information, QStringLiteral("Information"));
    const QString file = Desktop::current().programFolder() + QStringLiteral("/DOCUMENTATION.pdf");
    if (QFileInfo::exists(file)) Desktop::current().openUrl(QUrl::fromLocalFile(file));
  });
  entry(aide, menuVersion, "menuVersion", "Version du logiciel", [this] {
    // The main window is disabled before the version window is shown.
    setEnabled(false);
    form<FormVersion>().show();
  });
  entry(aide, menuVisiter, "menuVisiter", "Visiter le site Brevix",
        [] { Desktop::current().openUrl(QUrl(QStringLiteral(BREVIX_WEB_ADDRESS))); });
}

// Disables the main window, gets the window of type W (created on first use), runs the given
// refresh member on it, then shows it in front with focus. The DatabaseAction lasts until this
// function returns, so both the first fill and the refresh happen within it.
template <class W>
void Form1::openFromMenu(void (W::*refresh)()) {
  // A window met for the first time fills itself, then is refreshed: a failure is told once.
  const DatabaseAction action;
  setEnabled(false);
  W& window = form<W>();
  (window.*refresh)();
  window.show();
  window.raise();
  window.activateWindow();
}

// Clearing also removes every row, so this runs only before the register is filled. All titles
// from kColumns are set at once, then each header is aligned with vertical centring added.
void Form1::createColumns() {
  List->clear();
  List->setColumnCount(nb_colonnes);
  QStringList titles;
  for (const ColumnSpec& c : kColumns) titles << QString::fromUtf8(c.title);
  List->setHeaderLabels(titles);
  for (int i = 0; i < nb_colonnes; ++i) {
    List->headerItem()->setTextAlignment(i, kColumns[i].alignment | Qt::AlignVCenter);
  }
}

// The order matters: nb_colonnes and the two percentages must be set before createColumns and
// layoutControls read them. The screen check only warns and never stops loading.
void Form1::Form_Load() {
  checkScreen();
  // With 1, referencePickerStep shows the reference picker beside each opened document.
  selectref_affiche = 1;
  nb_colonnes = 13;
  pourcent_largeur = 90;
  pourcent_hauteur = 70;
  // Starting at 1 makes the first header click flip to 0, which List_ColumnClick sorts ascending.
  ordre_tri = 1;
  createColumns();
  layoutControls();
  // A failed connection has already hidden this window and shown the connection form, so nothing
  // is loaded from the database.
  if (DoConnection_Mysql() == 0) return;
  // The configuration, then the register: a failure is told once.
  const DatabaseAction action;
  loadConfiguration();
  Refresh_ListItems();
}

// The primary screen's available area is set before maximizing; with no primary screen the window
// is only maximized.
void Form1::showOnScreen() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  showMaximized();
}

void Form1::checkScreen() {
  const QSize screen = Desktop::current().screenPixels();
  // Either side too small warns: 1280 by 720 is warned about because its height is below 768.
  if (screen.width() < 1024 || screen.height() < 768) {
    MsgBox(QStringLiteral("Attention !\nVotre résolution d'écran est inférieure au minimum "
                          " requis par le logiciel Brevix\n"
                          "Merci de passer votre résolution d'écran en 1024x768 minimum"),
           MsgStyle::Exclamation, QStringLiteral("Attention"));
  }
}

// Returns 1 when the database is open and 0 otherwise. The cnx_ fields are copied from a complete
// configuration before the open is tried, so they hold the file's values even when the open fails.
int Form1::DoConnection_Mysql() {
  const ConfigFile::ReadResult config = ConfigFile::read(ConfigFile::path());
  QString problem = config.problem;
  if (config.complete) {
    cnx_serveur = config.settings.server;
    cnx_port = config.settings.port;
    cnx_base = config.settings.database;
    cnx_utilisateur = config.settings.user;
    cnx_mot_de_passe = config.settings.password;
    // The open may write its own reason into problem, which then replaces the configuration file's
    // text in the message below.
    if (cnx.open(config.settings, &problem)) return 1;
  }
  MsgBox(QStringLiteral("Echec de connexion à la base\n\n") + problem, MsgStyle::Critical,
         QStringLiteral("Résultat de l'opération"));
  hide();
  FormConnexion& connexion = form<FormConnexion>();
  connexion.show();
  // On failure the main window is hidden and the connection form is shown, then reset; the caller
  // sees 0.
  connexion.Reset();
  return 0;
}

void Form1::loadConfiguration() {
  QString error;
  // The configuration store writes the values it reads into this window's fields.
  ConfigurationStore::load(cnx, *this, &error);
  // The program goes on with the values it holds, but a configuration not read is said.
  if (!error.isEmpty()) reportUnreadable(QStringLiteral("La configuration n'a pas pu être lue"), error);
}

void Form1::Refresh_ListItems() {
  // An empty done text makes a failed read report its message with no prefix.
  refreshAfter(QString());
}

// The done text names an action that already succeeded, so a failed read reports it as done but
// with the list unreadable.
void Form1::refreshAfter(const QString& done) {
  // The page reads several statements: a server found unreachable or silent is waited for once.
  const DatabaseAction action;
  // The limit is read as a whole number and bound; any other text lists nothing and reads nothing.
  const QString limitText = txt_limite->text().trimmed();
  bool isNumber = !limitText.isEmpty();
  // Only ASCII digits count, since QChar::isDigit accepts other scripts' digits that toLongLong
  // would not read. For example, " 50 " trims to 50, while "5 0" and "-5" give -1.
  for (const QChar c : limitText) isNumber = isNumber && c.isDigit() && c.unicode() < 128;
  // The cap of 1,000,000,000 keeps the later cast to int in range.
  const qint64 limit = isNumber ? std::min<qint64>(limitText.toLongLong(), 1'000'000'000) : -1;
  std::vector<DocumentStore::Listed> page;
  if (limit >= 0) {
    QString error;
    page = DocumentStore::listForRegister(cnx, static_cast<int>(limit), &error);
    // A page that could not be read whole is not shown, nor counted: the list keeps what it showed.
    if (!error.isEmpty()) {
      reportUnreadable(done.isEmpty()
                           ? QStringLiteral("La liste des pièces commerciales n'a pas pu être lue")
                           : done + QStringLiteral(", mais la liste des pièces commerciales n'a pas pu être lue"),
                       error);
      return;
    }
  }
  // The list now shows the register, not a search, so a vanished document later refreshes the
  // register.
  shownSearch.reset();
  showListed(page);
  StatusBar1->setText(QString::number(page.size()) + QStringLiteral(" élément(s)"));
}

void Form1::showSearch(const DocumentSearch::Criteria& criteria) {
  const DatabaseAction action;
  // The previous status text is kept so that a failed search can put it back.
  const QString before = StatusBar1->text();
  StatusBar1->setText(QStringLiteral("Recherche en cours...Veuillez patienter"));
  QString error;
  const std::vector<DocumentStore::Listed> found = DocumentStore::search(cnx, criteria, &error);
  if (!error.isEmpty()) {
    // A search that could not be read whole shows nothing of it: the list stays as it was.
    StatusBar1->setText(before);
    reportUnreadable(QStringLiteral("Le résultat de la recherche n'a pas pu être lu"), error);
    return;
  }
  // Remembering the criteria lets openStoredById run the same search again when a listed document
  // has vanished.
  shownSearch = criteria;
  showListed(found);
  StatusBar1->setText(QStringLiteral("Résultat de la recherche: ") + QString::number(found.size()) +
                      QStringLiteral(" élément(s)"));
}

void Form1::showListed(const std::vector<DocumentStore::Listed>& documents) {
  // A column sort holds until the list is filled again in its own order. The list never keeps
  // sorting itself (a header click sorts once), so nothing here switches sorting off: switching
  // it off would also make the headers unclickable.
  List->setUpdatesEnabled(false);
  // Painting is off while the list is cleared and every item is added in one call, then turned on
  // again.
  List->clear();
  QList<QTreeWidgetItem*> items;
  for (const DocumentStore::Listed& listed : documents) {
    const RegisterRow row = RegisterRow::build(listed.document, listed.figures, devise);
    // Called for each row, so after the loop the figure fields hold the last listed document's
    // values; an empty page leaves them as they were.
    keepFigures(listed.document, row);
    items << Register::item(row, List->font());
  }
  List->addTopLevelItems(items);
  List->setUpdatesEnabled(true);
}

// The payment fields change only for rows that carry payments; for other rows they keep the
// previous values.
void Form1::keepFigures(const DocumentRecord& document, const RegisterRow& row) {
  est_imprime_courant = document.est_imprime;
  nom_client = row.nomClient;
  total_ht = row.totals.ht;
  total_remise = row.totals.remise;
  total_tva = row.totals.tva;
  total_ttc = row.totals.ttc;
  if (row.carriesPayments) {
    total_versements = row.versements;
    reste_a_payer = row.resteAPayer;
  }
}

QString Form1::extract_categorie(int id_categorie) { return DocumentStore::categoryName(cnx, id_categorie); }

void Form1::extract_nom(const QString& client) { nom_client = DocumentText::snapshotName(client); }

void Form1::calcul_versement(const QString& id_facture) {
  // A non-numeric id reads as 0 through toInt before the payments total is asked for.
  total_versements = DocumentStore::paymentsTotal(cnx, id_facture.toInt());
}

void Form1::calcul_total(const QString& contenu, double port, double /*acompte*/) {
  // The four totals come from the document's content and carriage charge.
  const DocumentTotals t = DocumentTotals::of(contenu, port);
  total_ht = t.ht;
  total_remise = t.remise;
  total_tva = t.tva;
  total_ttc = t.ttc;
}

int Form1::selectedId() const {
  const QTreeWidgetItem* item = List->currentItem();
  // Returns 0 when no row is current; otherwise the id decoded from the key kept under
  // Qt::UserRole in column 0.
  return item ? RegisterRow::idFromKey(item->data(0, Qt::UserRole).toString()) : 0;
}

void Form1::List_ItemClick() {
  if (List->topLevelItemCount() == 0 || !List->currentItem()) return;
  // A check that cannot read the document leaves the button disabled, silently.
  QString error;
  // A failed check gives no value, which value_or turns into false.
  btn_supprimer->setEnabled(DocumentStore::mayDelete(cnx, selectedId(), &error).value_or(false));
}

void Form1::btn_supprimer_Click() {
  if (List->topLevelItemCount() == 0) return;
  const int id = selectedId();
  // A row whose key decodes to 0 or less is never deleted.
  if (id <= 0) return;
  // The rule is checked again here: the register may be older than the database.
  QString error;
  const std::optional<bool> allowed = DocumentStore::mayDelete(cnx, id, &error);
  if (!allowed) {
    btn_supprimer->setEnabled(false);
    MsgBox(QStringLiteral("La suppression n'a pas pu être vérifiée :\n\n") + error, MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  if (!*allowed) {
    btn_supprimer->setEnabled(false);
    // A refusal also disables the button, so the list's state matches the rule just read.
    MsgBox(QStringLiteral("Seule la pièce portant le plus grand numéro de son type peut être supprimée."),
           MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    return;
  }
  if (MsgBox(QStringLiteral("Voulez-vous vraiment supprimer ?"), MsgStyle::CriticalYesNo,
             QStringLiteral("Confirmation de suppression")) != MsgResult::Yes) {
    return;
  }
  if (!DocumentStore::remove(cnx, id, &error)) {
    reportDatabaseError(error);
    return;
  }
  // After a deletion the register is listed again, even if a search was shown before.
  Refresh_ListItems();
}

void Form1::List_ColumnClick(int column) {
  // One sort direction is shared by all columns: from 1, clicking column A sorts it ascending,
  // then clicking column B sorts B descending.
  ordre_tri = ordre_tri == 0 ? 1 : 0;
  List->sortItems(column, ordre_tri == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and Enter on the list are consumed and open the current row; every other event goes
    // on to the base filter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      List_DblClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

std::optional<int> Form1::takeSelectedDocument() {
  QTreeWidgetItem* row = List->currentItem();
  // The current item must also be selected, so a focus-only row opens nothing.
  if (!row || !row->isSelected()) return std::nullopt;
  // The position kept is 1-based: the third row gives 3.
  ligne_selectionnee = List->indexOfTopLevelItem(row) + 1;
  return RegisterRow::idFromKey(row->data(0, Qt::UserRole).toString());
}

void Form1::List_DblClick() {
  if (const std::optional<int> id = takeSelectedDocument()) openStoredById(*id);
}

void Form1::openDocument(int idFacture) {
  // Selects the row showing this document when the list has one; the document opens either way,
  // and without a match ligne_selectionnee keeps its old value.
  for (int i = 0; i < List->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = List->topLevelItem(i);
    if (RegisterRow::idFromKey(row->data(0, Qt::UserRole).toString()) == idFacture) {
      List->setCurrentItem(row);
      ligne_selectionnee = i + 1;
      break;
    }
  }
  openStoredById(idFacture);
}

void Form1::openStoredById(int id) {
  // A document that cannot be read, or one deleted from another workstation, opens nothing: the
  // user is told why.
  const DatabaseAction action;
  QString error;
  const std::optional<DocumentRecord> document = DocumentStore::read(cnx, id, &error);
  // An error text tells a failed read apart from a document that no longer exists.
  if (!document && !error.isEmpty()) {
    // Nothing is known to have changed, and reading the list again would meet the same refusal.
    reportUnreadable(QStringLiteral("La pièce commerciale n'a pas pu être ouverte"), error);
    return;
  }
  if (!document) {
    reportDocumentGone();
    // The list shows again what is stored: the register, or the results of the same search.
    if (shownSearch) {
      showSearch(*shownSearch);
    } else {
      Refresh_ListItems();
    }
    return;
  }
  // A kind whose editor the program does not provide opens nothing.
  if (const EditorKind* kind = EditorKinds::byType(document->type_facture)) {
    // The invoice editor keeps the stored payment mode as the register hands it over.
    if (auto* editor = Forms::byRole<DocumentEditor>(kind->typeFacture)) {
      editor->mode_paiement_piece = document->mode_paiement;
    }
    openStoredDocument(*kind, QString::number(document->id_facture));
  }
}

// Prepares the editor of the given kind for a new document: creation mode, no id, a fresh layer
// and cleared fields, then the reference picker and the deposit windows with an empty id. Without
// an editor for the kind nothing happens and the main window stays enabled.
void Form1::openNewDocument(const EditorKind& kind) {
  // The editor, the reference picker and the deposit windows each read the database: a failure
  // is told once.
  const DatabaseAction action;
  auto* found = Forms::byRole<DocumentEditor>(kind.typeFacture);
  if (!found) return;
  DocumentEditor& editor = *found;
  editor.show();
  editor.raise();
  editor.activateWindow();
  // Mode and id must be cleared before nouveau_layer and ClearFormDevis run on the editor.
  editor.mode_modification = 0;
  editor.id_piece.clear();
  editor.nouveau_layer();
  editor.ClearFormDevis();
  editor.setEnabled(true);
  referencePickerStep(kind.referencePickerWord, true);
  primeDepositWindows(kind.depositKind, kind.hasPayments, QString());
  setEnabled(false);
}

// The id is set before the editor is shown, and modification_layer runs last, after the picker and
// the deposit windows have been brought up to date for the same id.
void Form1::openStoredDocument(const EditorKind& kind, const QString& idFacture) {
  const DatabaseAction action;
  auto* found = Forms::byRole<DocumentEditor>(kind.typeFacture);
  if (!found) return;
  DocumentEditor& editor = *found;
  editor.id_piece = idFacture;
  editor.show();
  editor.raise();
  editor.activateWindow();
  // Passing false leaves the picker's enabled state as it was.
  referencePickerStep(kind.referencePickerWord, false);
  primeDepositWindows(kind.depositKind, kind.hasPayments, idFacture);
  setEnabled(false);
  editor.modification_layer();
}

void Form1::referencePickerStep(const QString& typePiece, bool enable) {
  // The picker keeps the place where it was docked; only its tree is brought up to date.
  if (selectref_affiche == 1) {
    FormSelectRef& picker = form<FormSelectRef>();
    picker.RefreshTreeRef();
    picker.show();
    picker.type_piece = typePiece;
    if (enable) picker.setEnabled(true);
  } else if (Forms::isLoaded<FormSelectRef>()) {
    form<FormSelectRef>().hide();
  }
}

// Deposits are refreshed for any kind with a non-empty type; payments only when the kind has them.
// A new document passes an empty id.
void Form1::primeDepositWindows(const QString& typePiece, bool payments, const QString& idPiece) {
  // The credit-note editor has no deposits: its kind primes nothing.
  if (typePiece.isEmpty()) return;
  FormAcompte& deposits = form<FormAcompte>();
  deposits.type_piece = typePiece;
  deposits.id_piece = idPiece;
  deposits.RefreshList();
  if (!payments) return;
  FormVersement& versements = form<FormVersement>();
  versements.type_piece = typePiece;
  versements.id_piece = idPiece;
  versements.RefreshList();
}

void Form1::btn_imprimer_Click() { PrintRun::btn_imprimer_Click(*this); }

void Form1::layoutControls() {
  if (!List) return;
  // The toolbar's band is taken off the height that the layout shares out, and positions are
  // measured from under it, so that nothing hides beneath the toolbar.
  const QRect outer = frameGeometry();
  // The central widget's top, minus the menu bar's height, is the band the toolbar takes; with the
  // central widget at 70 pixels and the menu bar at 22, 48 pixels are taken off the height.
  const int toolbarBand = centralWidget()->y() - (menuBar()->isVisible() ? menuBar()->height() : 0);
  MainLayout::Input in;
  // Frame geometry includes the window frame; sizes are turned into twips because MainLayout works
  // in twips.
  in.windowWidth = Twips::fromPixels(outer.width());
  in.windowHeight = Twips::fromPixels(outer.height() - toolbarBand);
  in.percentWidth = pourcent_largeur;
  in.percentHeight = pourcent_hauteur;
  // The column count given to the layout is never below 1.
  in.columns = std::max(nb_colonnes, 1);
  const MainLayout m = MainLayout::compute(in);

  // A rectangle with a negative width or height leaves that control where it was, which happens
  // when the window is too small for the computed layout.
  auto put = [](QWidget* w, const QRect& twips) {
    if (twips.width() >= 0 && twips.height() >= 0) w->setGeometry(Twips::toPixels(twips));
  };
  put(List, m.list);
  // Every column gets the same width, never below 0 pixels.
  for (int i = 0; i < nb_colonnes; ++i) List->setColumnWidth(i, std::max(Twips::toPixels(m.columnWidth), 0));
  put(lbl_limite, m.lbl_limite);
  put(txt_limite, m.txt_limite);
  put(btn_rafraichir, m.btn_rafraichir);
  put(btn_modifier, m.btn_modifier);
  put(btn_supprimer, m.btn_supprimer);
  put(btn_imprimer, m.btn_imprimer);
  put(Image1, m.logo);
  put(shapered, m.shapered);
  put(shapegreen, m.shapegreen);
  put(shapegrey, m.shapegrey);
  put(shapeblue, m.shapeblue);
  put(lbl_shapered, m.lbl_shapered);
  put(lbl_shapegreen, m.lbl_shapegreen);
  put(lbl_shapegrey, m.lbl_shapegrey);
  put(lbl_shapeblue, m.lbl_shapeblue);
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The controls are placed again after each resize, from the new frame size.
  layoutControls();
}

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing is accepted, then every loaded window is unloaded and the program ends.
  Form_Unload(0);
}

void Form1::Form_Unload(int /*cancel*/) {
  Forms::unloadAll();
  Desktop::current().quit();
}

void Form1::Toolbar1_ButtonClick(int index) {
  // A window met for the first time fills itself, then is refreshed: a failure is told once.
  const DatabaseAction action;
  // The case numbers are the 1-based positions in kToolbar.
  switch (index) {
    case 10:
      // The client file fills itself when first loaded and resets itself when it closes.
      form<FormClients>().show();
      setEnabled(false);
      break;
    case 11: {
      FormRef& references = form<FormRef>();
      // An empty caller marks the references window as opened from the toolbar; it is shown before
      // RefreshConfig runs.
      references.appelant = QString();
      references.show();
      references.RefreshConfig();
      setEnabled(false);
      break;
    }
    case 13: {
      // Only an existing executable file is started, directly, never through a shell.
      const QFileInfo program(calculatrice);
      if (program.isFile() && program.isExecutable()) Desktop::current().startProgram(program.absoluteFilePath(), {});
      break;
    }
    case 1:
      // Each document button opens a new document of its kind through openNewDocument.
      openNewDocument(*EditorKinds::byType(DocumentKind::kDevis));
      break;
    case 2:
      openNewDocument(*EditorKinds::byType(DocumentKind::kBonDeCommande));
      break;
    case 3:
      openNewDocument(*EditorKinds::byType(DocumentKind::kFacture));
      break;
    case 4:
      openNewDocument(*EditorKinds::byType(DocumentKind::kAvoir));
      break;
    case 6: {
      FormRecherche& search = form<FormRecherche>();
      search.show();
      search.raise();
      search.activateWindow();
      setEnabled(false);
      // The search window is shown and the main window disabled before its content is refreshed.
      search.refresh_contenu();
      break;
    }
    case 8: {
      FormStats& stats = form<FormStats>();
      // Statistics are reset before the window is shown.
      stats.Reset();
      stats.show();
      setEnabled(false);
      break;
    }
    case 15:
      Form_Unload(0);
      break;
    default:
      // Separators do nothing; the other buttons open windows of their own.
      break;
  }
}
