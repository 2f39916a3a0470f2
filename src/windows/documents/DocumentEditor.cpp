#include "windows/documents/DocumentEditor.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "windows/clients/FormSelectClient.h"
#include "windows/catalogue/FormSelectRef.h"
#include "windows/catalogue/RateList.h"
#include "core/DateText.h"
#include "core/DocumentText.h"
#include "core/DocumentTotals.h"
#include "core/NumberText.h"
#include "core/TypedText.h"
#include "platform/Desktop.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "windows/clients/FormClients.h"
#include "core/Numbering.h"
#include "core/DocumentStore.h"
#include "core/LineEntry.h"
#include "core/PurchaseTotal.h"
#include "core/ClientStore.h"
#include "core/DocumentKind.h"
#include "core/NameList.h"
#include "platform/MainWindow.h"
#include "windows/payments/FormAcompte.h"

namespace {

// The document editors keep their designed place on the screen.
constexpr int kDesignedLeft = 345;
constexpr int kDesignedTop = 630;
constexpr int kClientWidth = 8715;
constexpr int kClientHeight = 9540;

const QString kNoClientKey = QStringLiteral("#RIEN");
const QString kAttention = QStringLiteral("Attention");
// A grid row of a stored line holds the line's stored text here: the user cannot change a row,
// only delete it, so the save writes the line back exactly as it was stored and the totals count
// it as every other reader of the document does.
constexpr int kStoredLineRole = Qt::UserRole + 1;

struct GridColumn {
  const char* title;
  int width;  // twips
  Qt::Alignment alignment;
};

constexpr GridColumn kGridColumns[LineEntry::kColumns] = {
    {"REFERENCE", 1100, Qt::AlignLeft},    {"DESIGNATION", 2600, Qt::AlignLeft},
    {"Qté", 450, Qt::AlignHCenter},        {"P.U HT", 900, Qt::AlignRight},
    {"MONTANT H.T", 1300, Qt::AlignRight}, {"R(%)", 600, Qt::AlignHCenter},
    {"TVA", 600, Qt::AlignHCenter}};

// The totals box: a caption column, a figure column and a currency column.
constexpr int kTotalsCaptionLeft = 4440;
constexpr int kTotalsCaptionWidth = 2160;
constexpr int kTotalsFigureLeft = 6660;
constexpr int kTotalsFigureWidth = 1260;
constexpr int kTotalsUnitLeft = 7980;
constexpr int kTotalsUnitWidth = 615;
constexpr int kDepositRowTop = 7830;
constexpr int kCategoryRowTop = 6000;

QLabel* boldLabel(const QString& text) {
  auto* label = new QLabel(text);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  return label;
}

QLabel* figureLabel() {
  QLabel* label = boldLabel(QString());
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// An amount box's text as the save stores it: the number module's form of the number typed, or,
// for a stored document whose box still holds the number it was given, the stored text
// unchanged, so that a save without a change writes the row back as it was.
// With `readAsTheRegister`, a stored text that is not a number counts 0, as the register reads it.
QString amountToStore(const QString& boxText, const std::optional<QString>& storedText,
                      bool readAsTheRegister = false) {
  const std::optional<QString> typed = NumberText::stored(boxText);
  if (storedText && typed) {
    const std::optional<double> stored =
        readAsTheRegister ? NumberText::valueOr0(*storedText) : NumberText::parse(*storedText);
    if (stored == NumberText::parse(*typed)) return *storedText;
  }
  return typed.value_or(QStringLiteral("0"));
}

// The text of a comment box as typed: each line break "\n" and every other character kept, the
// no-break space ("Prix : 50 €") included, which the box's plain text would make a plain space.
QString boxText(const QPlainTextEdit* box) {
  QString text = box->document()->toRawText();
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
  }
  return text;
}

// Writes a text into a box only when it differs, keeping the cursor where the user types.
void writeBack(QLineEdit* box, const QString& text) {
  if (box->text() == text) return;
  const int cursor = box->cursorPosition();
  box->setText(text);
  box->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

}  // namespace

DocumentEditor::DocumentEditor(Design design)
    : ChildWindow(design.newCaption, kClientWidth, kClientHeight), design_(std::move(design)) {
  createControls();
  if (design_.creditNote) {
    commentsCaption_->setText(QStringLiteral("Justification pour l'émission de l'avoir"));
    for (QWidget* absent : std::initializer_list<QWidget*>{port, lbl_port, total_remise, discountCaption_, lbl_total_achat,
                                                           purchaseTotalCaption_, purchaseTotalUnit_, Frame_nouveauclient}) {
      absent->hide();
    }
    // The linked invoice's list stands above the totals, beside the comments' caption: the base
    // takes the row of the discount, which a credit note has not.
    for (QLabel* moved : {basesCaption_, bases_ht}) moved->move(moved->x(), discountCaption_->y());
    commentsCaption_->resize(Twips::toPixels(3060), commentsCaption_->height());
  }
}

void DocumentEditor::createControls() {
  img_logo = new QLabel;
  img_logo->setScaledContents(true);
  place(img_logo, 120, 60, 2640, 1050);
  lbl_entete1 = new QLabel;
  lbl_entete2 = new QLabel;
  lbl_entete3 = new QLabel;
  lbl_entete4 = new QLabel;
  lbl_entete5 = new QLabel;
  int top = 1140;
  for (QLabel* line : {lbl_entete1, lbl_entete2, lbl_entete3, lbl_entete4, lbl_entete5}) {
    place(line, 120, top, 3900, 210);
    top += 210;
  }

  lbl_titre = boldLabel(design_.newTitle);
  QFont titleFont = lbl_titre->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
  lbl_titre->setFont(titleFont);
  lbl_titre->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  place(lbl_titre, 2880, 60, 5715, 390);
  lbl_titre_date = new QLabel(QStringLiteral("Date, le"));
  place(lbl_titre_date, 4200, 450, 900, 240);
  lbl_date = boldLabel(QString());
  place(lbl_date, 5100, 450, 1500, 240);
  lbl_encart = boldLabel(QString());
  place(lbl_encart, 4200, 690, 4395, 240);
  lbl_transforme = boldLabel(QString());
  QPalette red = lbl_transforme->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lbl_transforme->setPalette(red);
  lbl_transforme->setWordWrap(true);
  // Two lines: the longest notice does not hold on one line of the column.
  place(lbl_transforme, 4200, 930, 4395, 390);
  lbl_client = boldLabel(QStringLiteral("Client"));
  place(lbl_client, 4200, 1320, 3900, 210);

  client = new QComboBox;
  place(client, 4200, 1530, 3900, 315);
  btn_selection_client = new QPushButton(QStringLiteral(">"));
  place(btn_selection_client, 8160, 1530, 435, 315);
  Frame_nouveauclient = new QGroupBox;
  place(Frame_nouveauclient, 4200, 1890, 1500, 390);
  btn_nouveauclient = new QPushButton(QStringLiteral("Nouveau &client"), Frame_nouveauclient);
  btn_nouveauclient->setGeometry(Twips::toPixels(QRect(60, 45, 1380, 315)));
  purchaseTotalCaption_ = new QLabel(QStringLiteral("TOTAL ACHAT CLIENT"));
  purchaseTotalCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  place(purchaseTotalCaption_, 5760, 1950, 1740, 240);
  lbl_total_achat = figureLabel();
  place(lbl_total_achat, 7500, 1950, 840, 240);
  purchaseTotalUnit_ = new QLabel(QStringLiteral("€"));
  place(purchaseTotalUnit_, 8370, 1950, 225, 240);

  struct Entry {
    const char* caption;
    QLineEdit** box;
    int left;
    int width;
  };
  const Entry entries[] = {{" Reference :", &reference, 120, 1200},
                           {" Désignation :", &designation, 1380, 2640},
                           {"Qté :", &qte, 4080, 600},
                           {"Prix Unit. :", &puht, 4740, 1020},
                           {" R (%)", &r, 5820, 600}};
  for (const Entry& e : entries) {
    place(new QLabel(QString::fromUtf8(e.caption)), e.left, 2280, e.width, 210);
    *e.box = new QLineEdit;
    place(*e.box, e.left, 2490, e.width, 315);
    connect(*e.box, &QLineEdit::returnPressed, this, &DocumentEditor::btn_ajouter_Click);
  }
  place(new QLabel(QStringLiteral("TVA :")), 6480, 2280, 780, 210);
  tva = new QComboBox;
  place(tva, 6480, 2490, 780, 315);
  btn_ajouter = new QPushButton(QStringLiteral("&Ajouter"));
  place(btn_ajouter, 7320, 2490, 1275, 315);
  place(new QLabel(QStringLiteral("Le Prix Unit. est saisi en :")), 120, 2880, 2160, 240);
  ttc = new QRadioButton(QStringLiteral("TTC"));
  place(ttc, 2340, 2860, 720, 270);
  ht = new QRadioButton(QStringLiteral("HT"));
  place(ht, 3120, 2860, 720, 270);
  ttc->setChecked(true);
  btn_references = new QPushButton(QStringLiteral("&REFERENCES"));
  place(btn_references, 6480, 2850, 2115, 315);

  ListDevis = new QTreeWidget;
  ListDevis->setRootIsDecorated(false);
  ListDevis->setUniformRowHeights(true);
  ListDevis->setAllColumnsShowFocus(true);
  ListDevis->setSelectionMode(QAbstractItemView::SingleSelection);
  ListDevis->setSelectionBehavior(QAbstractItemView::SelectRows);
  place(ListDevis, 120, 3240, 8475, 2700);
  btn_supprimer = new QPushButton(QStringLiteral("&Supprimer la ligne séléctionnée"));
  place(btn_supprimer, 120, kCategoryRowTop, 3000, 315);

  commentsCaption_ = new QLabel(QStringLiteral("Commentaires / Description des prestations"));
  place(commentsCaption_, 120, 6420, 4200, 240);
  commentaires = new QPlainTextEdit;
  place(commentaires, 120, 6660, 4200, 1740);
  lbl_devise_details = new QLabel;
  place(lbl_devise_details, 120, 8460, 4200, 240);

  auto totalsRow = [this](QLabel* caption, QLabel** figure, int rowTop) {
    place(caption, kTotalsCaptionLeft, rowTop, kTotalsCaptionWidth, 240);
    *figure = figureLabel();
    place(*figure, kTotalsFigureLeft, rowTop, kTotalsFigureWidth, 240);
  };
  basesCaption_ = boldLabel(QStringLiteral("BASES HT"));
  totalsRow(basesCaption_, &bases_ht, 6420);
  discountCaption_ = boldLabel(QStringLiteral("TOTAL REMISE"));
  totalsRow(discountCaption_, &total_remise, 6690);
  totalsRow(boldLabel(QStringLiteral("MT TVA")), &mt_tva, 6960);
  lbl_port = boldLabel(QStringLiteral("PORT"));
  place(lbl_port, kTotalsCaptionLeft, 7250, kTotalsCaptionWidth, 240);
  // Designed holding "0", so that the first clear empties it and its check puts "0" back.
  port = new QLineEdit(QStringLiteral("0"));
  port->setAlignment(Qt::AlignRight);
  place(port, kTotalsFigureLeft, 7230, kTotalsFigureWidth, 285);
  totalsRow(boldLabel(QStringLiteral("TOTAUX")), &totaux, 7560);
  lbl_total = boldLabel(design_.totalCaption);
  totalsRow(lbl_total, &total_ttc_devis, 8130);
  lbl_devise = boldLabel(QString());
  place(lbl_devise, kTotalsUnitLeft, 8130, kTotalsUnitWidth, 240);
  secondCurrencyCaption_ = new QLabel(QStringLiteral("(Pour information)"));
  totalsRow(secondCurrencyCaption_, &total_fr, 8400);
  lbl_autre_devise = new QLabel;
  place(lbl_autre_devise, kTotalsUnitLeft, 8400, kTotalsUnitWidth, 240);

  btn_annuler = new QPushButton(QStringLiteral("A&nnuler"));
  place(btn_annuler, 120, 8820, 1200, 480);
  btn_enregistrer = new QPushButton(design_.saveCaption);
  place(btn_enregistrer, 1380, 8820, 2100, 480);

  connect(btn_ajouter, &QPushButton::clicked, this, &DocumentEditor::btn_ajouter_Click);
  connect(btn_supprimer, &QPushButton::clicked, this, &DocumentEditor::btn_supprimer_Click);
  connect(btn_annuler, &QPushButton::clicked, this, &DocumentEditor::btn_annuler_Click);
  connect(btn_enregistrer, &QPushButton::clicked, this, &DocumentEditor::btn_enregistrer_Click);
  connect(btn_selection_client, &QPushButton::clicked, this, &DocumentEditor::btn_selection_client_Click);
  connect(btn_nouveauclient, &QPushButton::clicked, this, &DocumentEditor::btn_nouveauclient_Click);
  connect(btn_references, &QPushButton::clicked, this, &DocumentEditor::btn_references_Click);
  // The purchase total follows every change of client, by the user or by a window that
  // selects one; the rebuild of the list refreshes it once itself.
  connect(client, &QComboBox::currentIndexChanged, this, [this] { clientChanged(); });
  client->installEventFilter(this);
  watchAmountBox(port, true);

  for (QWidget* w : std::initializer_list<QWidget*>{reference, designation, qte, puht, r, client, ListDevis,
                                                    commentaires, port, btn_nouveauclient, btn_ajouter,
                                                    btn_supprimer, btn_references, btn_enregistrer}) {
    cancelOnEscape(w);
  }
}

QLineEdit* DocumentEditor::addDepositBox(QPushButton** button) {
  place(boldLabel(QStringLiteral("ACOMPTE")), kTotalsCaptionLeft, kDepositRowTop + 20, kTotalsCaptionWidth,
        240);
  depositBox_ = new QLineEdit(QStringLiteral("0"));
  depositBox_->setAlignment(Qt::AlignRight);
  // Written by the deposit window only, unless the kind takes typed deposits too.
  depositBox_->setReadOnly(!design_.depositTyped);
  place(depositBox_, kTotalsFigureLeft, kDepositRowTop, kTotalsFigureWidth, 285);
  *button = new QPushButton(QStringLiteral("+ / -"));
  place(*button, kTotalsUnitLeft, kDepositRowTop, kTotalsUnitWidth, 285);
  watchAmountBox(depositBox_, false);
  cancelOnEscape(depositBox_);
  return depositBox_;
}

QComboBox* DocumentEditor::addCategoryList(const QString& caption, QPushButton** button,
                                           const QString& noCategoryMessage) {
  noCategoryMessage_ = noCategoryMessage;
  place(new QLabel(caption), 3240, kCategoryRowTop + 40, 2640, 240);
  categoryList_ = new QComboBox;
  place(categoryList_, 5940, kCategoryRowTop, 1980, 315);
  *button = new QPushButton(QStringLiteral("+/-"));
  place(*button, 7980, kCategoryRowTop, 615, 315);
  return categoryList_;
}

QLabel* DocumentEditor::addPaymentsRow(QPushButton** button) {
  constexpr int kPaymentsRowTop = 8130;
  constexpr int kBalanceRowTop = 8430;
  place(boldLabel(QStringLiteral("VERSEMENTS RECUS")), kTotalsCaptionLeft, kPaymentsRowTop, kTotalsCaptionWidth, 240);
  paymentsLabel_ = figureLabel();
  paymentsLabel_->setText(QStringLiteral("0,00"));
  place(paymentsLabel_, kTotalsFigureLeft, kPaymentsRowTop, kTotalsFigureWidth, 240);
  *button = new QPushButton(QStringLiteral("+ / -"));
  place(*button, kTotalsUnitLeft, kPaymentsRowTop - 20, kTotalsUnitWidth, 285);
  for (QLabel* moved : {lbl_total, total_ttc_devis, lbl_devise}) {
    moved->move(moved->x(), Twips::toPixels(kBalanceRowTop));
  }
  for (QLabel* hidden : {secondCurrencyCaption_, total_fr, lbl_autre_devise}) hidden->hide();
  return paymentsLabel_;
}

void DocumentEditor::cancelOnEscape(QWidget* control) {
  cancelKeys_.push_back(control);
  control->installEventFilter(this);
}

void DocumentEditor::finishControls() {
  std::vector<QWidget*> chain = {reference, designation, qte,           puht,         r,
                                 tva,       btn_ajouter, btn_supprimer, commentaires, port};
  if (depositBox_) chain.push_back(depositBox_);
  chain.insert(chain.end(), {btn_annuler, btn_enregistrer, btn_references});
  for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
  commentaires->setTabChangesFocus(true);
}

void DocumentEditor::createColumns() {
  ListDevis->clear();
  ListDevis->setColumnCount(LineEntry::kColumns);
  QStringList titles;
  for (const GridColumn& c : kGridColumns) titles << QString::fromUtf8(c.title);
  ListDevis->setHeaderLabels(titles);
  for (int i = 0; i < LineEntry::kColumns; ++i) {
    ListDevis->headerItem()->setTextAlignment(i, kGridColumns[i].alignment | Qt::AlignVCenter);
    ListDevis->setColumnWidth(i, Twips::toPixels(kGridColumns[i].width));
  }
}

void DocumentEditor::Form_Load() {
  setGeometry(Twips::toPixels(kDesignedLeft), Twips::toPixels(kDesignedTop), width(), height());
  ClearFormDevis();
  createColumns();
  // Beside the editor the reference picker is shown or hidden as the main window's selectref_affiche says.
  MainWindow& main = MainWindow::get();
  if (main.selectref_affiche == 1) {
    form<FormSelectRef>().show();
  } else if (Forms::isLoaded<FormSelectRef>()) {
    form<FormSelectRef>().hide();
  }
  lbl_devise_details->setText(QStringLiteral("Tous nos tarifs sont en ") + main.devise_details);
  lbl_devise->setText(main.devise);
}

// ---- Lists

void DocumentEditor::RefreshTVA(const QString& taux) {
  const QSignalBlocker quiet(tva);
  RateList::fill(tva, MainWindow::get().cnx, taux);
}

void DocumentEditor::RefreshClient() {
  refillClients(true);
}

bool DocumentEditor::refillLists(OnError policy) {
  const bool clients = refillClients(false);
  if (!categoryList_) return clients;
  if (!clients && policy == OnError::Stop) {
    // The categories are not read then: they show none, rather than the document before's.
    const QSignalBlocker quiet(categoryList_);
    categoryList_->clear();
    return false;
  }
  return refillCategories(false) && clients;
}

void DocumentEditor::RefreshCategorie() {
  refillCategories(true);
}

bool DocumentEditor::refillClients(bool whileEntered) {
  // A refresh while the document is entered (back from the client file or a picker) keeps the
  // client chosen; an opening selects the stored document's client, or none for a new document.
  const QString chosen = clientKey();
  QString error;
  const std::vector<ClientListEntry> entries = ClientStore::forEditors(&error);
  if (!error.isEmpty()) {
    reportUnreadable(QStringLiteral("La liste des clients n'a pas pu être lue"), error);
    // While the document is being entered the list keeps its clients and the one chosen; at an
    // opening it lists none, rather than the clients and the choice of the document before.
    if (whileEntered) return false;
  }
  {
    const QSignalBlocker quiet(client);
    client->clear();
    client->addItem(QStringLiteral(" - Veuillez sélectionner -"), kNoClientKey);
    client->setCurrentIndex(0);
    const int storedClient = mode_modification == 1 ? id_client_piece.toInt() : 0;
    for (const ClientListEntry& entry : entries) {
      client->addItem(entry.text, entry.key);
      const bool selected = whileEntered ? entry.key == chosen : storedClient != 0 && idFromKey(entry.key) == storedClient;
      if (selected) client->setCurrentIndex(client->count() - 1);
    }
  }
  // The same client still chosen: the choices that follow it (the credit note's linked invoice)
  // stay as the user made them.
  if (whileEntered && clientKey() == chosen) {
    clientShownAgain();
  } else {
    clientChanged();
  }
  return error.isEmpty();
}

bool DocumentEditor::refillCategories(bool whileEntered) {
  // As for the clients: a refresh while the document is entered (back from the category editor)
  // keeps the category chosen; an opening selects the stored document's.
  std::optional<int> chosen;
  if (whileEntered && categoryList_->currentIndex() >= 0) chosen = categoryList_->currentData().toInt();
  if (!whileEntered && mode_modification == 1) chosen = id_categorie_piece;
  QString error;
  auto categories = categoriesWithIds(MainWindow::get().cnx, &error);
  if (!error.isEmpty()) {
    reportUnreadable(QStringLiteral("La liste des catégories n'a pas pu être lue"), error);
    // The same as for the clients: kept while in use, none at an opening.
    if (whileEntered) return false;
    categories.clear();
  }
  const QSignalBlocker quiet(categoryList_);
  categoryList_->clear();
  int selected = -1;
  for (const auto& [id, name] : categories) {
    // Each entry carries its category's id: names that the database holds equal (letter case,
    // accents) are still different categories.
    categoryList_->addItem(name, id);
    if (chosen && id == *chosen) selected = categoryList_->count() - 1;
  }
  // No category is chosen until the user picks one (or the stored one is found).
  categoryList_->setCurrentIndex(selected);
  return error.isEmpty();
}

QString DocumentEditor::clientKey() const {
  return client->currentIndex() < 0 ? QString() : client->currentData().toString();
}

void DocumentEditor::takeReference(const QString& code, const QString& designationText,
                                   const QString& priceExcludingVat, const QString& rate) {
  ht->setChecked(true);
  ttc->setChecked(false);
  reference->setText(code);
  designation->setText(designationText);
  puht->setText(priceExcludingVat);
  activateWindow();
  qte->setFocus();
  r->setText(QStringLiteral("0"));
  RefreshTVA(rate);
}

void DocumentEditor::RefreshTotalClient() {
  if (design_.creditNote) return;  // a credit note shows no purchase total
  QString key = clientKey();
  key.remove(u'#');
  bool isNumber = false;
  const int idClient = key.toInt(&isNumber);
  if (!isNumber || idClient == 0) {
    lbl_total_achat->setText(QStringLiteral("0.00"));
    return;
  }
  QString error;
  const std::vector<DocumentRecord> invoices = DocumentStore::invoicesOf(MainWindow::get().cnx, idClient, &error);
  if (!error.isEmpty()) {
    // No figure stands for invoices that were not read.
    lbl_total_achat->clear();
    reportUnreadable(QStringLiteral("Le total des achats du client n'a pas pu être lu"), error);
    return;
  }
  double sum = 0;
  // An invoice whose carriage or any line is not made of numbers (or its deposit, where the kind
  // reads it) counts for nothing.
  for (const DocumentRecord& invoice : invoices) {
    const std::optional<double> carriage = NumberText::parse(invoice.port);
    const std::optional<double> deposit = NumberText::parse(invoice.acompte);
    if (!carriage || (design_.purchaseTotalNeedsDeposit && !deposit) || !PurchaseTotal::readable(invoice.contenu))
      continue;
    sum += calcul_total(invoice.contenu, *carriage, deposit.value_or(0));
  }
  if (design_.purchaseTotalCountsScreen && mode_modification != 1)
    sum += NumberText::valueOr0(totaux->text());
  lbl_total_achat->setText(NumberText::fixed(sum, 2));
}

// ---- Layers

void DocumentEditor::showLayer(bool stored) {
  lbl_encart->setText(MainWindow::get().*design_.encart);
  lbl_titre->setText(stored ? design_.editTitle : design_.newTitle);
  // A new client can be created for a new document only (never from a credit note).
  btn_nouveauclient->setVisible(!stored && !design_.creditNote);
  Frame_nouveauclient->setVisible(!stored && !design_.creditNote);
  btn_enregistrer->setText(QStringLiteral("&Enregistrer"));
  setWindowTitle(stored ? design_.editCaption : design_.newCaption);
  mode_modification = stored ? 1 : 0;
}

void DocumentEditor::nouveau_layer() {
  showLayer(false);
  for (QPushButton* b : {transformToOrder_, transformToInvoice_}) {
    if (b) b->hide();
  }
  btn_enregistrer->show();
  btn_ajouter->show();
  btn_supprimer->show();
  lbl_transforme->clear();
}

void DocumentEditor::modification_layer() {
  showLayer(true);
  if (transformToInvoice_) transformToInvoice_->show();

  const int id = id_piece.trimmed().toInt();
  if (id == 0) {
    MsgBox(QStringLiteral("identifiant facture non valide"));
    return;
  }
  id_piece = QString::number(id);
  storedPort_.reset();
  storedDeposit_.reset();
  storedComments_.reset();
  // The stored row, then the lists: a failure is told once.
  const DatabaseAction action;
  QString error;
  const std::optional<DocumentRecord> row = DocumentStore::read(MainWindow::get().cnx, id, &error);
  if (failed(error, OnError::Stop)) return;
  if (!row) {
    reportDocumentGone();
    return;
  }
  id_client_piece = QString::number(row->id_client);
  readStoredRow(*row);

  // A transformed quote or order is shown read-only; a credit note's `transforme` holds the invoice
  // it is linked to, and it stays open to change.
  const bool transformed = !row->transforme.isEmpty() && design_.kind->readOnlyOnceTransformed;
  for (QPushButton* b :
       {btn_enregistrer, transformToOrder_, transformToInvoice_, btn_ajouter, btn_supprimer}) {
    if (b) b->setVisible(!transformed);
  }
  lbl_transforme->setText(transformed ? design_.transformedNotice : QString());

  lbl_date->setText(DateText::display(row->date_creation));
  {
    // The stored carriage and deposit are shown as the register reads them, a "." being no decimal
    // comma there: one that is no number is said as a typed one is, and its box holds the 0 that
    // the register counts. A credit note has no carriage: it stores "0", and counts none.
    const QScopedValueRollback strict(showingStoredAmounts_, true);
    port->setText(design_.creditNote ? QStringLiteral("0") : row->port);
    if (depositBox_) depositBox_->setText(row->acompte);
  }
  storedPort_ = row->port;
  storedDeposit_ = row->acompte;
  commentaires->setPlainText(DocumentText::decodeComments(row->commentaires, design_.commentMarkerCase));
  storedComments_ = StoredComments{row->commentaires, boxText(commentaires)};

  const std::vector<LineEntry::KeptLine> kept = enterStoredLines(DocumentText::readContenu(row->contenu));

  // The lists, which select the stored client and category; the client's purchase total is
  // computed then, once, for the client the document is for.
  refillLists(OnError::Stop);
  if (!kept.empty()) {
    const LineEntry::Message m = LineEntry::keptLinesMessage(kept);
    MsgBox(m.text, m.style, kAttention);
  }
}

void DocumentEditor::readStoredRow(const DocumentRecord& row) {
  id_categorie_piece = row.id_categorie;
}

void DocumentEditor::ClearFormDevis() {
  const DatabaseAction action;
  MainWindow& main = MainWindow::get();
  lbl_client->setText(main.libelle_client);
  lbl_port->setText(main.libelle_port);
  lbl_date->setText(DateText::display(Desktop::current().today()));
  if (!refillLists(design_.clearPolicy) && design_.clearPolicy == OnError::Stop) return;
  ListDevis->clear();
  ttc->setChecked(true);
  for (QLineEdit* box : {reference, designation, qte, puht}) box->clear();
  r->setText(QStringLiteral("0"));
  bases_ht->clear();
  total_remise->clear();
  {
    const QSignalBlocker quiet(tva);
    tva->clear();
    for (double rate : {main.TauxTVA1, main.TauxTVA2, main.TauxTVA3, main.TauxTVA4}) {
      tva->addItem(NumberText::shortest(rate));
    }
    tva->setCurrentIndex(0);
  }
  mt_tva->clear();
  port->clear();
  totaux->clear();
  if (depositBox_) depositBox_->clear();
  total_ttc_devis->clear();
  total_fr->clear();
  commentaires->clear();
  lbl_entete1->setText(main.ligne1_entete);
  lbl_entete2->setText(main.ligne2_entete);
  lbl_entete3->setText(main.ligne3_entete);
  lbl_entete4->setText(main.ligne4_entete);
  lbl_entete5->setText(main.ligne5_entete);
  if (design_.clearSetsNotice) lbl_encart->setText(main.*design_.encart);
  lbl_devise->setText(main.devise);
  lbl_autre_devise->setText(main.autre_devise);
  showLogo();
}

void DocumentEditor::showLogo() {
  MainWindow& main = MainWindow::get();
  if (design_.clearDefaultsLogo && main.logo.isEmpty()) {
    main.logo = Desktop::current().programFolder() + QStringLiteral("/Images/Logo.bmp");
  }
  if (main.logo.isEmpty()) {
    img_logo->clear();
    return;
  }
  // A picture that cannot be loaded leaves the one shown before.
  const QPixmap picture(main.logo);
  if (!picture.isNull()) img_logo->setPixmap(picture);
}

// ---- Lines

void DocumentEditor::btn_ajouter_Click() {
  addEnteredLine(std::nullopt);
}

void DocumentEditor::addEnteredLine(const std::optional<QString>& storedRate) {
  for (QLineEdit* box : {puht, qte, r}) box->setText(NumberText::typed(box->text()));
  LineEntry::Entry entry;
  entry.reference = reference->text();
  entry.designation = designation->text();
  entry.quantity = qte->text();
  entry.unitPrice = puht->text();
  entry.discount = r->text();
  entry.rate = storedRate ? *storedRate : tva->currentText();
  entry.priceIncludesVat = ttc->isChecked();
  // A rate picked in the list must be a number; a stored line keeps the rate it was saved with.
  const LineEntry::Result result = LineEntry::evaluate(entry, design_.unitPriceDecimals, !storedRate);

  if (result.refusal != LineEntry::Refusal::None) {
    const LineEntry::Message m = LineEntry::message(result.refusal);
    MsgBox(m.text, m.style, kAttention);
    QLineEdit* emptied = nullptr;
    switch (result.refusal) {
      case LineEntry::Refusal::Quantity:
        emptied = qte;
        break;
      case LineEntry::Refusal::UnitPrice:
        emptied = puht;
        break;
      case LineEntry::Refusal::Discount:
        emptied = r;
        break;
      case LineEntry::Refusal::Rate:
      case LineEntry::Refusal::RateIncludingVat:
        tva->setFocus();
        break;
      default:
        break;
    }
    if (emptied) {
      emptied->clear();
      emptied->setFocus();
    }
  } else {
    puht->setText(result.unitPriceText);
    ListDevis->addTopLevelItem(newRow(result.cells));
    Recalcul();
    ttc->setChecked(true);
    for (QLineEdit* box : {reference, designation, qte, puht}) box->clear();
    r->setText(QStringLiteral("0"));
  }
  RefreshTotalClient();
}

QTreeWidgetItem* DocumentEditor::newRow(const LineEntry::Cells& cells) {
  auto* row = new QTreeWidgetItem;
  for (int i = 0; i < LineEntry::kColumns; ++i) {
    row->setText(i, cells[i]);
    row->setTextAlignment(i, kGridColumns[i].alignment | Qt::AlignVCenter);
  }
  return row;
}

std::vector<LineEntry::KeptLine> DocumentEditor::enterStoredLines(const std::vector<DocumentText::Line>& lines) {
  // Each stored line is checked as the add routine checks a line typed excluding VAT with its own
  // rate, whether or not the rate list holds it, and its row is the one that routine would show.
  // A line that the add routine would refuse is never dropped: it is shown as the printout reads
  // it. Every stored row keeps its stored text, which the save writes back. The rows go into the
  // grid together and the totals are computed once, from the whole grid.
  std::vector<LineEntry::KeptLine> kept;
  QList<QTreeWidgetItem*> rows;
  const QString* lastRate = nullptr;
  int number = 0;
  for (const DocumentText::Line& line : lines) {
    ++number;
    const LineEntry::Result entered = LineEntry::enterStored(line, design_.unitPriceDecimals);
    const bool readable = entered.refusal == LineEntry::Refusal::None;
    QTreeWidgetItem* row =
        newRow(readable ? entered.cells : LineEntry::keptCells(line, design_.unitPriceDecimals));
    row->setData(0, kStoredLineRole, line.stored);
    rows << row;
    if (readable) {
      lastRate = &line.rateText;
    } else {
      kept.push_back({number, line.stored});
    }
  }
  ListDevis->addTopLevelItems(rows);
  if (lastRate) {
    // The strip as the add routine leaves it after the last line it entered: that line's rate
    // shown in the rate list (none when the list does not hold it; the last of equal texts),
    // TTC the entry mode again, the boxes emptied and no discount.
    {
      const QSignalBlocker quiet(tva);
      int shown = -1;
      for (int i = 0; i < tva->count(); ++i) {
        if (tva->itemText(i) == *lastRate) shown = i;
      }
      tva->setCurrentIndex(shown);
    }
    ttc->setChecked(true);
    for (QLineEdit* box : {reference, designation, qte, puht}) box->clear();
    r->setText(QStringLiteral("0"));
  }
  if (!rows.isEmpty()) Recalcul();
  return kept;
}

void DocumentEditor::btn_supprimer_Click() {
  if (ListDevis->topLevelItemCount() > 0) {
    const QList<QTreeWidgetItem*> selected = ListDevis->selectedItems();
    if (!selected.isEmpty()) delete selected.first();
    Recalcul();
  }
  RefreshTotalClient();
}

QString DocumentEditor::gridContenu() const {
  return composeGridContenu().value;
}

TypedText::Composed DocumentEditor::composeGridContenu() const {
  std::vector<DocumentText::LineFields> lines;
  for (int i = 0; i < ListDevis->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListDevis->topLevelItem(i);
    DocumentText::LineFields fields{row->text(LineEntry::kReference), row->text(LineEntry::kDesignation),
                                    row->text(LineEntry::kQuantity),  row->text(LineEntry::kUnitPrice),
                                    row->text(LineEntry::kRate),      row->text(LineEntry::kDiscount)};
    const QVariant stored = row->data(0, kStoredLineRole);
    if (stored.isValid()) fields.kept = stored.toString();
    lines.push_back(std::move(fields));
  }
  // A typed text is named by its column and line; a stored line as a whole.
  return DocumentText::composeContenu(lines, [this](int line, int field) {
    if (field < 0) return QStringLiteral("Ligne %1").arg(line);
    const int column = field == 0 ? LineEntry::kReference : LineEntry::kDesignation;
    return ListDevis->headerItem()->text(column) + QStringLiteral(" de la ligne %1").arg(line);
  });
}

// ---- Totals

void DocumentEditor::Recalcul() {
  if (ListDevis->topLevelItemCount() == 0) {
    for (QLabel* figure : {bases_ht, total_remise, mt_tva, totaux, total_ttc_devis, total_fr})
      figure->clear();
    return;
  }
  std::vector<DocumentText::Line> lines;
  for (int i = 0; i < ListDevis->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = ListDevis->topLevelItem(i);
    // A stored line counts as the register and the printout read its stored text, which the
    // save writes back: its unit price with every decimal stored, not the grid's rounded one.
    const QVariant stored = row->data(0, kStoredLineRole);
    if (stored.isValid()) {
      lines.push_back(DocumentText::readLine(stored.toString()));
      continue;
    }
    DocumentText::Line l;
    l.quantity = NumberText::valueOr0(row->text(LineEntry::kQuantity));
    l.unitPrice = NumberText::valueOr0(row->text(LineEntry::kUnitPrice));
    l.discount = NumberText::valueOr0(row->text(LineEntry::kDiscount));
    l.rate = NumberText::valueOr0(row->text(LineEntry::kRate));
    lines.push_back(l);
  }
  const DocumentTotals lineTotals = DocumentTotals::of(lines, 0);
  bases_ht->setText(NumberText::fixed(lineTotals.ht, 2));
  total_remise->setText(NumberText::fixed(lineTotals.remise, 2));
  mt_tva->setText(NumberText::fixed(lineTotals.tva, 2));

  // Writing the carriage back runs its check once more when a "." became ",". A credit note
  // stores no carriage, and so counts none.
  const QString carriage = NumberText::typed(port->text());
  writeBack(port, carriage);
  const double total = lineTotals.ttc + (design_.creditNote ? 0 : NumberText::valueOr0(carriage));
  totaux->setText(NumberText::fixed(total, 2));
  const double deposit = depositBox_ ? NumberText::valueOr0(depositBox_->text()) : 0;
  const double payments = paymentsLabel_ ? NumberText::valueOr0(paymentsLabel_->text()) : 0;
  // Payments that could not be read leave their figure empty, and so the amount still due.
  if (paymentsLabel_ && paymentsLabel_->text().isEmpty()) {
    total_ttc_devis->clear();
  } else {
    total_ttc_devis->setText(NumberText::fixed(total - deposit - payments, 2));
  }
  total_fr->setText(NumberText::fixed(NumberText::rounded(total, 2) * MainWindow::get().taux_conversion, 2));
}

void DocumentEditor::watchAmountBox(QLineEdit* box, bool dotIsComma) {
  amountBoxes_.push_back({box, dotIsComma});
  const AmountBox watched = amountBoxes_.back();
  // textChanged is raised only by a real change, typed or written by a routine.
  connect(box, &QLineEdit::textChanged, this, [this, watched] { amountBoxChanged(watched); });
  box->installEventFilter(this);
}

void DocumentEditor::amountBoxChanged(const AmountBox& watched) {
  QLineEdit* box = watched.box;
  if (box->text().isEmpty()) {
    box->setText(QStringLiteral("0"));
    Recalcul();
    return;
  }
  const QString tested =
      watched.dotIsComma && !showingStoredAmounts_ ? NumberText::typed(box->text()) : box->text();
  // Texts met on the way to a number ("1," or "-") are let through while the user types.
  if (LineEntry::amountOnTheWay(tested)) {
    Recalcul();
    return;
  }
  MsgBox(QStringLiteral("Veuillez entrer une valeur numérique dans ce champs."), MsgStyle::OkOnly,
         kAttention);
  box->setText(QStringLiteral("0"));
  box->setFocus();
}

void DocumentEditor::settleAmountBoxes() {
  for (const AmountBox& watched : amountBoxes_) {
    const QString text = watched.dotIsComma ? NumberText::typed(watched.box->text()) : watched.box->text();
    if (!NumberText::parse(text)) watched.box->setText(QStringLiteral("0"));
  }
}

// ---- Keyboard and leaving fields

bool DocumentEditor::leavesTheField(const QFocusEvent* event) {
  // A popup opening (the list of a combo) or another window taking the focus is no leaving.
  switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
      return false;
    default:
      return true;
  }
}

