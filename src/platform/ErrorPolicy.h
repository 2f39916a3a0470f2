#pragma once

#include <optional>
#include <vector>

#include "core/Database.h"
#include "core/TypedText.h"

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

// Shows a refused write: "Erreur bloquante" (or the window's own title) with the driver's words.
void reportDatabaseError(const QString& driverText, const QString& title = QStringLiteral("Erreur bloquante"));
// Shows a refused read of what the user asked to see ("La liste des pièces commerciales n'a pas pu
// être lue"), with the driver's words: unlike a refused write, it never reads as if something the
// user did before had been refused.
void reportUnreadable(const QString& what, const QString& driverText);
// Tells that the document the user chose is no longer stored (deleted from another workstation).
void reportDocumentGone();

// Refuses typed texts that a backup of the base could not hold: the first such character is shown
// with its field ("Erreur bloquante", or the window's own title). True when refused.
bool refusesTypedTexts(const std::vector<TypedText::Field>& fields,
                       const QString& title = QStringLiteral("Erreur bloquante"));
// Shows a refusal of the typed-text check, when there is one. True when refused.
bool showsRefusal(const std::optional<QString>& refusal, const QString& title = QStringLiteral("Erreur bloquante"));

// Spans one user action that runs several statements, such as opening an editor, which refills
// several lists and windows. The first database failure it meets is shown; the later ones of
// the same action follow from it and are not shown again. While it lasts, a database found
// unreachable or silent is not asked again by the shared connection: each step would otherwise
// wait for the time limit once more.
class DatabaseAction {
 public:
  DatabaseAction();
  ~DatabaseAction();
  DatabaseAction(const DatabaseAction&) = delete;
  DatabaseAction& operator=(const DatabaseAction&) = delete;
};
