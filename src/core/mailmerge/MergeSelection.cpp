/*
 * Builds one SQL query from the merge criteria and turns its rows into the records to merge. When
 * factures is set these are invoices. Otherwise they are clients, limited to those with invoices
 * of the listed categories when categories is set. Each condition appends its text and pushes its
 * bound value in the same call, so the "?" marks and the values stay in step. With
 * nonPayeesSeulement in invoice mode, each invoice's figures are computed and only invoices still
 * owing are kept.
 */
#include "core/mailmerge/MergeSelection.h"

#include <QStringList>

#include "core/Database.h"
#include "core/DateText.h"
#include "core/DocumentKind.h"
#include "core/NumberText.h"

namespace MergeSelection {
namespace {

// The conditions on the client `c`, each value bound.
QString clientConditions(const MergeCriteria& criteria, Values& values) {
  QString where;
  // When both flags are set, or neither, no condition is added and every client passes.
  if (criteria.particuliers && !criteria.societes) where += QStringLiteral(" AND c.societe = ''");
  if (criteria.societes && !criteria.particuliers) where += QStringLiteral(" AND c.societe <> ''");
  if (criteria.ville) {
    where += QStringLiteral(" AND c.ville = ?");
    values.push_back(*criteria.ville);
  }
  if (criteria.pays) {
    where += QStringLiteral(" AND c.pays = ?");
    values.push_back(*criteria.pays);
  }
  return where;
}

// The invoice `f` is of one of the listed categories.
QString categoryCondition(const std::vector<int>& categories, Values& values) {
  // SQL has no empty "IN ()", so an empty category list becomes an always false condition that
  // selects nothing.
  if (categories.empty()) return QStringLiteral(" AND 1 = 0");
  QStringList marks;
  for (const int id : categories) {
    // Example: categories {3, 7} give " AND f.id_categorie IN (?, ?)" and push 3 then 7.
    marks << QStringLiteral("?");
    values.push_back(id);
  }
  return QStringLiteral(" AND f.id_categorie IN (%1)").arg(marks.join(QStringLiteral(", ")));
}

}  // namespace

bool select(const Database& db, const MergeCriteria& criteria, std::vector<MergeTarget>* out,
            QString* error) {
  Values values;
  QString sql;
  MergeMode mode = MergeMode::Client;
  if (criteria.factures) {
    mode = MergeMode::Facture;
    // The type value is pushed first because its "?" comes first in the text, before the client
    // conditions.
    values.push_back(DocumentKind::kFacture);
    sql = QStringLiteral(
              "SELECT f.id_facture AS id, f.contenu, f.port, f.acompte FROM facture f "
              "INNER JOIN client c ON c.id_client = f.id_client WHERE f.type_facture = ?") +
          clientConditions(criteria, values);
    if (criteria.categories) sql += categoryCondition(*criteria.categories, values);
    sql += QStringLiteral(" AND f.date_creation >= ? AND f.date_creation <= ? ORDER BY f.id_facture");
    // A creation date with a day 0 counts as the first day of its month.
    values.push_back(DateText::firstCountedOn(criteria.debut));
    values.push_back(criteria.fin);
  } else if (criteria.categories) {
    values.push_back(DocumentKind::kFacture);
    sql = QStringLiteral(
              "SELECT DISTINCT c.id_client AS id FROM client c "
              "INNER JOIN facture f ON f.id_client = c.id_client WHERE f.type_facture = ?") +
          clientConditions(criteria, values) + categoryCondition(*criteria.categories, values) +
          QStringLiteral(" ORDER BY c.id_client");
  } else {
    // "WHERE 1 = 1" lets every condition begin with " AND".
    sql = QStringLiteral("SELECT c.id_client AS id FROM client c WHERE 1 = 1") +
          clientConditions(criteria, values) + QStringLiteral(" ORDER BY c.id_client");
  }

  Query q = db.run(sql, values);
  if (!q.ok()) {
    if (error) *error = q.error();
    return false;
  }
  struct Row {
    int id;
    QString contenu, port, acompte;
  };
  // All rows are fetched before any payments query runs, so the selection query is finished first.
  std::vector<Row> rows;
  while (q.next()) {
    // contenu is read only in invoice mode; port and acompte matter only there too.
    rows.push_back({q.integer("id"), mode == MergeMode::Facture ? q.text("contenu") : QString(),
                    q.text("port"), q.text("acompte")});
  }
  // Records cut short are not all of them: the merge does not run over part of them.
  if (!q.ok()) {
    if (error) *error = q.error();
    return false;
  }
  std::vector<MergeTarget> targets;
  for (const Row& row : rows) {
    if (mode == MergeMode::Facture && criteria.nonPayeesSeulement) {
      QString paymentsError;
      const InvoiceFigures figures =
          InvoiceFigures::of(db, row.id, row.contenu, NumberText::valueOr0(row.port),
                             NumberText::valueOr0(row.acompte), &paymentsError);
      // An invoice whose payments cannot be read stops the whole selection rather than being
      // skipped.
      if (!paymentsError.isEmpty()) {
        if (error) *error = paymentsError;
        return false;
      }
      if (!figures.stillOwing()) continue;
    }
    targets.push_back({mode, row.id});
  }
  *out = std::move(targets);
  return true;
}

}  // namespace MergeSelection