bool DocumentEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    if (std::find(cancelKeys_.begin(), cancelKeys_.end(), watched) != cancelKeys_.end()) {
      btn_annuler_Click();
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut && leavesTheField(static_cast<QFocusEvent*>(event))) {
    if (watched == client) clientShownAgain();
    for (const AmountBox& box : amountBoxes_) {
      if (watched == box.box) settleAmountBoxes();
    }
  }
  return ChildWindow::eventFilter(watched, event);
}

// ---- Side windows, cancel, save and transformations

int DocumentEditor::nextNumber(const QString& typeFacture) {
  QString error;
  return Numbering::next(MainWindow::get().cnx, typeFacture, &error);
}

void DocumentEditor::leaveEditor() {
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  hide();
  form<FormSelectRef>().hide();
  main.activateWindow();
}

void DocumentEditor::btn_annuler_Click() {
  const QString question = mode_modification == 0 ? design_.cancelQuestion
                                                  : QStringLiteral("Voulez-vous vraiment annuler les modifications ?");
  if (MsgBox(question, MsgStyle::InformationYesNo, QStringLiteral("Confirmation")) != MsgResult::Yes) return;
  // Nothing is written and the register is not refreshed: a stored document keeps its last save.
  ClearFormDevis();
  form<FormSelectRef>().clear_baspage();
  leaveEditor();
}

