#include "core/WriteResult.h"

#include "core/Database.h"

WriteResult WriteResult::of(const Query& statement, bool mustReachARow) {
  if (!statement.ok()) return {Status::Refused, statement.error()};
  // The connection counts the rows an update finds, not only those whose values it changes, so
  // writing a row's own values again still reaches it.
  if (mustReachARow && statement.rowsAffected() == 0) return {Status::Missing, {}};
  return {};
}
