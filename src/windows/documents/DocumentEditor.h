#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/LineEntry.h"
#include "core/TypedText.h"
#include "platform/ErrorPolicy.h"
#include "platform/ChildWindow.h"
#include "windows/catalogue/ReferenceTarget.h"
#include "windows/clients/ClientTarget.h"

struct Configuration;
struct EditorKind;
struct DocumentRecord;
class FormClients;
class QComboBox;
namespace DocumentStore {
struct Draft;
}
class QFocusEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The window that every document editor is made of: the document header (logo, company lines,
// title, date, client), the line-entry strip with its seven-column line grid, the totals box,
// the comments and the action buttons. A kind of document gives its texts, the decimals of its
// unit prices, whether a failing step stops the clear or is skipped, and its own controls
// (transformations, category, deposit).
class DocumentEditor : public ChildWindow, public ReferenceTarget, public ClientTarget {
  Q_OBJECT

 public:
  // ---- Priming variables: 0 for a new document, 1 for a stored one; the stored document's
  // id and its client's id, as texts.
  int mode_modification = 0;
  QString id_piece;
  QString id_client_piece;
  // The stored document's payment mode, as the register hands it over (the invoice editor's).
  QString mode_paiement_piece;

  void Form_Load();

  // Refills the rate list from the configuration row and selects the last rate whose text equals
  // `taux` (the first configured rate when `taux` is empty); none when no rate equals it.
  void RefreshTVA(const QString& taux);
  // Shows the chosen client's purchase total: every invoice of the client by this editor's
  // calcul_total, and, where the kind says so, the document on screen while it is new.
  void RefreshTotalClient();
  // A stored document's total by this editor's own rounding (the deposit is not used).
  virtual double calcul_total(const QString& contenu, double port, double acompte) = 0;
  // Prepares the window for a new document; the lines and lists are left to ClearFormDevis.
  virtual void nouveau_layer();
  // Loads the stored document `id_piece`; a transformed document is shown read-only.
  virtual void modification_layer();
  // Recomputes the totals box from the grid, the carriage and the deposit.
  void Recalcul();
  // Empties the window and shows the configuration's texts, rates, logo and today's date.
  void ClearFormDevis();
  // Rebuilds the client list while the document is entered; the client chosen stays chosen.
  void RefreshClient() override;

  // Adds the strip's line with this rate, which the rate list need not hold (a line copied from
  // a stored document keeps its rate).
  void addLineWithRate(const QString& rate) { addEnteredLine(rate); }

  // The `contenu` text of the grid's rows, in grid order.
  QString gridContenu() const;
  // The same, with the place of each typed text in it, for the check before it is stored.
  TypedText::Composed composeGridContenu() const;
  // The key of the selected client: "#RIEN" while none is chosen, else "#" and its id.
  QString clientKey() const override;
  QComboBox* clientList() override { return client; }
  void clientChosenAgain() override { clientChanged(); }
  // The reference picker's hand-off: the price excluding VAT, the quantity typed next.
  void takeReference(const QString& code, const QString& designation, const QString& priceExcludingVat,
                     const QString& rate) override;

  // ---- Controls
  QLabel* img_logo = nullptr;
  QLabel* lbl_entete1 = nullptr;
  QLabel* lbl_entete2 = nullptr;
  QLabel* lbl_entete3 = nullptr;
  QLabel* lbl_entete4 = nullptr;
  QLabel* lbl_entete5 = nullptr;
  QLabel* lbl_titre = nullptr;
  QLabel* lbl_titre_date = nullptr;
  QLabel* lbl_date = nullptr;
  QLabel* lbl_encart = nullptr;
  QLabel* lbl_transforme = nullptr;
  QLabel* lbl_client = nullptr;

  QComboBox* client = nullptr;
  QPushButton* btn_selection_client = nullptr;
  QGroupBox* Frame_nouveauclient = nullptr;
  QPushButton* btn_nouveauclient = nullptr;
  QLabel* lbl_total_achat = nullptr;

  QLineEdit* reference = nullptr;
  QLineEdit* designation = nullptr;
  QLineEdit* qte = nullptr;
  QLineEdit* puht = nullptr;
  QLineEdit* r = nullptr;
  QComboBox* tva = nullptr;
  QRadioButton* ht = nullptr;
  QRadioButton* ttc = nullptr;
  QPushButton* btn_ajouter = nullptr;

  QTreeWidget* ListDevis = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QPushButton* btn_references = nullptr;

  QLabel* bases_ht = nullptr;
  QLabel* total_remise = nullptr;
  QLabel* mt_tva = nullptr;
  QLabel* lbl_port = nullptr;
  QLineEdit* port = nullptr;
  QLabel* totaux = nullptr;
  QLabel* lbl_total = nullptr;
  QLabel* total_ttc_devis = nullptr;
  QLabel* total_fr = nullptr;
  QLabel* lbl_autre_devise = nullptr;
  QLabel* lbl_devise = nullptr;
  QLabel* lbl_devise_details = nullptr;

  QPlainTextEdit* commentaires = nullptr;

  QPushButton* btn_enregistrer = nullptr;
  QPushButton* btn_annuler = nullptr;

 protected:
  // What a kind of document changes in the shared window.
  struct Design {
    QString newTitle;    // title label of a new document
    QString newCaption;  // window caption of a new document
    QString editTitle;   // ... of a stored document
    QString editCaption;
    QString transformedNotice;  // shown on a transformed document
    QString saveCaption;        // the save button's designed caption
    QString totalCaption;       // caption of the last total
    QString Configuration::*encart;  // the configuration's notice for this kind
    int unitPriceDecimals = 3;
    // Stop: a refused list statement ends the clear (reported); CarryOn: it is skipped silently.
    OnError clearPolicy = OnError::Stop;
    // The unsaved document's own on-screen total counts in the client's purchase total.
    bool purchaseTotalCountsScreen = false;
    // A stored invoice whose deposit is not a number counts for nothing in the purchase total (the
    // invoice editor computes it from the lines and the carriage alone).
    bool purchaseTotalNeedsDeposit = true;
    // The clear sets the notice, and puts the default logo into the cache when it is empty.
    bool clearSetsNotice = false;
    bool clearDefaultsLogo = false;
    // Saving, cancelling and the client file.
    const EditorKind* kind = nullptr;  // its row of the editor kinds
    QString cancelQuestion;       // asked before abandoning a new document
    QString noClientMessage;      // the save's checks, in their order
    QString emptyMessage;
    QString negativeMessage;
    // Asked before the document is written; empty: the save asks nothing.
    QString saveQuestion;
    // The deposit box takes typed amounts as well as the deposit window's total.
    bool depositTyped = false;
    // A credit note: no carriage, discount total, purchase total or new-client button, and its
    // comments justify the credit.
    bool creditNote = false;
    // How the stored comments' line-break marker "#;R;#" is found.
    Qt::CaseSensitivity commentMarkerCase = Qt::CaseSensitive;
  };

  explicit DocumentEditor(Design design);

  // The kind's own controls, handed to the shared routines.
  QPushButton* transformToInvoice_ = nullptr;
  QPushButton* transformToOrder_ = nullptr;
  QLineEdit* depositBox_ = nullptr;
  QComboBox* categoryList_ = nullptr;
  QString noCategoryMessage_;  // the save's check of an empty category
  // The payments received, subtracted from the amount left to pay.
  QLabel* paymentsLabel_ = nullptr;

  // Adds the kind's deposit box and category list to the window (their positions and captions).
  QLineEdit* addDepositBox(QPushButton** button);
  // Adds the kind's category list; the save refuses an empty category with `noCategoryMessage`.
  QComboBox* addCategoryList(const QString& caption, QPushButton** button, const QString& noCategoryMessage);
  // The stored document's category id, and the rebuild of the category list (back from the
  // category editor) that keeps the category chosen; the kinds with a category publish both.
  int id_categorie_piece = 0;
  void RefreshCategorie();
  // Adds the payments row ("VERSEMENTS RECUS") above the amount left to pay, which takes the
  // place of the second-currency figure.
  QLabel* addPaymentsRow(QPushButton** button);
  // Escape in this control asks the cancel question.
  void cancelOnEscape(QWidget* control);
  // Called last by each kind's constructor: the tab order and the keyboard handling.
  void finishControls();

  // Rebuilds the lists that come from the database; false when one could not be read. A list
  // that cannot be read is said (once in an action) and shows none of its entries; under Stop
  // the lists after it are not read.
  virtual bool refillLists(OnError policy);
  // With whileEntered (a refresh while the document is entered) the client or category chosen
  // stays chosen, and a list that cannot be read keeps its entries and its choice; else (an
  // opening) the stored document's is selected.
  bool refillClients(bool whileEntered);
  bool refillCategories(bool whileEntered);
  // The add routine of the line-entry strip ("&Ajouter", Enter in its fields).
  void btn_ajouter_Click();
  // What follows a change of client, by the user or by a window that selects one: the
  // purchase total.
  virtual void clientChanged() { RefreshTotalClient(); }
  // What follows the client list showing the client it showed before: read again with the same
  // client chosen, or left by the focus. The purchase total is read again; nothing that the user
  // chose for this client is changed.
  virtual void clientShownAgain() { RefreshTotalClient(); }

  // Reads what a kind keeps of its stored row beyond the shared columns.
  virtual void readStoredRow(const DocumentRecord& row);

  // An amount box whose text is checked at every change; `dotIsComma`: a typed "." counts as ",".
  void watchAmountBox(QLineEdit* box, bool dotIsComma);
  // Replaces by "0" an amount box left holding a text met on the way to a number ("-", ",").
  void settleAmountBoxes();

  // The cancel question: "A&nnuler", Escape in most controls and the window system's close.
  void btn_annuler_Click();
  // The kind's own check after the shared ones; false when it refused the save (and said so).
  virtual bool checkBeforeSave() { return true; }
  // The kind's own columns and rows of the document being saved.
  virtual void completeDraft(DocumentStore::Draft& /*draft*/) const {}
  // Asks the transformation's question and makes the new document of kind `target` from the
  // stored one; the new document then opens in its own editor.
  void transformInto(const QString& target, const QString& question, const QString& warning);
  // Hands the user to a side window (a picker, the deposits): this editor and the reference
  // picker disabled, the window shown in front; and back again, this editor in front.
  void openSideWindow(QWidget& window);
  void backFromSideWindow();
  // Gives the main window back after a save, a cancel or a transformation.
  void leaveEditor();
  // The next number of a kind; 0 when the kind has none left.
  static int nextNumber(const QString& typeFacture);

  void closeRequested() override { btn_annuler_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AmountBox {
    QLineEdit* box;
    bool dotIsComma;
  };

  void createControls();
  void createColumns();
  // The texts and buttons shared by both layers: a new document's, or a stored one's.
  void showLayer(bool stored);
  // Adds the strip's line; a line that keeps its own rate (one copied from an invoice) passes its
  // rate text, which the rate list need not hold.
  void addEnteredLine(const std::optional<QString>& storedRate);
  // A grid row of these seven cells, not yet in the grid.
  static QTreeWidgetItem* newRow(const LineEntry::Cells& cells);
  // Puts a stored document's lines into the grid, in their stored order, and computes the totals;
  // returns the lines kept as they were stored, which the strip refuses.
  std::vector<LineEntry::KeptLine> enterStoredLines(const std::vector<DocumentText::Line>& lines);
  void btn_supprimer_Click();
  void btn_selection_client_Click();
  void btn_nouveauclient_Click();
  void btn_references_Click();
  // Checks the client snapshot that the save will compose from the client file; a refusal is
  // shown, with the offer to open that file on the client.
  bool clientSnapshotAccepted(int idClient);
  // Shows the client file for this editor, emptied and listed again, the editor waiting for it.
  FormClients& showClientFile();
  void btn_enregistrer_Click();
  // The deposit window's rows and the deposit total, as the save stores them.
  void takeDeposits(DocumentStore::Draft& draft) const;
  void amountBoxChanged(const AmountBox& watched);
  void showLogo();
  static bool leavesTheField(const QFocusEvent* event);

  Design design_;
  // A stored document's carriage and deposit as stored, written back while their boxes hold the
  // same numbers.
  std::optional<QString> storedPort_;
  std::optional<QString> storedDeposit_;
  // While a stored document's amounts are shown, their boxes' check reads them as the register
  // does: a "." is no decimal comma.
  bool showingStoredAmounts_ = false;
  // A stored document's comments as stored and as the comment box showed them: written back as
  // stored while the box holds the same text.
  struct StoredComments {
    QString stored;
    QString shown;
  };
  std::optional<StoredComments> storedComments_;
  QLabel* secondCurrencyCaption_ = nullptr;
  QLabel* purchaseTotalCaption_ = nullptr;
  QLabel* purchaseTotalUnit_ = nullptr;
  QLabel* commentsCaption_ = nullptr;
  QLabel* discountCaption_ = nullptr;
  QLabel* basesCaption_ = nullptr;
  std::vector<QWidget*> cancelKeys_;
  std::vector<AmountBox> amountBoxes_;
};