void DocumentEditor::openSideWindow(QWidget& window) {
  setEnabled(false);
  form<FormSelectRef>().setEnabled(false);
  window.show();
  window.raise();
  window.activateWindow();
}

void DocumentEditor::backFromSideWindow() {
  setEnabled(true);
  form<FormSelectRef>().setEnabled(true);
  show();
  raise();
  activateWindow();
}

void DocumentEditor::btn_selection_client_Click() {
  FormSelectClient& picker = form<FormSelectClient>();
  openSideWindow(picker);
  picker.type_piece = design_.kind->clientPickerWord;
  picker.Reset();
}

void DocumentEditor::btn_nouveauclient_Click() {
  showClientFile();
}

FormClients& DocumentEditor::showClientFile() {
  // The client file reads its record's countries and its list: a failure is told once.
  const DatabaseAction action;
  FormClients& clients = form<FormClients>();
  openSideWindow(clients);
  clients.clear_info();
  clients.refresh_ListClient();
  if (qint16* called = clients.callerFlag(design_.kind->clientFileCall)) *called = 1;
  clients.client_ajoute = 0;
  return clients;
}

bool DocumentEditor::clientSnapshotAccepted(int idClient) {
  // The document keeps a snapshot of its client's texts, composed at the save from the client
  // file: a refusal says where those texts are changed and offers that file, the document staying
  // on screen as typed. A refused read is met again, and told, by the save itself.
  QString error;
  const std::optional<QString> refused = ClientStore::ficheClientRefusal(MainWindow::get().cnx, idClient, &error);
  if (!refused) return true;
  const QString text =
      QStringLiteral("La pièce commerciale n'a pas été enregistrée : les textes en cause sont ceux de la fiche "
                     "client, que la pièce reprend à chaque enregistrement.\n\n") +
      *refused +
      QStringLiteral("\n\nVoulez-vous ouvrir la fiche de ce client pour les corriger ? La pièce reste ouverte "
                     "telle que vous l'avez saisie : enregistrez-la de nouveau une fois la fiche corrigée.");
  if (MsgBox(text, MsgStyle::ExclamationYesNo, QStringLiteral("Erreur bloquante")) == MsgResult::Yes) {
    // The file opens on this client; when it hands the editor back, the client list is read again
    // with this client still chosen.
    showClientFile().showClient(idClient);
  }
  return false;
}

