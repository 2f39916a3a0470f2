#pragma once

#include "core/DocumentKind.h"
#include "windows/documents/DocumentEditor.h"

// The purchase-order editor: "NOUVEAU BON DE COMMANDE" / "MODIFIER UN BON DE COMMANDE", with the
// order's category and deposits.
class FormBonDeCommande : public DocumentEditor {
  Q_OBJECT

 public:
  FormBonDeCommande();

  // ---- Public interface, in its declared order
  // clang-format off
  using DocumentEditor::mode_modification;
  using DocumentEditor::id_piece;
  using DocumentEditor::id_client_piece;
  using DocumentEditor::id_categorie_piece;
  using DocumentEditor::RefreshTVA;
  using DocumentEditor::RefreshTotalClient;
  // The order's own rounding of a stored document's total.
  double calcul_total(const QString& contenu, double port, double acompte) override;
  using DocumentEditor::nouveau_layer;
  using DocumentEditor::modification_layer;
  using DocumentEditor::Recalcul;
  using DocumentEditor::ClearFormDevis;
  using DocumentEditor::RefreshCategorie;
  using DocumentEditor::RefreshClient;
  // The next number of a kind, as a save or a transformation will allocate it (0 when there is
  // none); the save and the transformations allocate it themselves, under the numbering lock.
  int nouveau_numero_bdc() const { return nextNumber(DocumentKind::kBonDeCommande); }
  int nouveau_numero_facture() const { return nextNumber(DocumentKind::kFacture); }
  // clang-format on

  QComboBox* categorie = nullptr;
  QPushButton* btn_categorie = nullptr;
  QLineEdit* acompte = nullptr;
  QPushButton* btn_acompte = nullptr;
  QPushButton* btn_transformer_facture = nullptr;

  void Form_Load();

 protected:
  void completeDraft(DocumentStore::Draft& draft) const override;

 private:
  void btn_acompte_Click();
  void btn_transformer_facture_Click();
};
