#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/TypedText.h"
#include "platform/ChildWindow.h"

class Catalogue;
class CatalogueTree;
class Database;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Mes références": the catalogue editor. Shows the catalogue as a tree of rubriques and
// references; adds, renames and deletes rubriques; adds, changes and deletes references;
// varies the prices of a whole rubrique.
class FormRef : public ChildWindow {
  Q_OBJECT

 public:
  FormRef();
  ~FormRef() override;

  // ---- Public variables
  // Code of the last reference node clicked: the reference that "Modifier" changes.
  QString ref_courante;
  // The last rubrique node clicked, or the rubrique of the last reference node clicked: the
  // rubrique that renaming, deleting and the price variation act on.
  QString rubrique_courante;
  // Who opened the window: empty for the main window, "SelectRef" for the reference picker.
  QString appelant;

  // ---- Public operations. Each answers false when a statement failed (already shown).
  void Form_Load();
  // Resets the window: empty boxes, "TTC" selected, the reference group disabled, the tree and
  // both lists rebuilt.
  bool RefreshConfig();
  bool RefreshTreeRef();
  // Refills the rubrique list and selects the rubrique of exactly this name, if any.
  bool RefreshCBrubrique(const QString& rubrique);
  // Refills the rate list with the four configured rates and selects this one (the first
  // configured rate when the text is empty).
  bool RefreshCBtva(const QString& taux);
  void DisableGrpReference();
  void EnableGrpReference();

  // ---- Event handlers
  void TreeRef_NodeClick(QTreeWidgetItem* node);
  void btn_ajouter_rubrique_Click();
  void btn_modifier_rubrique_Click();
  void btn_supprimer_rubrique_Click();
  void btn_ajouter_reference_Click();
  void btn_modifier_reference_Click();
  void btn_supprimer_reference_Click();
  void btn_ok_variation_Click();
  void btn_fermer_Click();

  // ---- Controls
  QLabel* Label1 = nullptr;
  QTreeWidget* TreeRef = nullptr;
  QGroupBox* grp_reference = nullptr;
  QLabel* lbl_reference = nullptr;
  QLineEdit* txt_reference = nullptr;
  QLabel* lbl_designation = nullptr;
  QLineEdit* txt_designation = nullptr;
  QLabel* lbl_puht = nullptr;
  QLineEdit* txt_puht = nullptr;
  QRadioButton* ht = nullptr;
  QRadioButton* ttc = nullptr;
  QLabel* lbl_rubrique = nullptr;
  QComboBox* cb_rubrique = nullptr;
  QLabel* lbl_tva = nullptr;
  QComboBox* cb_tva = nullptr;
  QLabel* lbl_pc = nullptr;
  QPushButton* btn_ajouter_reference = nullptr;
  QPushButton* btn_modifier_reference = nullptr;
  QPushButton* btn_supprimer_reference = nullptr;
  QGroupBox* grp_rubrique = nullptr;
  QLabel* lbl_ajouter_rubrique = nullptr;
  QLineEdit* txt_ajouter_rubrique = nullptr;
  QPushButton* btn_ajouter_rubrique = nullptr;
  QLabel* lbl_modifier_rubrique = nullptr;
  QLineEdit* txt_modifier_rubrique = nullptr;
  QPushButton* btn_modifier_rubrique = nullptr;
  QPushButton* btn_supprimer_rubrique = nullptr;
  QLabel* Label2 = nullptr;
  QRadioButton* augmentation = nullptr;
  QRadioButton* diminution = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* variation_pc = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* btn_ok_variation = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  void closeRequested() override { btn_fermer_Click(); }

 private:
  // True when no rubrique carries the name; otherwise the refusal has been shown (or the lookup
  // failed and said so).
  bool rubriqueNameFree(Catalogue& catalogue, const QString& name);
  // The fields of a reference as typed: rubrique, code, price, designation, rate.
  struct Fields {
    QString rubrique;
    QString code;
    QString price;
    QString designation;
    QString rate;
  };
  Fields fields() const;
  // The texts of a reference that are stored as they stand, each with its field's name.
  std::vector<TypedText::Field> typedTexts(const Fields& f) const;
  // The text stored for a typed price: converted from "TTC" at the rate when "TTC" is
  // selected, then "###0.000". Nothing, after a message, when the rate cannot convert it.
  std::optional<QString> priceToStore(double price, const QString& rate) const;
  QList<QWidget*> referenceGroup() const;

  Database& db_;
  std::unique_ptr<CatalogueTree> tree_;
};
