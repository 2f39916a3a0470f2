#pragma once

#include "core/Database.h"

// The two ways a routine treats a failed statement.
//  - Stop: the failure is shown to the user with the driver's words and the routine returns;
//    what it did before stays done.
//  - Carry on: nothing is shown; the failed query yields no rows and the routine goes on as for
//    an empty result (Query::next() is false on a failed statement).
enum class OnError { Stop, CarryOn };

// True when the statement failed; under Stop the failure has then been shown.
bool failed(const Query& query, OnError policy);
// The same for a model call that gave its error as the driver's words (empty: no failure).
bool failed(const QString& driverText, OnError policy);

// Shows a refused write: "Erreur bloquante" with the driver's words.
void reportDatabaseError(const QString& driverText);
