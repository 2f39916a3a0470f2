/*
 * Implements the catalogue editor: the catalogue tree on the left, a reference group and a
 * rubrique group on the right. Clicking a node fills the fields and sets rubrique_courante or
 * ref_courante, which the buttons then act on. Each change goes through a fresh Catalogue object,
 * reports any refusal with showRefusal, rebuilds the tree and resets the window through
 * RefreshConfig. A price typed as TTC is converted to excluding VAT before it is stored. Closing
 * refreshes a loaded reference picker and gives control back to whichever window appelant names.
 */
#include "windows/catalogue/FormRef.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QValidator>

#include "core/Catalogue.h"
#include "windows/catalogue/CatalogueTree.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/catalogue/RateList.h"
#include "core/ReferencePrice.h"
#include "core/Database.h"
#include "core/NumberText.h"
#include "core/TypedText.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/MainWindow.h"

namespace {

// This matches the "8 car. max" in the reference label's caption.
constexpr int kCodeLength = 8;

// Limits what the user types to a number of characters, yet lets a longer code read from the
// catalogue show whole and be shortened by hand: a code cut on display would be written back
// as another code. An edit is refused when it makes the text longer than both the limit and
// the text it replaces.
class TypedLengthLimit : public QValidator {
 public:
  // shown_ starts at the box's length when the validator is built, then follows every textChanged,
  // including text set by code. For example, with limit 8 and a 10-character code shown, typing an
  // eleventh character is refused. Deleting down to 9 is accepted, and after that, typing back to
  // 10 is refused, since 10 exceeds both 8 and 9.
  TypedLengthLimit(QLineEdit* box, int limit) : QValidator(box), shown_(box->text().size()), limit_(limit) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text.size(); });
  }
  State validate(QString& input, int&) const override {
    return input.size() <= limit_ || input.size() <= shown_ ? Acceptable : Invalid;
  }

 private:
  qsizetype shown_;
  int limit_;
};

// Every refusal in this window uses the same exclamation style and title.
void refuse(const QString& text) {
  MsgBox(text, MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
}

// Only an explicit Yes counts, and any other answer is treated as a no.
bool confirmed(const QString& question) {
  return MsgBox(question, MsgStyle::InformationYesNo, QStringLiteral("confirmation")) == MsgResult::Yes;
}

void refuseNonNumericPrice() {
  refuse(QStringLiteral("Merci de saisir une valeur numérique dans le prix unitaire.") +
         QStringLiteral("\r\n") +
         QStringLiteral("Si votre chiffre est un nombre à virgule, utilisez la , et non le ."));
}

}  // namespace

