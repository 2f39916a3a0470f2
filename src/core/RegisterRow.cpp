/*
 * Builds one register line from a document record and its figures: cells 0 to 12 as text, plus the
 * totals, the balance and a state kept as values. Amounts are two-decimal texts followed by the
 * currency. Kinds that carry no payments show " - " in the last three cells. The kind is looked up
 * by type, and an unknown type is treated as carrying payments and showing its transformed state.
 */
#include "core/RegisterRow.h"

#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/DocumentRecord.h"
#include "core/DocumentText.h"
#include "core/NumberText.h"

namespace {
const QString kNoAmount = QStringLiteral(" - ");
}

// 42 gives "42#"; idFromKey removes every '#' and reads the rest, giving 0 when that is not an
// integer.
QString RegisterRow::key(int idFacture) { return QString::number(idFacture) + u'#'; }

int RegisterRow::idFromKey(const QString& key) {
  QString digits = key;
  digits.remove(u'#');
  bool ok = false;
  const int id = digits.toInt(&ok);
  return ok ? id : 0;
}

RegisterRow RegisterRow::build(const DocumentRecord& d, const DocumentFigures& figures, const QString& devise) {
  RegisterRow row;
  row.idFacture = d.id_facture;
  const QString& type = d.type_facture;
  const EditorKind* kind = EditorKinds::byType(type);
  auto amount = [&devise](double value) { return NumberText::fixed(value, 2) + u' ' + devise; };

  row.cells[0] = DocumentKind::numeroAffiche(type, d.numero_facture);
  row.cells[1] = type;
  row.cells[2] = figures.categorie;
  row.nomClient = DocumentText::snapshotName(d.client);
  row.cells[3] = row.nomClient;
  row.cells[4] = DateText::display(d.date_creation);
  const double port = NumberText::valueOr0(d.port);
  const double acompte = NumberText::valueOr0(d.acompte);
  row.totals = DocumentTotals::of(d.contenu, port);
  row.cells[5] = amount(row.totals.ht);
  row.cells[6] = amount(row.totals.remise);
  row.cells[7] = amount(row.totals.tva);
  row.cells[8] = amount(port);
  row.cells[9] = amount(row.totals.ttc);
  row.carriesPayments = kind ? kind->carriesPayments : true;
  if (row.carriesPayments) {
    row.cells[10] = amount(acompte);
    row.versements = figures.versements;
    row.cells[11] = amount(row.versements);
    // TTC 120, payments 50 and deposit 20 leave 50 to pay.
    row.resteAPayer = row.totals.ttc - row.versements - acompte;
    row.cells[12] = amount(row.resteAPayer);
  } else {
    row.cells[10] = row.cells[11] = row.cells[12] = kNoAmount;
  }
  row.printed = d.est_imprime == QLatin1String("oui");

  // A transformed document shows that state before any balance; a kind that shows neither leaves
  // the row's default state.
  if (!d.transforme.isEmpty() && (kind ? kind->showsTransformed : true)) {
    row.state = State::Transformed;
  } else if (kind && kind->showsBalanceState) {
    // An invoice still owing more than 0.009 is shown in red.
    row.state = row.resteAPayer > 0.009 ? State::Unpaid : State::Paid;
  }
  return row;
}
