#pragma once

#include <QMainWindow>

#include "common/Database.h"
#include "platform/CommonDialog.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

// The main window: start-up, the one database connection, the configuration cache, the
// document register with its toolbar and menus, layout and shutdown.
class Form1 : public QMainWindow {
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
  double TauxTVA1 = 0;
  double TauxTVA2 = 0;
  double TauxTVA3 = 0;
  double TauxTVA4 = 0;
  int selectref_affiche = 0;
  QString devise;
  QString devise_details;
  double taux_conversion = 0;
  QString autre_devise;
  QString texte_baspage;
  QString ligne1_entete;
  QString ligne2_entete;
  QString ligne3_entete;
  QString ligne4_entete;
  QString ligne5_entete;
  QString encart_devis;
  QString encart_bdc;
  QString encart_facture;
  QString encart_avoir;
  QString politesse;
  QString solde_caisse_depart;
  QString solde_caisse_mois;
  QString solde_caisse_annee;
  QString logo;
  QString calculatrice;
  QString libelle_client;
  QString libelle_port;
  QString est_imprime_courant;
  Database& cnx;

  // ---- Public methods
  int DoConnection_Mysql();
  void Refresh_ListItems();
  QString extract_categorie(int id_categorie);
  void extract_nom(const QString& client);
  void calcul_versement(const QString& id_facture);
  void calcul_total(const QString& contenu, double port, double acompte);
  void List_DblClick();
  // Opens a stored document in its editor by its id, its register row selected when listed
  // (a transformation opens the document it has just made).
  void openDocument(int idFacture);

  void Form_Load();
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

  // Copies the columns of a `configuration` row into the cache, all but those named in
  // `skipped`. A NULL column or a rate that is not a number leaves its variable unchanged.
  void readConfiguration(const Query& row, const QStringList& skipped = {});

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

  // Opens a window from the main window: disabled while it is open, the window refreshed and
  // shown modeless.
  template <class W>
  void openFromMenu(void (W::*refresh)());

  // ---- Opening document editors: a new document (toolbar) or a stored one (register). Each
  // kind's editor names the words it primes its side windows with.
  template <class Editor>
  void openNewDocument();
  template <class Editor>
  void openStoredDocument(const QString& idFacture);
  // The reference picker beside the editor, shown while selectref_affiche is 1.
  void referencePickerStep(const QString& typePiece, bool enable);
  void openStoredById(int idFacture);
  // The deposit window (and for an invoice the payment window) primed with the document.
  void primeDepositWindows(const QString& typePiece, bool payments, const QString& idPiece);
};