FormRef::FormRef() : ChildWindow(QStringLiteral("Mes références"), 10800, 7560), db_(Database::shared()) {
  // Each helper creates and places one kind of control at its usual height: labels at 240 unless
  // told otherwise, boxes and lists at 315, buttons at 375, options at 255.
  auto label = [this](const char* text, int left, int top, int width, int height = 240) {
    auto* l = new QLabel(QString::fromUtf8(text));
    place(l, left, top, width, height);
    return l;
  };
  auto box = [this](int left, int top, int width) {
    auto* edit = new QLineEdit;
    place(edit, left, top, width, 315);
    return edit;
  };
  auto button = [this](const char* caption, int left, int top, int width) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    place(b, left, top, width, 375);
    return b;
  };
  auto option = [this](const char* caption, int left, int top, int width) {
    auto* o = new QRadioButton(QString::fromUtf8(caption));
    place(o, left, top, width, 255);
    return o;
  };
  auto list = [this](int left, int top, int width) {
    auto* c = new QComboBox;
    place(c, left, top, width, 315);
    return c;
  };

  Label1 = label("Mes références internes :", 120, 120, 3600);
  TreeRef = new QTreeWidget;
  TreeRef->setHeaderHidden(true);
  TreeRef->setColumnCount(1);
  place(TreeRef, 120, 360, 3600, 7080);

  // The group frames come first, so that their controls lie above them.
  grp_reference = new QGroupBox(QStringLiteral("Mes références :"));
  place(grp_reference, 3840, 120, 6840, 3300);
  grp_rubrique = new QGroupBox(QStringLiteral("Mes rubriques :"));
  place(grp_rubrique, 3840, 3540, 6840, 3360);

  lbl_reference = label("Référence : (8 car. max)", 3960, 420, 2640);
  txt_reference = box(3960, 660, 2640);
  // The validator is parented to the box, so it lives and dies with it.
  txt_reference->setValidator(new TypedLengthLimit(txt_reference, kCodeLength));
  lbl_puht = label("Prix unitaire:", 6720, 420, 1680);
  txt_puht = box(6720, 660, 1680);
  ht = option("HT", 8520, 690, 840);
  ttc = option("TTC", 9480, 690, 1000);
  lbl_designation = label("Désignation :", 3960, 1080, 6600);
  txt_designation = box(3960, 1320, 6600);
  lbl_rubrique = label("Dans la rubrique :", 3960, 1740, 6600);
  cb_rubrique = list(3960, 1980, 6600);
  lbl_tva = label("Taux de TVA par défaut de la référence:", 3960, 2460, 4200);
  cb_tva = list(8280, 2400, 1800);
  lbl_pc = label("%", 10200, 2460, 360);
  btn_ajouter_reference = button("A&jouter", 3960, 2880, 1200);
  btn_modifier_reference = button("M&odifier", 5280, 2880, 1200);
  btn_supprimer_reference = button("S&upprimer la référence sélectionnée", 6600, 2880, 3960);

  // The captions end where the buttons beside their boxes begin.
  lbl_ajouter_rubrique = label("Ajouter une nouvelle rubrique :", 3960, 3840, 5160);
  txt_ajouter_rubrique = box(3960, 4080, 5160);
  btn_ajouter_rubrique = button("&Ajouter", 9240, 4050, 1320);
  lbl_modifier_rubrique = label("Modifier la rubrique :", 3960, 4500, 5160);
  txt_modifier_rubrique = box(3960, 4740, 5160);
  btn_modifier_rubrique = button("&Modifier", 9240, 4710, 1320);
  btn_supprimer_rubrique = button("&Supprimer la rubrique sélectionnée", 3960, 5220, 6600);
  Label2 = label(
      "Appliquer une variation de prix sur tous les produits de la rubrique sélectionnée: "
      "(variation sur le prix HT)",
      3960, 5700, 6600, 480);
  // The long caption wraps over the label's 480 height instead of being cut off.
  Label2->setWordWrap(true);
  augmentation = option("Augmentation", 3960, 6330, 1800);
  diminution = option("Diminution", 5880, 6330, 1560);
  Label3 = label("de", 7560, 6330, 360);
  variation_pc = box(8040, 6300, 1080);
  Label4 = label("%", 9180, 6330, 240);
  btn_ok_variation = button("OK", 9600, 6270, 960);

  btn_fermer = button("&Fermer", 9120, 7050, 1440);

  // Each pair of options is a group of its own; the variation's starts with neither selected.
  auto* entryMode = new QButtonGroup(this);
  entryMode->addButton(ht);
  entryMode->addButton(ttc);
  auto* direction = new QButtonGroup(this);
  direction->addButton(augmentation);
  direction->addButton(diminution);

  // The tree helper shares this window's tree widget and database, so it can only be built after
  // TreeRef exists.
  tree_ = std::make_unique<CatalogueTree>(TreeRef, db_);

  // Only a click fills the fields, so moving through the tree with the keyboard leaves them as
  // they were.
  connect(TreeRef, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { TreeRef_NodeClick(node); });
  connect(btn_ajouter_rubrique, &QPushButton::clicked, this, &FormRef::btn_ajouter_rubrique_Click);
  connect(btn_modifier_rubrique, &QPushButton::clicked, this, &FormRef::btn_modifier_rubrique_Click);
  connect(btn_supprimer_rubrique, &QPushButton::clicked, this, &FormRef::btn_supprimer_rubrique_Click);
  // Pressing Return in either rubrique box does the same as that box's button.
  connect(txt_ajouter_rubrique, &QLineEdit::returnPressed, this, &FormRef::btn_ajouter_rubrique_Click);
  connect(txt_modifier_rubrique, &QLineEdit::returnPressed, this, &FormRef::btn_modifier_rubrique_Click);
  connect(btn_ajouter_reference, &QPushButton::clicked, this, &FormRef::btn_ajouter_reference_Click);
  connect(btn_modifier_reference, &QPushButton::clicked, this, &FormRef::btn_modifier_reference_Click);
  connect(btn_supprimer_reference, &QPushButton::clicked, this, &FormRef::btn_supprimer_reference_Click);
  connect(btn_ok_variation, &QPushButton::clicked, this, &FormRef::btn_ok_variation_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &FormRef::btn_fermer_Click);
}

