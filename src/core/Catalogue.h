#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class Query;

// A row of table `reference`: a reference, or a rubrique's own row (every column but
// `rubrique` empty), which lets a rubrique exist without references.
struct ReferenceRow {
  QString id_ref;
  QString rubrique;
  QString designation;
  QString puht;
  QString tva;
};

// The catalogue held in table `reference`: rubriques and their references. Codes and rubrique
// names compare exactly in the database (letter case and trailing blanks count). When the
// database refuses a statement the method answers nothing (nullopt, false) and error() holds
// the driver's words.
class Catalogue {
 public:
  explicit Catalogue(Database& db) : db_(db) {}

  // The names of the rubriques, those with their own row and those known only through their
  // references, in ascending order.
  std::optional<QStringList> rubriques() const;
  // The references of a rubrique (not its own row), by designation.
  std::optional<std::vector<ReferenceRow>> references(const QString& rubrique) const;
  // The reference of this code (the last row read), or an empty row when no row has it.
  std::optional<ReferenceRow> reference(const QString& code) const;

  // Whether a rubrique of this name has its own row.
  std::optional<bool> rubriqueHasOwnRow(const QString& name) const;
  // Whether a row carries this code.
  std::optional<bool> codeInUse(const QString& code) const;

  bool addRubrique(const QString& name);
  // Moves the rubrique's own row and all its references to the new name.
  bool renameRubrique(const QString& from, const QString& to);
  // Deletes the rubrique's own row and all its references.
  bool deleteRubrique(const QString& name);

  bool addReference(const ReferenceRow& row);
  // Writes the row's fields over the reference of this code; with keepCode its code stays.
  bool updateReference(const QString& code, const ReferenceRow& row, bool keepCode);
  bool deleteReference(const QString& code);

  // Varies the unit price of every reference of the rubrique by the percentage, in one
  // transaction: every price changes or none does. A stored price that does not read as a
  // number stops the variation; unreadablePrice() then names its reference.
  bool applyVariation(const QString& rubrique, double percent, bool increase);

  // Why the last refused call was refused: the driver's words.
  const QString& error() const { return error_; }
  // The reference whose stored price stopped the last variation; empty when the database
  // refused it.
  const QString& unreadablePrice() const { return unreadableCode_; }

 private:
  bool write(const QString& sql, const std::initializer_list<QString>& values);
  bool refused(const Query& q) const;

  Database& db_;
  mutable QString error_;
  mutable QString unreadableCode_;
};
