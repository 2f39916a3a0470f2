/*
 * Builds, shows and deletes the rows of the document register. build reads one facture record into
 * 13 text cells by calling the main window's computations, which write their results into its
 * shared variables. Each call therefore overwrites est_imprime_courant, nom_client, the totals,
 * total_versements and reste_a_payer. addRow turns a row into a list item keyed "id#", with its
 * colour and weight taken from the row's state. mayDelete and deleteDocument query the database
 * directly, without going through the main window.
 */
#include "shell/Register.h"

#include <QIcon>
#include <QTreeWidget>

#include "common/Colours.h"
#include "common/Database.h"
#include "common/DateText.h"
#include "common/DocumentKind.h"
#include "common/NumberText.h"
#include "shell/Form1.h"

namespace {

// The register key is stored in this role of column 0, and the hidden id is read back from there.
constexpr int kKeyRole = Qt::UserRole;
// Filler for the deposit, payments and balance cells of a quote, which has none of these amounts.
const QString kNoAmount = QStringLiteral(" - ");

}  // namespace

QString RegisterRow::key(int idFacture) { return QString::number(idFacture) + u'#'; }

// Every "#" is removed before parsing, e.g. "42#" gives 42 and "abc#" gives 0.
int RegisterRow::idFromKey(const QString& key) {
  QString digits = key;
  digits.remove(u'#');
  bool ok = false;
  const int id = digits.toInt(&ok);
  return ok ? id : 0;
}

RegisterRow RegisterRow::build(Form1& f, const Query& rs) {
  RegisterRow row;
  row.idFacture = rs.integer("id_facture");
  const QString type = rs.text("type_facture");
  f.est_imprime_courant = rs.text("est_imprime");
  // Each amount is shown with two decimals followed by the main window's currency label.
  auto amount = [&f](double value) { return NumberText::fixed(value, 2) + u' ' + f.devise; };

  row.cells[0] = DocumentKind::numeroAffiche(type, rs.integer("numero_facture"));
  row.cells[1] = type;
  row.cells[2] = f.extract_categorie(rs.integer("id_categorie"));
  f.extract_nom(rs.text("client"));
  row.cells[3] = f.nom_client;
  row.cells[4] = DateText::display(rs.date("date_creation"));
  const double port = NumberText::valueOr0(rs.text("port"));
  const double acompte = NumberText::valueOr0(rs.text("acompte"));
  // This must run before cells 5 to 9 are filled, because it is what sets total_ht, total_remise,
  // total_tva and total_ttc for this record.
  f.calcul_total(rs.text("contenu"), port, acompte);
  row.cells[5] = amount(f.total_ht);
  row.cells[6] = amount(f.total_remise);
  row.cells[7] = amount(f.total_tva);
  row.cells[8] = amount(port);
  row.cells[9] = amount(f.total_ttc);
  if (type != DocumentKind::kDevis) {
    row.cells[10] = amount(acompte);
    // This sets total_versements for this document only, so cell 11 has to be read right after it.
    f.calcul_versement(QString::number(row.idFacture));
    row.cells[11] = amount(f.total_versements);
    // For example, TTC 120, payments 50 and deposit 20 leave 50 to pay. A quote never reaches this
    // line, so reste_a_payer keeps the previous row's value.
    f.reste_a_payer = f.total_ttc - f.total_versements - acompte;
    row.cells[12] = amount(f.reste_a_payer);
  } else {
    row.cells[10] = row.cells[11] = row.cells[12] = kNoAmount;
  }
  row.printed = f.est_imprime_courant == QLatin1String("oui");

  // A transformed credit note is not marked Transformed. Since it is not an invoice either, it
  // stays Current.
  if (!rs.text("transforme").isEmpty() && type != DocumentKind::kAvoir) {
    row.state = State::Transformed;
  } else if (type == DocumentKind::kFacture) {
    // An invoice still owing more than 0.009 is shown in red.
    row.state = f.reste_a_payer > 0.009 ? State::Unpaid : State::Paid;
  }
  return row;
}

namespace Register {

void addRow(QTreeWidget* list, const RegisterRow& row) {
  // The icon is built once, on the first call, and every later row shares it.
  static const QIcon printedMark = QIcon::fromTheme(QStringLiteral("document-print"));
  auto* item = new QTreeWidgetItem;
  for (int i = 0; i < 13; ++i) item->setText(i, row.cells[i]);
  item->setData(0, kKeyRole, RegisterRow::key(row.idFacture));
  // The money columns 5 to 12 are right-aligned and the date column 4 is centred.
  for (int i = 5; i < 13; ++i) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(4, Qt::AlignHCenter | Qt::AlignVCenter);
  if (row.printed) item->setIcon(0, printedMark);

  QColor colour = Colours::kActiveTitleBar;
  bool bold = false;
  // A Current row keeps the title-bar colour and normal weight. Only unpaid and paid invoices are
  // bold.
  switch (row.state) {
    case RegisterRow::State::Transformed: colour = Colours::kTransformed; break;
    case RegisterRow::State::Unpaid: colour = Colours::kUnpaid; bold = true; break;
    case RegisterRow::State::Paid: colour = Colours::kPaid; bold = true; break;
    case RegisterRow::State::Current: break;
  }
  QFont font = list->font();
  font.setBold(bold);
  for (int i = 0; i < 13; ++i) {
    item->setForeground(i, colour);
    if (bold) item->setFont(i, font);
  }
  list->addTopLevelItem(item);
}

// For example, with invoices numbered 1 to 7, invoice 7 may be deleted and invoice 6 may not. A
// quote returns true without the second query. When the first read finds no row but did not fail,
// the message says the document no longer exists.
std::optional<bool> mayDelete(const Database& db, int idFacture, QString* error) {
  Query doc = db.run(QStringLiteral("SELECT type_facture, numero_facture FROM facture WHERE id_facture = ?"),
                     {idFacture});
  if (!doc.next()) {
    *error = doc.ok() ? QStringLiteral("Cette pièce commerciale n'existe plus.") : doc.error();
    return std::nullopt;
  }
  const QString type = doc.text("type_facture");
  if (type == DocumentKind::kDevis) return true;
  Query highest = db.run(QStringLiteral("SELECT MAX(numero_facture) AS max FROM facture WHERE type_facture = ?"),
                         {type});
  if (!highest.next()) {
    *error = highest.ok() ? QStringLiteral("Le plus grand numéro de ce type de pièce n'a pas pu être lu.")
                          : highest.error();
    return std::nullopt;
  }
  return highest.integer("max") == doc.integer("numero_facture");
}

// The three statements run in this order, and the first one that fails stores the driver's text
// and returns false, which skips the rest.
bool deleteDocument(Database& db, int idFacture, QString* error) {
  return inTransaction(db, [&] {
    for (const char* sql : {"DELETE FROM facture WHERE id_facture = ?", "DELETE FROM versement WHERE id_facture = ?",
                            "DELETE FROM acompte WHERE id_facture = ?"}) {
      const Query q = db.run(QString::fromLatin1(sql), {idFacture});
      if (!q.ok()) {
        *error = q.error();
        return false;
      }
    }
    return true;
  }, error);
}

}  // namespace Register
