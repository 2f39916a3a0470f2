#pragma once

#include <QString>

class Query;

// What became of a write: done; refused by the database (its words in `error`); or aimed at a
// stored row that is no longer there, so that nothing was written.
struct WriteResult {
  enum class Status { Done, Refused, Missing };

  Status status = Status::Done;
  QString error;

  bool done() const { return status == Status::Done; }

  // The outcome of one statement. With `mustReachARow`, a statement that reached no row (an
  // update of a row deleted meanwhile) is Missing rather than Done.
  static WriteResult of(const Query& statement, bool mustReachARow = false);
};
