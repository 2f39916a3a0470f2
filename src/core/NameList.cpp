/*
 * Builds the four SQL texts of a name list once, in the private constructor, and runs them through
 * Database on each call. Every call reports failure through succeeded, which fills the optional
 * error text. The two lists are function-local statics handed out by reference. categoriesWithIds
 * reads the categorie table itself and pairs each id with its name.
 */
#include "core/NameList.h"

#include "core/Database.h"

namespace {

// A null error pointer is allowed: the outcome is still returned, and only the driver's words are
// dropped.
bool succeeded(const Query& q, QString* error) {
  if (q.ok()) return true;
  if (error) *error = q.error();
  return false;
}

}  // namespace

NameList::NameList(const char* table, const char* column) : table_(QString::fromLatin1(table)), column_(column) {
  const QString t = QString::fromLatin1(table);
  const QString c = QString::fromLatin1(column);
  // Table and column are spliced in as text, not bound; the only callers are the two factories,
  // which pass fixed literals.
  select_ = QStringLiteral("SELECT * FROM %1 ORDER BY %2 ASC").arg(t, c);
  insert_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c);
  // BINARY: the exact text, not the collation's idea of equal ("Cheque" is not "Chèque").
  update_ = QStringLiteral("UPDATE %1 SET %2 = ? WHERE BINARY %2 = ?").arg(t, c);
  delete_ = QStringLiteral("DELETE FROM %1 WHERE BINARY %2 = ?").arg(t, c);
}

TypedText::Field NameList::typed(const QString& field, const QString& name) const {
  return {field, name, table_, QString::fromLatin1(column_)};
}

const NameList& NameList::paymentModes() {
  // Built on the first call, with an initialisation the language makes thread-safe, then the same
  // object is returned every time.
  static const NameList list("mode_paiement", "mode_paiement");
  return list;
}

const NameList& NameList::categories() {
  static const NameList list("categorie", "categorie");
  return list;
}

QStringList NameList::names(const Database& db, QString* error) const {
  QStringList result;
  Query q = db.run(select_);
  while (q.next()) result << q.text(column_.constData());
  // Names read in part are none: a list cut short never stands for the whole list.
  if (!succeeded(q, error)) return {};
  return result;
}

bool NameList::add(const Database& db, const QString& name, QString* error) const {
  return succeeded(db.run(insert_, {name}), error);
}

bool NameList::rename(const Database& db, const QString& from, const QString& to, QString* error) const {
  // Values are bound in statement order: the new name fills SET and the old one fills the WHERE.
  return succeeded(db.run(update_, {to, from}), error);
}

bool NameList::remove(const Database& db, const QString& name, QString* error) const {
  return succeeded(db.run(delete_, {name}), error);
}

std::vector<std::pair<int, QString>> categoriesWithIds(const Database& db, QString* error) {
  std::vector<std::pair<int, QString>> categories;
  Query q = db.run(QStringLiteral("SELECT * FROM categorie ORDER BY categorie ASC"));
  while (q.next()) categories.emplace_back(q.integer("id_categorie"), q.text("categorie"));
  if (!succeeded(q, error)) return {};
  return categories;
}
