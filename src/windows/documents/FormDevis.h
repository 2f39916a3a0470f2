#pragma once

#include "core/DocumentKind.h"
#include "windows/documents/DocumentEditor.h"

// The quote editor: "NOUVEAU DEVIS" / "MODIFIER UN DEVIS".
class FormDevis : public DocumentEditor {
  Q_OBJECT

 public:
  FormDevis();

  // ---- Public interface, in its declared order
  // clang-format off
  using DocumentEditor::mode_modification;
  using DocumentEditor::id_piece;
  using DocumentEditor::id_client_piece;
  using DocumentEditor::RefreshTVA;
  using DocumentEditor::RefreshTotalClient;
  // The per-unit-rounded total of a stored document, shared with the invoice editor.
  double calcul_total(const QString& contenu, double port, double acompte) override;
  using DocumentEditor::nouveau_layer;
  using DocumentEditor::modification_layer;
  using DocumentEditor::Recalcul;
  using DocumentEditor::ClearFormDevis;
  using DocumentEditor::RefreshClient;
  // The next number of a kind, as a save or a transformation will allocate it (0 when there is
  // none); the save and the transformations allocate it themselves, under the numbering lock.
  int nouveau_numero_devis() const { return nextNumber(DocumentKind::kDevis); }
  int nouveau_numero_bdc() const { return nextNumber(DocumentKind::kBonDeCommande); }
  int nouveau_numero_facture() const { return nextNumber(DocumentKind::kFacture); }
  // clang-format on

  QPushButton* btn_transformer_bondecommande = nullptr;
  QPushButton* btn_transformer_facture = nullptr;

 private:
  void btn_transformer_bondecommande_Click();
  void btn_transformer_facture_Click();
};
