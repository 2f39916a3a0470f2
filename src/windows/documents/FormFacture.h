#pragma once

#include "core/DocumentKind.h"
#include "windows/documents/DocumentEditor.h"

// The invoice editor: "NOUVELLE FACTURE" / "MODIFIER UNE FACTURE", with the invoice's category,
// its deposits (typed, or totalled by the deposit window) and the payments received.
class FormFacture : public DocumentEditor {
  Q_OBJECT

 public:
  FormFacture();

  // ---- Public interface, in its declared order
  // clang-format off
  using DocumentEditor::mode_modification;
  using DocumentEditor::id_piece;
  using DocumentEditor::id_client_piece;
  // The stored invoice's payment mode, as the register hands it over; not used by the editor.
  using DocumentEditor::mode_paiement_piece;
  using DocumentEditor::id_categorie_piece;
  using DocumentEditor::RefreshTVA;
  using DocumentEditor::RefreshTotalClient;
  // The per-unit-rounded total of a stored invoice, as the client's purchase total counts it.
  double calcul_total(const QString& contenu, double port, double acompte) override;
  void nouveau_layer() override;
  using DocumentEditor::modification_layer;
  using DocumentEditor::Recalcul;
  using DocumentEditor::ClearFormDevis;
  using DocumentEditor::RefreshClient;
  using DocumentEditor::RefreshCategorie;
  // The next invoice number, as the save will allocate it (0 when there is none); the save
  // allocates it itself, under the numbering lock.
  int nouveau_numero_facture() const { return nextNumber(DocumentKind::kFacture); }
  // clang-format on

  QComboBox* categorie = nullptr;
  QPushButton* btn_categorie = nullptr;
  QLineEdit* acompte = nullptr;
  QPushButton* btn_acompte = nullptr;
  QLabel* lbl_versement = nullptr;
  QPushButton* btn_versement = nullptr;

  void Form_Load();

 protected:
  void completeDraft(DocumentStore::Draft& draft) const override;
  void readStoredRow(const DocumentRecord& row) override;

 private:
  void btn_categorie_Click();
  void btn_acompte_Click();
  void btn_versement_Click();
};
