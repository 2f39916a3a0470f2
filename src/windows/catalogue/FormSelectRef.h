#pragma once

#include <QString>
#include <memory>

#include "platform/ChildWindow.h"

class CatalogueTree;
class ReferenceTarget;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// "Séléction des références": the reference picker that stands beside the document editors. It
// shows the catalogue tree and the detail of the reference last clicked, copies that reference
// into the line-entry strip of the editor it serves, and opens the catalogue editor.
class FormSelectRef : public ChildWindow {
  Q_OBJECT

 public:
  FormSelectRef();
  ~FormSelectRef() override;

  // ---- Public variable: the editor served ("devis", "bon de commande", "facture", "avoir").
  QString type_piece;

  // ---- Public operations
  // The load step, run again by the editors' references button: docks the window beside the
  // quote editor's window, empties the detail and rebuilds the tree.
  void Form_Load();
  // Rebuilds the tree and shows "Prêt"; the detail is left as it is.
  void RefreshTreeRef();
  // Empties the detail.
  void clear_baspage();

  // ---- Event handlers
  void TreeRef_NodeClick(QTreeWidgetItem* node);
  // Copies the detail into the served editor's line-entry strip (also Enter in the tree).
  void btn_ajouter_Click();
  // Opens the catalogue editor, which brings the picker back up to date when it closes.
  void btn_ouvrir_Click();

  // ---- Controls
  QTreeWidget* TreeRef = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* lbl_ref_piece = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* lbl_designation = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* lbl_prix_ht = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* lbl_prix_ttc = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* lbl_tva = nullptr;
  QPushButton* btn_ajouter = nullptr;
  QPushButton* btn_ouvrir = nullptr;
  QStatusBar* StatusBar = nullptr;
  // The status bar's first panel: a picture and a text.
  QLabel* StatusPicture = nullptr;
  QLabel* StatusText = nullptr;

 protected:
  // The picker has no close button of its own: the editors show and hide it.
  void closeRequested() override {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void affiche_statut(const QString& text);
  // The editor that `type_piece` names, by the editor kinds; nullptr while that editor does not
  // exist.
  ReferenceTarget* servedEditor() const;

  std::unique_ptr<CatalogueTree> tree_;
};
