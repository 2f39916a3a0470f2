/*
 * Builds the reference picker: a catalogue tree, bold detail labels, two buttons and a status bar.
 * Clicking a node keyed "RI" loads its references into the tree through CatalogueTree, and
 * clicking a node keyed "SI" reads that reference from the catalogue and fills the detail labels.
 * The add button, or Enter in the tree, hands the labels' texts to the editor that `type_piece`
 * names. The open button shows the catalogue editor with `appelant` set to "SelectRef" and
 * disables the picker. Form_Load must run before use, since it docks the window and fills the
 * tree.
 */
#include "windows/catalogue/FormSelectRef.h"

#include <QEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "core/Catalogue.h"
#include "windows/catalogue/CatalogueTree.h"
#include "windows/catalogue/FormRef.h"
#include "core/ReferencePrice.h"
#include "core/Database.h"
#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/Twips.h"
#include "core/DocumentKind.h"
#include "platform/MainWindow.h"
#include "windows/catalogue/ReferenceTarget.h"

namespace {

constexpr int kWidth = 4800;
constexpr int kHeight = 9540;
// The gap between the quote editor's window and the picker.
constexpr int kDockGap = 100;

// Shown in the rate label whenever the detail is empty, instead of a blank.
const QString kNoRate = QStringLiteral("n/a");
const QString kReady = QStringLiteral("Prêt");

// A name missing from the icon theme gives a null icon, so the panel shows no picture.
QPixmap statusPicture(const char* themeName) {
  return QIcon::fromTheme(QLatin1String(themeName)).pixmap(16, 16);
}

}  // namespace

// The tree must exist before `tree_` is built from it, and `value` labels sit at x 1920, to the
// right of their 1740-wide captions.
FormSelectRef::FormSelectRef() : ChildWindow(QStringLiteral("Séléction des références"), kWidth, kHeight) {
  TreeRef = new QTreeWidget;
  TreeRef->setHeaderHidden(true);
  TreeRef->setColumnCount(1);
  place(TreeRef, 120, 120, 4560, 5700);

  auto label = [this](const char* text, int left, int top, int width, int height = 240) {
    auto* l = new QLabel(QString::fromUtf8(text));
    place(l, left, top, width, height);
    return l;
  };
  auto value = [this](int top, int height = 240) {
    auto* l = new QLabel;
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    place(l, 1920, top, 2760, height);
    return l;
  };
  Label2 = label("Réf. Pièce :", 120, 5940, 1740);
  lbl_ref_piece = value(5940);
  Label5 = label("Désignation :", 120, 6240, 1740);
  lbl_designation = value(6240, 480);
  lbl_designation->setWordWrap(true);
  lbl_designation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label9 = label("Prix HT", 120, 6780, 1740);
  lbl_prix_ht = value(6780);
  Label7 = label("Prix TTC", 120, 7080, 1740);
  lbl_prix_ttc = value(7080);
  Label8 = label("Taux TVA par défaut :", 120, 7380, 1740);
  lbl_tva = value(7380);

  btn_ajouter = new QPushButton(QStringLiteral("&Ajouter cette Ref."));
  place(btn_ajouter, 120, 7800, 4560, 420);
  btn_ouvrir = new QPushButton(QStringLiteral("&Ouvrir la fenêtre d'administration des références"));
  place(btn_ouvrir, 120, 8340, 4560, 420);

  StatusBar = new QStatusBar;
  StatusBar->setSizeGripEnabled(false);
  // The status bar takes the bottom 360 units of the window's height.
  place(StatusBar, 0, kHeight - 360, kWidth, 360);
  StatusPicture = new QLabel;
  StatusText = new QLabel;
  StatusBar->addWidget(StatusPicture);
  StatusBar->addWidget(StatusText, 1);
  auto* panel2 = new QLabel;
  panel2->setPixmap(statusPicture("x-office-address-book"));
  StatusBar->addPermanentWidget(panel2);
  auto* panel3 = new QLabel;
  panel3->setPixmap(statusPicture("dialog-information"));
  StatusBar->addPermanentWidget(panel3);

  tree_ = std::make_unique<CatalogueTree>(TreeRef, Database::shared());

  connect(TreeRef, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* node) { TreeRef_NodeClick(node); });
  // Enter in the tree is turned into the add button by eventFilter.
  TreeRef->installEventFilter(this);
  connect(btn_ajouter, &QPushButton::clicked, this, &FormSelectRef::btn_ajouter_Click);
  connect(btn_ouvrir, &QPushButton::clicked, this, &FormSelectRef::btn_ouvrir_Click);
}