void DocumentEditor::btn_references_Click() {
  // The choice holds for the next documents too; the editor stays enabled either way.
  MainWindow& main = MainWindow::get();
  FormSelectRef& picker = form<FormSelectRef>();
  if (main.selectref_affiche != 1) {
    main.selectref_affiche = 1;
    picker.Form_Load();
    picker.show();
    picker.type_piece = design_.kind->referencePickerWord;
  } else {
    main.selectref_affiche = 0;
    picker.hide();
  }
}

void DocumentEditor::btn_enregistrer_Click() {
  // A carriage box left on "-" or "," by a keyboard shortcut counts as 0.
  settleAmountBoxes();
  auto refuse = [](const QString& message) {
    MsgBox(message, MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
  };
  const StoredDate date = DateText::fromDisplay(lbl_date->text());
  if (lbl_date->text().isEmpty() || !date.isValid()) {
    refuse(QStringLiteral("La date du jour n'a pas été correctement insérée, merci de contacter le développeur de Brevix."));
    return;
  }
  // "#RIEN", or no entry selected at all (an empty key), means that no client is chosen.
  const int idClient = QString(clientKey()).remove(u'#').toInt();
  if (idClient <= 0) return refuse(design_.noClientMessage);
  if (ListDevis->topLevelItemCount() == 0) return refuse(design_.emptyMessage);
  if (NumberText::valueOr0(total_ttc_devis->text()) < 0) return refuse(design_.negativeMessage);
  if (categoryList_ && categoryList_->currentText().isEmpty()) return refuse(noCategoryMessage_);
  if (!checkBeforeSave()) return;
  // Every typed text must fit a backup of the base as it will be stored: the lines joined into
  // the document's `contenu`, and the comments with their line-break marks.
  const TypedText::Composed contenu = composeGridContenu();
  if (showsRefusal(TypedText::refusal(contenu))) return;
  // Comments the user did not change are written back as they were stored, whatever marks they
  // hold (in the program's own form when a backup could not hold them so); typed ones must read
  // back as typed in every editor and in the printout.
  const QString typedComments = boxText(commentaires);
  const bool commentsKept = mode_modification != 0 && storedComments_ && storedComments_->shown == typedComments;
  const TypedText::CommentsToStore comments =
      commentsKept ? TypedText::keptComments(commentsCaption_->text(), storedComments_->stored, typedComments)
                   : TypedText::typedComments(commentsCaption_->text(), typedComments);
  if (showsRefusal(comments.refusal)) return;
  if (!clientSnapshotAccepted(idClient)) return;
  if (!design_.saveQuestion.isEmpty() &&
      MsgBox(design_.saveQuestion, MsgStyle::InformationYesNo, QStringLiteral("Confirmation")) != MsgResult::Yes) {
    return;
  }

  DocumentStore::Draft draft;
  draft.typeFacture = design_.kind->typeFacture;
  draft.idPiece = mode_modification != 0 ? id_piece.toInt() : 0;
  draft.date = date;
  draft.idClient = idClient;
  draft.contenu = contenu.value;
  // The box shows the stored carriage as the register reads it: while it holds that number, the
  // stored text goes back unchanged.
  draft.port = amountToStore(port->text(), mode_modification != 0 ? storedPort_ : std::nullopt, true);
  if (depositBox_) takeDeposits(draft);
  draft.commentaires = comments.value;
  completeDraft(draft);

  // The save, then the emptied editor and the register: a failure is told once.
  const DatabaseAction action;
  QString error;
  if (DocumentStore::save(MainWindow::get().cnx, draft, &error) == 0) {
    // Nothing was stored: the editor stays as it is, with everything typed.
    refuse(QStringLiteral("La pièce commerciale n'a pas été enregistrée.\n\n") + error);
    return;
  }
  mode_modification = 0;
  ClearFormDevis();
  leaveEditor();
  MainWindow::get().Refresh_ListItems();
}

void DocumentEditor::takeDeposits(DocumentStore::Draft& draft) const {
  const FormAcompte& window = form<FormAcompte>();
  draft.depositsReadWhole = window.readWhole();
  for (const PaymentWindow::ListedRow& listed : window.rows()) {
    const PaymentRow& row = listed.row;
    draft.deposits.push_back({row.date, row.mode, row.amount, row.provenance, listed.asRead});
  }
  // The stored total goes back as stored while the user changed no deposit and the box holds the
  // number that the register reads from it: what the register then shows is what the editor showed.
  const bool asRead = !window.changedByUser();
  draft.acompte =
      amountToStore(depositBox_->text(), mode_modification != 0 ? storedDeposit_ : std::nullopt, asRead);
}

void DocumentEditor::transformInto(const QString& target, const QString& question, const QString& warning) {
  if (MsgBox(question + QStringLiteral("\n\nSi vous avez cliqué sur ce bouton sans avoir enregistré\n") + warning,
             MsgStyle::InformationYesNo, QStringLiteral("Confirmation de transformation")) != MsgResult::Yes) {
    return;
  }
  // The transformation, then the register and the new document's editor: a failure is told once.
  const DatabaseAction action;
  QString error;
  MainWindow& main = MainWindow::get();
  int numero = 0;
  const int newId =
      DocumentStore::transform(main.cnx, id_piece.toInt(), target, Desktop::current().today(), &error, &numero);
  if (newId == 0) {
    // The source is left as it was and nothing new is stored.
    MsgBox(QStringLiteral("La transformation n'a pas été effectuée.\n\n") + error, MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  mode_modification = 0;
  ClearFormDevis();
  leaveEditor();
  // A register that cannot be read says that the new document was made, which may not open.
  main.refreshAfter(QStringLiteral("La pièce %1 a été créée par la transformation")
                        .arg(DocumentKind::numeroAffiche(target, numero)));
  main.openDocument(newId);
}