FormRef::~FormRef() = default;

void FormRef::Form_Load() {
  centreOnScreen();
  RefreshConfig();
}

// ---- Refreshing

bool FormRef::RefreshConfig() {
  // Clears the five text boxes, selects TTC and disables the reference group. rubrique_courante
  // and ref_courante keep their values through this reset.
  for (QLineEdit* b :
       {txt_ajouter_rubrique, txt_modifier_rubrique, txt_puht, txt_designation, txt_reference}) {
    b->setText(QString());
  }
  ht->setChecked(false);
  ttc->setChecked(true);
  DisableGrpReference();
  // The && stops at the first failure: if the tree cannot be read, both lists keep their previous
  // contents.
  return RefreshTreeRef() && RefreshCBrubrique(QString()) && RefreshCBtva(QString());
}

bool FormRef::RefreshTreeRef() {
  return tree_->rebuild();
}

bool FormRef::RefreshCBrubrique(const QString& rubrique) {
  Catalogue catalogue(db_);
  const std::optional<QStringList> names = catalogue.rubriques();
  // Rubriques that could not be read leave the box as it was.
  if (!names) {
    reportUnreadable(QStringLiteral("Le catalogue n'a pas pu être lu"), catalogue.error());
    return false;
  }
  cb_rubrique->clear();
  cb_rubrique->addItems(*names);
  // A name that is not in the list gives index -1, which leaves the box with no current item.
  cb_rubrique->setCurrentIndex(static_cast<int>(names->indexOf(rubrique)));
  return true;
}

bool FormRef::RefreshCBtva(const QString& taux) {
  return RateList::fill(cb_tva, db_, taux);
}

// The rubrique boxes and buttons are not in this list, so they stay usable while the reference
// group is disabled.
QList<QWidget*> FormRef::referenceGroup() const {
  return {grp_reference,
          lbl_rubrique,
          cb_rubrique,
          lbl_reference,
          lbl_puht,
          txt_reference,
          txt_puht,
          lbl_designation,
          txt_designation,
          btn_modifier_reference,
          btn_ajouter_reference,
          btn_supprimer_reference,
          ht,
          ttc,
          lbl_tva,
          cb_tva,
          lbl_pc};
}

void FormRef::DisableGrpReference() {
  for (QWidget* w : referenceGroup()) w->setEnabled(false);
}

void FormRef::EnableGrpReference() {
  for (QWidget* w : referenceGroup()) w->setEnabled(true);
}

// ---- The tree

