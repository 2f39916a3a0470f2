#pragma once

#include "core/DocumentKind.h"
#include "windows/documents/DocumentEditor.h"

// The credit-note editor: "NOUVEL AVOIR" / "MODIFIER UN AVOIR". A credit note has no carriage,
// deposits, payments or category; it is linked to one invoice of its client (or to none) and can
// take that invoice's lines. Its unit prices carry two decimals and it shows its total in the
// second currency.
class FormAvoir : public DocumentEditor {
  Q_OBJECT

 public:
  FormAvoir();

  // ---- Public interface, in its declared order
  // clang-format off
  using DocumentEditor::mode_modification;
  using DocumentEditor::id_piece;
  using DocumentEditor::id_client_piece;
  using DocumentEditor::RefreshTVA;
  using DocumentEditor::nouveau_layer;
  // Loads the stored credit note; its stored link is kept whatever the client's invoices are.
  void modification_layer() override;
  // The line entry's add routine, which the invoice-line picker calls once per line.
  using DocumentEditor::btn_ajouter_Click;
  using DocumentEditor::Recalcul;
  using DocumentEditor::ClearFormDevis;
  using DocumentEditor::RefreshClient;
  // The next credit-note number, as the save will allocate it (0 when there is none).
  int nouveau_numero_avoir() const { return nextNumber(DocumentKind::kAvoir); }
  // Rebuilds the linked-invoice list for the client shown: the choice made is kept while it is
  // one of the client's invoices; a stored credit note gets its stored link selected again, with
  // an entry of its own when the client's invoices do not hold it.
  void RefreshFactureLiee();
  // clang-format on

  // A credit note counts in no purchase total.
  double calcul_total(const QString& contenu, double port, double acompte) override;

  QLabel* Label7 = nullptr;
  QComboBox* FactureLiee = nullptr;
  QPushButton* btn_recup_contenu_facture = nullptr;

 protected:
  void clientChanged() override;
  // The linked-invoice list is read again only for a client other than the one it lists: the same
  // client keeps the invoice chosen for it.
  void clientShownAgain() override;
  void completeDraft(DocumentStore::Draft& draft) const override;
  void readStoredRow(const DocumentRecord& row) override;

 private:
  void btn_recup_contenu_facture_Click();
  // The key of the stored link's entry: "#VIDE" for no link, else "#" and the stored text.
  QString storedLinkKey() const;
  // The text of an entry for a stored link that the client's invoices do not hold.
  QString unlistedLinkText(int idClient) const;

  // The stored credit note's `transforme` as read, written back unless the user chose another
  // entry; nothing for a new credit note.
  std::optional<QString> storedLink_;
  // The key of the client whose invoices the list holds.
  QString listedClient_;
};
