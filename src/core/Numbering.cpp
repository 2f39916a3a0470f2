#include "core/Numbering.h"

#include "core/Database.h"

#include <algorithm>

namespace Numbering {
namespace {

// The lock is named after the database, so that the workstations of one database wait for each
// other and no other database on the server is held up.
const QString kLockName = QStringLiteral("CONCAT('brevix_numerotation_', DATABASE())");

// Releases the numbering lock when the allocation is over, whatever its outcome.
class NumberingLock {
 public:
  explicit NumberingLock(const Database& db) : db_(db) {
    // The wait for another workstation's save ends well before the statement's own time limit.
    const int wait = std::max(1, db_.statementSeconds() / 2);
    // 1: taken; 0: still held by another workstation after the wait; NULL: the server failed to
    // take it (the wait was interrupted, for instance).
    Query q = db_.run(QStringLiteral("SELECT GET_LOCK(%1, %2) AS ok").arg(kLockName).arg(wait));
    if (!q.next()) {
      error_ = q.ok() ? QStringLiteral("La base de données n'a pas répondu à la demande du verrou de numérotation.")
                      : q.error();
      return;
    }
    if (q.value("ok").isNull()) {
      error_ = QStringLiteral("La base de données n'a pas pu prendre le verrou de numérotation.");
      return;
    }
    held_ = q.integer("ok") == 1;
  }
  ~NumberingLock() {
    if (held_) db_.run(QStringLiteral("SELECT RELEASE_LOCK(%1) AS ok").arg(kLockName));
  }
  bool held() const { return held_; }
  // Why the lock could not be taken when the lock statement failed (the driver's words when it
  // was refused); empty when the lock was only still held by another workstation.
  const QString& error() const { return error_; }

 private:
  const Database& db_;
  bool held_ = false;
  QString error_;
};

}  // namespace

int next(const Database& db, const QString& typeFacture, QString* error) {
  // The (type_facture, numero_facture) index answers both ends of the kind at once, however
  // many documents it holds.
  Query q = db.run(QStringLiteral("SELECT MIN(numero_facture) AS lowest, MAX(numero_facture) AS highest "
                                  "FROM facture WHERE type_facture = ?"),
                   {typeFacture});
  if (!q.ok()) {
    *error = q.error();
    return 0;
  }
  int highest = 0;
  if (q.next() && !q.value("highest").isNull()) {
    bool lowOk = false;
    bool highOk = false;
    const qint64 lowest = q.value("lowest").toLongLong(&lowOk);
    const qint64 stored = q.value("highest").toLongLong(&highOk);
    if (!lowOk || !highOk || lowest < -32768 || stored > kHighest) {
      *error = QStringLiteral("Un numéro de pièce enregistré n'est pas valide : aucun nouveau numéro ne peut être attribué.");
      return 0;
    }
    highest = std::max(0, static_cast<int>(stored));
  }
  if (highest >= kHighest) {
    *error = QStringLiteral("Le numéro %1 est le dernier possible pour ce type de pièce : la pièce ne peut pas être "
                            "enregistrée.")
                 .arg(kHighest);
    return 0;
  }
  return highest + 1;
}

int allocateAndStore(Database& db, const QString& typeFacture, const std::function<bool(int)>& store,
                     QString* error) {
  NumberingLock lock(db);
  if (!lock.held()) {
    *error = !lock.error().isEmpty()
                 ? lock.error()
                 : QStringLiteral("La numérotation des pièces est occupée par un autre poste. Merci de réessayer.");
    return 0;
  }
  int number = 0;
  const bool stored = inTransaction(db, [&] {
    number = next(db, typeFacture, error);
    return number > 0 && store(number);
  }, error);
  return stored ? number : 0;
}

}  // namespace Numbering
