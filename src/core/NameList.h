#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/TypedText.h"

class Database;

// A list of names kept in one table, where the name is the identity of a row: the payment
// modes and the categories of orders and invoices. Names are stored as typed and compared
// exactly (case, accents and trailing blanks count), so a rename or a deletion reaches every
// row that carries exactly that name and no other.
class NameList {
 public:
  static const NameList& paymentModes();
  static const NameList& categories();

  // Every name, ascending as the database orders text. On a read refused or cut short there are
  // none, and *error gets the driver's words.
  QStringList names(const Database& db, QString* error = nullptr) const;
  // Inserts one row with that name (a category gets its id from the database).
  bool add(const Database& db, const QString& name, QString* error = nullptr) const;
  // Gives every row named `from` the name `to`.
  bool rename(const Database& db, const QString& from, const QString& to, QString* error = nullptr) const;
  // Deletes every row named `name`.
  bool remove(const Database& db, const QString& name, QString* error = nullptr) const;
  // A name typed for this list, as the check before it is stored sees it: in its table's column.
  TypedText::Field typed(const QString& field, const QString& name) const;

 private:
  NameList(const char* table, const char* column);

  QString table_;
  QByteArray column_;
  QString select_;
  QString insert_;
  QString update_;
  QString delete_;
};

// The categories with their ids, ascending by name. On a read refused or cut short none, with
// the driver's words in *error.
std::vector<std::pair<int, QString>> categoriesWithIds(const Database& db, QString* error);