void FormRef::TreeRef_NodeClick(QTreeWidgetItem* node) {
  // A node with an unknown kind matches none of the branches, and nothing happens.
  const CatalogueTree::NodeKey key = CatalogueTree::parse(CatalogueTree::keyOf(node));
  if (key.kind == u'P') {
    DisableGrpReference();
  } else if (key.kind == QLatin1String("RI")) {
    // Ready to add a reference to this rubrique.
    if (!tree_->loadReferences(node) || !RefreshCBrubrique(key.name)) return;
    rubrique_courante = key.name;
    txt_reference->setText(QString());
    txt_designation->setText(QString());
    txt_puht->setText(QString());
    txt_modifier_rubrique->setText(key.name);
    txt_ajouter_rubrique->setText(QString());
    EnableGrpReference();
  } else if (key.kind == QLatin1String("SI")) {
    // Ready to change or delete this reference; its price is shown excluding VAT.
    Catalogue catalogue(db_);
    const std::optional<ReferenceRow> row = catalogue.reference(key.name);
    if (!row) {
      return reportUnreadable(QStringLiteral("La référence « %1 » n'a pas pu être lue").arg(key.name),
                              catalogue.error());
    }
    // ReferencePrice chooses the rate, falling back to the main window's first VAT rate.
    const QString rate = ReferencePrice::rateOrDefault(row->tva, MainWindow::get().TauxTVA1);
    if (!RefreshCBtva(rate) || !RefreshCBrubrique(row->rubrique)) return;
    txt_reference->setText(row->id_ref);
    txt_designation->setText(row->designation);
    txt_puht->setText(row->puht);
    txt_modifier_rubrique->setText(row->rubrique);
    txt_ajouter_rubrique->setText(QString());
    ref_courante = row->id_ref;
    rubrique_courante = row->rubrique;
    // HT is checked because the box now holds the stored price excluding VAT. Leaving TTC checked
    // would convert that price again at the next modification.
    ht->setChecked(true);
    EnableGrpReference();
  }
}

// ---- Rubriques

bool FormRef::rubriqueNameFree(Catalogue& catalogue, const QString& name) {
  // Both adding and renaming use this check, so renaming a rubrique to its current name is refused
  // as a duplicate.
  const std::optional<bool> exists = catalogue.rubriqueHasOwnRow(name);
  if (!exists) return showRefusal(catalogue);
  if (*exists) {
    refuse(QStringLiteral("Cette rubrique existe déjà dans la base. Merci de choisir un nom de rubrique différent."));
    return false;
  }
  return true;
}

void FormRef::btn_ajouter_rubrique_Click() {
  const QString name = txt_ajouter_rubrique->text();
  if (name.isEmpty()) return refuse(QStringLiteral("Aucune rubrique à ajouter."));
  if (refusesTypedTexts({{TypedText::fieldName(lbl_ajouter_rubrique->text()), name, QStringLiteral("reference"),
                          QStringLiteral("rubrique")}})) {
    return;
  }
  Catalogue catalogue(db_);
  if (!rubriqueNameFree(catalogue, name)) return;
  // Declining still resets the window. A failed write or a failed tree rebuild returns before the
  // reset, so the typed text stays for a retry.
  if (confirmed(QStringLiteral("Confirmez-vous l'ajout de la rubrique ?"))) {
    if (!catalogue.addRubrique(name)) return (void)showRefusal(catalogue);
    if (!RefreshTreeRef()) return;
  }
  RefreshConfig();
}

void FormRef::btn_modifier_rubrique_Click() {
  const QString name = txt_modifier_rubrique->text();
  if (name.isEmpty()) return refuse(QStringLiteral("Aucune rubrique à modifier."));
  // rubrique_courante holds the old name to rename from, and it is set by clicking a rubrique or a
  // reference.
  if (rubrique_courante.isEmpty()) return refuse(QStringLiteral("Aucune rubrique sélectionnée."));
  if (refusesTypedTexts({{TypedText::fieldName(lbl_modifier_rubrique->text()), name, QStringLiteral("reference"),
                          QStringLiteral("rubrique")}})) {
    return;
  }
  Catalogue catalogue(db_);
  if (!rubriqueNameFree(catalogue, name)) return;
  if (confirmed(QStringLiteral("Confirmez-vous la modification de la rubrique ?"))) {
    if (!catalogue.renameRubrique(rubrique_courante, name)) return (void)showRefusal(catalogue);
    if (!RefreshTreeRef()) return;
  }
  RefreshConfig();
}

