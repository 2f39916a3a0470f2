#pragma once

#include <vector>

#include "core/Database.h"
#include "core/DocumentSearch.h"
#include "platform/CommonDialog.h"
#include "platform/MainWindow.h"

struct DocumentRecord;
namespace DocumentStore {
struct Listed;
}
struct EditorKind;
struct RegisterRow;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

// The main window: start-up, the one database connection, the configuration cache (the
// Configuration it is), the document register with its toolbar and menus, layout and shutdown.
class Form1 : public MainWindow {
  Q_OBJECT

 public:
  Form1();

  // ---- Shared state of the program
  int nb_colonnes = 0;
  int pourcent_largeur = 0;
  int pourcent_hauteur = 0;
  int ordre_tri = 0;
  double total_ht = 0;
  double total_ttc = 0;
  double total_tva = 0;
  double total_remise = 0;
  double total_versements = 0;
  double reste_a_payer = 0;
  QString nom_client;
  int ligne_selectionnee = 0;
  QString cnx_base;
  QString cnx_serveur;
  QString cnx_port;
  QString cnx_utilisateur;
  QString cnx_mot_de_passe;
  QString est_imprime_courant;

  // ---- Public methods
  int DoConnection_Mysql();
  void Refresh_ListItems() override;
  void refreshAfter(const QString& done) override;
  void showSearch(const DocumentSearch::Criteria& criteria) override;
  QString extract_categorie(int id_categorie);
  void extract_nom(const QString& client);
  void calcul_versement(const QString& id_facture);
  void calcul_total(const QString& contenu, double port, double acompte);
  void List_DblClick();
  // Opens a stored document in its editor by its id, its register row selected when listed
  // (a transformation opens the document it has just made).
  void openDocument(int idFacture) override;

  void Form_Load();
  // Shows the window as the program opens it: over the screen's whole available area, maximized,
  // laid out for that size.
  void showOnScreen() override;
  // Unloads every window, which ends the program. The cancel flag is never set.
  void Form_Unload(int cancel);
  void Toolbar1_ButtonClick(int index);
  void btn_imprimer_Click();
  void btn_supprimer_Click();
  // The selected row changed (mouse or keyboard): the delete button follows the delete rule.
  void List_ItemClick();
  void List_ColumnClick(int column);
  // The id of the selected row's document; 0 when no row is selected.
  int selectedId() const;
  std::optional<int> takeSelectedDocument() override;

  // ---- Controls
  QToolBar* Toolbar1 = nullptr;
  QTreeWidget* List = nullptr;
  QLabel* lbl_limite = nullptr;
  QLineEdit* txt_limite = nullptr;
  QPushButton* btn_rafraichir = nullptr;
  QPushButton* btn_modifier = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QPushButton* btn_imprimer = nullptr;
  QLabel* Image1 = nullptr;
  QFrame* shapered = nullptr;
  QFrame* shapegreen = nullptr;
  QFrame* shapegrey = nullptr;
  QFrame* shapeblue = nullptr;
  QLabel* lbl_shapered = nullptr;
  QLabel* lbl_shapegreen = nullptr;
  QLabel* lbl_shapegrey = nullptr;
  QLabel* lbl_shapeblue = nullptr;
  QLabel* StatusBar1 = nullptr;
  // The backup's and the restore's file dialog, proposing the file chosen last by either.
  CommonDialog dlgopen{QStringLiteral("Fichiers BKX (*.bkx);;Tous (*.*)")};

  QAction* menuSauvegarde = nullptr;
  QAction* menuRestauration = nullptr;
  QAction* menuImprimer = nullptr;
  QAction* menuQuitter = nullptr;
  QAction* menuLogo = nullptr;
  QAction* menuDiversLibelles = nullptr;
  QAction* menuDevises = nullptr;
  QAction* menuTVA = nullptr;
  QAction* menuModePaiement = nullptr;
  QAction* menuCategorie = nullptr;
  QAction* menuConfigFormule = nullptr;
  QAction* menuCalculatrice = nullptr;
  QAction* menuConnexion = nullptr;
  QAction* menuSoldeCaisse = nullptr;
  QAction* menuExtraction = nullptr;
  QAction* menuPublipostage = nullptr;
  QAction* menuSortiesEspeces = nullptr;
  QAction* menuDocumentation = nullptr;
  QAction* menuVersion = nullptr;
  QAction* menuVisiter = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createControls();
  void createToolbar();
  void createMenus();
  void createColumns();
  void layoutControls();
  void checkScreen();
  void loadConfiguration();
  // The list holds these documents, in their order, in place of its rows.
  void showListed(const std::vector<DocumentStore::Listed>& documents);
  // Leaves a listed row's results in the shared variables (`total_ht`, `nom_client`, ...), as
  // the register's computations do for each row: the last row listed is the one they hold.
  void keepFigures(const DocumentRecord& document, const RegisterRow& row);

  // Opens a window from the main window: disabled while it is open, the window refreshed and
  // shown modeless.
  template <class W>
  void openFromMenu(void (W::*refresh)());

  // ---- Opening document editors: a new document (toolbar) or a stored one (register). The
  // kind's row names the words its side windows are primed with.
  void openNewDocument(const EditorKind& kind);
  void openStoredDocument(const EditorKind& kind, const QString& idFacture);
  // The reference picker beside the editor, shown while selectref_affiche is 1.
  void referencePickerStep(const QString& typePiece, bool enable);
  void openStoredById(int idFacture);
  // The deposit window (and for an invoice the payment window) primed with the document.
  void primeDepositWindows(const QString& typePiece, bool payments, const QString& idPiece);

  // The criteria of the search whose results the list shows; nothing while it shows the register.
  std::optional<DocumentSearch::Criteria> shownSearch;
};
