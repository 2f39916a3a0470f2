/*
 * Wraps the reference table for the catalogue windows. Reads give an optional, empty when the
 * database refused; writes give a bool. Both record the driver's error in error_ through
 * refused(). applyVariation re-prices a whole rubrique inside one transaction, and on failure
 * leaves either a driver error or the code of a price it could not read.
 */
#include "core/Catalogue.h"

#include "core/ReferencePrice.h"
#include "core/Database.h"
#include "core/NumberText.h"

namespace {

// Binds each text as one statement value, in the order given.
Values bound(const std::initializer_list<QString>& texts) {
  Values values;
  for (const QString& t : texts) values.emplace_back(t);
  return values;
}

ReferenceRow rowOf(const Query& q) {
  return {q.text("id_ref"), q.text("rubrique"), q.text("designation"), q.text("puht"), q.text("tva")};
}

}  // namespace

// Every refusal clears unreadableCode_, so a code left by an earlier failed variation is never
// reported with a newer database error.
bool Catalogue::refused(const Query& q) const {
  if (q.ok()) return false;
  error_ = q.error();
  unreadableCode_.clear();
  return true;
}

std::optional<QStringList> Catalogue::rubriques() const {
  Query q = db_.run(QStringLiteral("SELECT distinct rubrique FROM reference ORDER BY rubrique ASC"));
  QStringList names;
  while (q.next()) names << q.text("rubrique");
  // Checked after the loop, so a read cut short gives nullopt rather than a partial list.
  if (refused(q)) return std::nullopt;
  return names;
}

std::optional<std::vector<ReferenceRow>> Catalogue::references(const QString& rubrique) const {
  Query q = db_.run(QStringLiteral("SELECT * FROM reference WHERE rubrique = ? AND id_ref <> '' "
                                   "ORDER BY designation ASC"),
                    {rubrique});
  std::vector<ReferenceRow> rows;
  while (q.next()) rows.push_back(rowOf(q));
  if (refused(q)) return std::nullopt;
  return rows;
}

std::optional<ReferenceRow> Catalogue::reference(const QString& code) const {
  Query q = db_.run(QStringLiteral("SELECT * FROM reference WHERE id_ref = ?"), {code});
  ReferenceRow row;
  while (q.next()) row = rowOf(q);
  if (refused(q)) return std::nullopt;
  return row;
}

std::optional<bool> Catalogue::rubriqueHasOwnRow(const QString& name) const {
  Query q = db_.run(QStringLiteral("SELECT COUNT(*) AS n FROM reference WHERE id_ref = '' AND rubrique = ?"),
                    {name});
  const bool counted = q.next();
  if (refused(q)) return std::nullopt;
  // A count that could not be fetched reads as not present.
  return counted && q.integer("n") > 0;
}

std::optional<bool> Catalogue::codeInUse(const QString& code) const {
  Query q = db_.run(QStringLiteral("SELECT COUNT(*) AS n FROM reference WHERE id_ref = ?"), {code});
  const bool counted = q.next();
  if (refused(q)) return std::nullopt;
  return counted && q.integer("n") > 0;
}

bool Catalogue::write(const QString& sql, const std::initializer_list<QString>& values) {
  return !refused(db_.run(sql, bound(values)));
}

bool Catalogue::addRubrique(const QString& name) {
  return write(QStringLiteral("INSERT INTO reference (rubrique) VALUES (?)"), {name});
}

// Every row of the rubrique is renamed, its references included.
bool Catalogue::renameRubrique(const QString& from, const QString& to) {
  return write(QStringLiteral("UPDATE reference SET rubrique = ? WHERE rubrique = ?"), {to, from});
}

// Deletes the rubrique's references along with it.
bool Catalogue::deleteRubrique(const QString& name) {
  return write(QStringLiteral("DELETE FROM reference WHERE rubrique = ?"), {name});
}

bool Catalogue::addReference(const ReferenceRow& r) {
  return write(QStringLiteral(
                   "INSERT INTO reference (id_ref, rubrique, designation, puht, tva) VALUES (?, ?, ?, ?, ?)"),
               {r.id_ref, r.rubrique, r.designation, r.puht, r.tva});
}

// With keepCode the code column is not rewritten; code always selects the row by its old code.
bool Catalogue::updateReference(const QString& code, const ReferenceRow& r, bool keepCode) {
  if (keepCode) {
    return write(
        QStringLiteral(
            "UPDATE reference SET rubrique = ?, designation = ?, puht = ?, tva = ? WHERE id_ref = ?"),
        {r.rubrique, r.designation, r.puht, r.tva, code});
  }
  return write(QStringLiteral("UPDATE reference SET id_ref = ?, rubrique = ?, designation = ?, puht = ?, tva "
                              "= ? WHERE id_ref = ?"),
               {r.id_ref, r.rubrique, r.designation, r.puht, r.tva, code});
}

bool Catalogue::deleteReference(const QString& code) {
  return write(QStringLiteral("DELETE FROM reference WHERE id_ref = ?"), {code});
}

bool Catalogue::applyVariation(const QString& rubrique, double percent, bool increase) {
  QString error;
  QString unreadableCode;
  const bool done = inTransaction(
      db_,
      [&] {
        // Prices are collected and the select closed at the end of this block before any update
        // runs.
        std::vector<std::pair<QString, double>> prices;
        {
          Query q = db_.run(
              QStringLiteral("SELECT id_ref, puht FROM reference WHERE rubrique = ? AND id_ref <> ''"),
              {rubrique});
          if (!q.ok()) {
            error = q.error();
            return false;
          }
          while (q.next()) {
            const std::optional<double> price = NumberText::parse(q.text("puht"));
            // A single unreadable price stops the whole variation before anything is written, and
            // its code is kept for the caller.
            if (!price) {
              unreadableCode = q.text("id_ref");
              return false;
            }
            prices.emplace_back(q.text("id_ref"), *price);
          }
          // References cut short would leave the rest of the rubrique at its old prices.
          if (!q.ok()) {
            error = q.error();
            return false;
          }
        }
        // A code is unique across the catalogue; naming the rubrique as well keeps the change
        // inside it even if imported rows share a code.
        for (const auto& [code, price] : prices) {
          Query u = db_.run(QStringLiteral("UPDATE reference SET puht = ? WHERE id_ref = ? AND rubrique = ?"),
                            {ReferencePrice::variedText(price, percent, increase), code, rubrique});
          if (!u.ok()) {
            error = u.error();
            return false;
          }
        }
        return true;
      },
      &error);
  // On failure both values are copied, and one of them is usually empty: the error for an
  // unreadable price, the code for a database refusal.
  if (done) return true;
  error_ = error;
  unreadableCode_ = unreadableCode;
  return false;
}