void FormRef::btn_supprimer_rubrique_Click() {
  // The rubrique deleted is the last one clicked, not the text in either rubrique box.
  if (rubrique_courante.isEmpty()) return refuse(QStringLiteral("Aucune rubrique à supprimer."));
  if (confirmed(QStringLiteral(
          "Confirmez-vous la suppression de la rubrique et de tous les objets qu'elle contient ?"))) {
    Catalogue catalogue(db_);
    if (!catalogue.deleteRubrique(rubrique_courante)) return (void)showRefusal(catalogue);
    if (!RefreshTreeRef()) return;
  }
  RefreshConfig();
}

// ---- References

FormRef::Fields FormRef::fields() const {
  // The price text is normalised by NumberText::typed before any parse. The field order is
  // rubrique, code, price, designation, rate.
  return {cb_rubrique->currentText(), txt_reference->text(), NumberText::typed(txt_puht->text()),
          txt_designation->text(), cb_tva->currentText()};
}

std::vector<TypedText::Field> FormRef::typedTexts(const Fields& f) const {
  const QString table = QStringLiteral("reference");
  // The code's field name is written out literally, because lbl_reference's caption also carries
  // "(8 car. max)".
  return {{QStringLiteral("Référence"), f.code, table, QStringLiteral("id_ref")},
          {TypedText::fieldName(lbl_designation->text()), f.designation, table, QStringLiteral("designation")},
          {TypedText::fieldName(lbl_rubrique->text()), f.rubrique, table, QStringLiteral("rubrique")}};
}

// With TTC checked, the price is first converted to excluding VAT at the given rate. If that
// conversion fails, ReferencePrice's refusal is shown and nothing is returned, so nothing is
// stored.
std::optional<QString> FormRef::priceToStore(double price, const QString& rate) const {
  if (ttc->isChecked()) {
    const std::optional<double> excludingVat = ReferencePrice::excludingVat(price, rate);
    if (!excludingVat) {
      refuse(ReferencePrice::excludingVatRefusal());
      return std::nullopt;
    }
    price = *excludingVat;
  }
  return ReferencePrice::stored(price);
}

void FormRef::btn_ajouter_reference_Click() {
  const Fields f = fields();
  // All four texts are required, but the VAT rate is not checked here.
  if (f.rubrique.isEmpty() || f.code.isEmpty() || f.price.isEmpty() || f.designation.isEmpty()) {
    return refuse(QStringLiteral("Merci de saisir tous les champs avant d'ajouter une référence."));
  }
  const std::optional<double> price = NumberText::parse(f.price);
  if (!price) return refuseNonNumericPrice();
  if (refusesTypedTexts(typedTexts(f))) return;
  Catalogue catalogue(db_);
  // An unreadable answer is reported as a refusal, and a code already in use stops the add.
  const std::optional<bool> used = catalogue.codeInUse(f.code);
  if (!used) return (void)showRefusal(catalogue);
  if (*used) {
    return refuse(QStringLiteral(
        "Cette référence existe déjà dans la base. Merci de choisir une référence différente."));
  }
  // The price is converted last, once every other check has passed.
  const std::optional<QString> stored = priceToStore(*price, f.rate);
  if (!stored) return;
  if (!catalogue.addReference({f.code, f.rubrique, f.designation, *stored, f.rate})) {
    return (void)showRefusal(catalogue);
  }
  RefreshConfig();
}

