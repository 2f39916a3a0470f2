#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/PaymentRows.h"
#include "platform/ChildWindow.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What tells the deposit window and the payment window apart.
struct PaymentWindowKind {
  const char* caption;
  PaymentTable table;
  int columnWidths[4];  // twips; 0 where the window has no such column
  const char* storedTitle;
  const char* newTitle;
  const char* amountCaption;
  const char* totalCaption;
  const char* noModeMessage;
  const char* noDateMessage;
  const char* appelant;  // what "+ / -" tells the payment-mode editor
  bool invoicesOnly;     // payments exist only on invoices
  const char* unreadable;  // names the stored rows when they cannot be read
};

// A window that keeps the deposits or the payments of the document being edited. The rows live
// in its list until the editor saves them; closing hands their total back to the editor.
class PaymentWindow : public ChildWindow {
  Q_OBJECT

 public:
  // How the window returns to a document editor, given by the editor that uses it.
  struct EditorReturn {
    // Puts the total, "###0.00", where the editor shows it.
    std::function<void(const QString& total)> writeTotal;
    // Called once this window is hidden: enables the editor and the reference picker again and
    // shows the editor (the invoice editor also recalculates its totals).
    std::function<void()> backToEditor;
  };

  // Priming, by whoever opens a document editor: the document's kind ("Devis",
  // "Bon de commande" or "Facture") and its id as text, empty for a new document.
  QString type_piece;
  QString id_piece;

  void Form_Load();
  // Empties the list and the entry fields and refills the payment modes.
  void ClearList();
  // Refills the payment-mode combo from the table; no mode is chosen afterwards.
  void RefreshPaiement();
  // Fills the window for the primed document: its stored rows, or none for a new one.
  void RefreshList();
  // False when the last fill could not read every stored row: the list must then not be written
  // back over the stored rows.
  bool readWhole() const { return readWhole_; }

  void btn_ajouter_Click();
  void btn_supprimer_Click();
  void btn_ajouter_modepaiement_Click();
  void btn_fermer_Click();

  // Registers the editor that a close returns to, for the kind of document it edits
  // ("Facture" or "Bon de commande").
  void setEditor(const QString& kind, EditorReturn editorReturn);

  // The amounts of the rows, first to last.
  QStringList amounts() const;

  // A row of the list as a save writes it: a stored row that the user kept, with its texts as
  // they were read, or a row the user added here, from its cells.
  struct ListedRow {
    PaymentRow row;
    bool asRead = false;
  };
  std::vector<ListedRow> rows() const;
  // True once the user has added or removed a row since the window was last filled.
  bool changedByUser() const { return changedByUser_; }

  QLabel* lbl_titre = nullptr;
  QTreeWidget* List = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QLabel* lbl_total = nullptr;
  QLabel* lbl_devise = nullptr;
  QGroupBox* Frame1 = nullptr;
  QDateEdit* DTPicker = nullptr;
  QComboBox* mode_paiement = nullptr;
  QPushButton* btn_ajouter_modepaiement = nullptr;
  QLineEdit* txt_montant_ttc = nullptr;
  QLabel* lbl_devise2 = nullptr;
  QPushButton* btn_ajouter = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  explicit PaymentWindow(const PaymentWindowKind& kind);

  void closeRequested() override { btn_fermer_Click(); }

 private:
  // Appends a row at the end of the list; a deposit added here has an empty provenance.
  QTreeWidgetItem* appendRow(const QString& date, const QString& mode, const QString& amount, const QString& provenance);
  void showTotal();

  const PaymentWindowKind& kind_;
  bool readWhole_ = true;
  bool changedByUser_ = false;
  // The stored rows as read, each listed row that shows one holding its index.
  std::vector<PaymentRow> storedRows_;
  std::map<QString, EditorReturn> editors_;
};