FormSelectRef::~FormSelectRef() = default;

void FormSelectRef::Form_Load() {
  // Docked beside the quote editor's window: the four editors share its designed place, so the
  // picker stands beside whichever editor is in use until the user moves one.
  const QWidget* quoteEditor = Forms::byRole(DocumentKind::kDevis);
  // Without a quote editor an empty rectangle stands in, so the picker is offset only by the gap.
  const QRect editor = quoteEditor ? quoteEditor->frameGeometry() : QRect();
  // The x and the width are converted to twips separately and the gap is added in twips, putting
  // the picker just past the editor frame's right edge. The y goes to move unconverted, in pixels.
  const int left = Twips::fromPixels(editor.x()) + Twips::fromPixels(editor.width()) + kDockGap;
  move(Twips::toPixels(left), editor.y());
  // RefreshTreeRef leaves the detail as it is, so it is emptied here.
  clear_baspage();
  RefreshTreeRef();
}

void FormSelectRef::RefreshTreeRef() {
  tree_->rebuild();
  StatusText->setText(kReady);
}

void FormSelectRef::clear_baspage() {
  for (QLabel* l : {lbl_ref_piece, lbl_prix_ht, lbl_prix_ttc, lbl_designation}) l->setText(QString());
  lbl_tva->setText(kNoRate);
}

void FormSelectRef::affiche_statut(const QString& text) {
  StatusText->setText(text);
  StatusPicture->setPixmap(statusPicture("dialog-information"));
}

// ---- The tree

void FormSelectRef::TreeRef_NodeClick(QTreeWidgetItem* node) {
  // The detail is cleared first, so any other node kind, or a reference that cannot be read,
  // leaves it empty, and the add button then hands over empty texts.
  const CatalogueTree::NodeKey key = CatalogueTree::parse(CatalogueTree::keyOf(node));
  clear_baspage();
  if (key.kind == QLatin1String("RI")) {
    tree_->loadReferences(node);
  } else if (key.kind == QLatin1String("SI")) {
    // The detail labels are the only copy of the reference that the add button hands over.
    Catalogue catalogue(Database::shared());
    const std::optional<ReferenceRow> row = catalogue.reference(key.name);
    if (!row) {
      // After the message the code falls through with the detail still empty.
      reportUnreadable(QStringLiteral("La référence « %1 » n'a pas pu être lue").arg(key.name), catalogue.error());
    }
    // A row whose `id_ref` is empty counts as no reference.
    if (row && !row->id_ref.isEmpty()) {
      // The rate comes from `ReferencePrice::rateOrDefault` given the row's `tva` and the main
      // window's `TauxTVA1`. The including-VAT price is worked out from the stored `puht` text at
      // that same rate.
      const QString rate = ReferencePrice::rateOrDefault(row->tva, MainWindow::get().TauxTVA1);
      lbl_ref_piece->setText(row->id_ref);
      lbl_designation->setText(row->designation);
      lbl_prix_ht->setText(row->puht);
      lbl_tva->setText(rate);
      lbl_prix_ttc->setText(ReferencePrice::includingVatText(row->puht, rate));
    }
  }
  // Every click, whatever the node, resets the status to "Prêt".
  affiche_statut(kReady);
}

bool FormSelectRef::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TreeRef && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter count. Returning true consumes the key so the
    // tree does not act on it too.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btn_ajouter_Click();
      return true;
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

// ---- Handing a reference to an editor

ReferenceTarget* FormSelectRef::servedEditor() const {
  // A word whose editor the program does not provide yet serves no editor.
  return Forms::byRole<ReferenceTarget>(EditorKinds::byReferencePickerWord(type_piece).typeFacture);
}

// With no served editor nothing happens. Otherwise the label texts go over exactly as shown.
void FormSelectRef::btn_ajouter_Click() {
  if (ReferenceTarget* editor = servedEditor()) {
    editor->takeReference(lbl_ref_piece->text(), lbl_designation->text(), lbl_prix_ht->text(), lbl_tva->text());
  }
}

// ---- The catalogue editor

void FormSelectRef::btn_ouvrir_Click() {
  FormRef& catalogue = form<FormRef>();
  // Tells the catalogue editor it was opened from the picker.
  catalogue.appelant = QStringLiteral("SelectRef");
  // The picker stays disabled from here on; nothing in this file enables it again.
  setEnabled(false);
  // Raising and activating brings the catalogue editor to the front even when it was already open.
  catalogue.show();
  catalogue.raise();
  catalogue.activateWindow();
}