void FormRef::btn_modifier_reference_Click() {
  if (ref_courante.isEmpty()) return refuse(QStringLiteral("Aucune référence sélectionnée."));
  const Fields f = fields();
  Catalogue catalogue(db_);
  // A code already in use, the reference's own included, is not written: the code stays.
  const std::optional<bool> used = catalogue.codeInUse(f.code);
  if (!used) return (void)showRefusal(catalogue);
  // For example, with the current code AB12: typing AB12 keeps it, typing a free ZZ99 writes ZZ99,
  // and typing CD34, which another reference already uses, leaves the code as AB12.
  const bool keepCode = *used || f.code == ref_courante;
  // Unlike an add, the code lookup and the price come before the empty-field check, and the price
  // is not part of that check.
  const std::optional<double> price = NumberText::parse(f.price);
  if (!price) return refuseNonNumericPrice();
  const std::optional<QString> stored = priceToStore(*price, f.rate);
  if (!stored) return;
  if (f.rubrique.isEmpty() || f.code.isEmpty() || f.designation.isEmpty()) {
    return refuse(QStringLiteral("Merci de saisir tous les champs avant de modifier une référence."));
  }
  if (refusesTypedTexts(typedTexts(f))) return;
  if (confirmed(QStringLiteral("Confirmez-vous la modification ?"))) {
    if (!catalogue.updateReference(ref_courante, {f.code, f.rubrique, f.designation, *stored, f.rate},
                                   keepCode)) {
      return (void)showRefusal(catalogue);
    }
    if (!RefreshTreeRef()) return;
  }
  RefreshConfig();
}

void FormRef::btn_supprimer_reference_Click() {
  // The code in the code box is deleted, whichever reference was clicked.
  const QString code = txt_reference->text();
  if (code.isEmpty()) return refuse(QStringLiteral("Référence vide."));
  if (confirmed(QStringLiteral("Confirmez-vous la suppression ?"))) {
    Catalogue catalogue(db_);
    if (!catalogue.deleteReference(code)) return (void)showRefusal(catalogue);
    if (!RefreshTreeRef()) return;
  }
  RefreshConfig();
}

// ---- Price variation

void FormRef::btn_ok_variation_Click() {
  if (rubrique_courante.isEmpty()) return refuse(QStringLiteral("Aucune rubrique sélectionnée."));
  if (!augmentation->isChecked() && !diminution->isChecked()) {
    return refuse(QStringLiteral("Merci de choisir si il s'agit d'une diminution ou d'une augmentation"));
  }
  if (variation_pc->text().isEmpty()) return refuse(QStringLiteral("Merci de saisir une variation du prix"));
  // The box is rewritten with the normalised text before parsing, so the user sees the value that
  // was actually applied.
  variation_pc->setText(NumberText::typed(variation_pc->text()));
  const std::optional<double> percent = NumberText::parse(variation_pc->text());
  if (!percent)
    return refuse(QStringLiteral("Merci de saisir une valeur numérique dans la variation à appliquer"));
  // The window is not refreshed: the fields still show the prices as they were.
  Catalogue catalogue(db_);
  // The last argument is true for an increase and false for a decrease.
  if (!catalogue.applyVariation(rubrique_courante, *percent, augmentation->isChecked())) {
    return (void)showRefusal(catalogue);
  }
  MsgBox(QStringLiteral("Variation appliquée avec succés sur la rubrique."), MsgStyle::Information,
         QStringLiteral("Résultat de l'opération"));
}

// ---- Closing

void FormRef::btn_fermer_Click() {
  // The reference picker lists the catalogue as changed here. A picker not loaded yet builds
  // its tree when it first comes.
  if (Forms::isLoaded<FormSelectRef>()) {
    FormSelectRef& picker = form<FormSelectRef>();
    picker.RefreshTreeRef();
    picker.hide();
  }
  // This window hides before the next window is brought forward.
  hide();
  // "SelectRef" means the picker opened this window. It was hidden just above and is shown,
  // enabled and raised again. Any other caller leads back to the main window, which is re-enabled.
  if (appelant == QLatin1String("SelectRef")) {
    // Back to the picker, which still serves the same editor.
    FormSelectRef& picker = form<FormSelectRef>();
    picker.show();
    picker.setEnabled(true);
    picker.raise();
    picker.activateWindow();
  } else {
    MainWindow& main = MainWindow::get();
    main.setEnabled(true);
    main.activateWindow();
  }
  // Cleared so that the next opening has to state its own caller.
  appelant = QString();
}
