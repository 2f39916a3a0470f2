/*
 * Turns failed statements and refused typed texts into message boxes, and keeps one failure per
 * user action on screen. A file-level counter of nested DatabaseAction objects and the
 * failureShown flag are read by showOnce, so inside an action only the first database or read
 * failure is shown, while outside any action every one is. The outermost action's start and end
 * clear the flag, and each action holds the shared connection's reconnection while it lasts.
 */
#include "platform/ErrorPolicy.h"

#include "platform/MessageBox.h"

namespace {

// The actions under way (they nest) and whether one of their failures has been shown.
int actions = 0;
bool failureShown = false;

}  // namespace

bool failed(const Query& query, OnError policy) { return failed(query.error(), policy); }

bool failed(const QString& driverText, OnError policy) {
  if (driverText.isEmpty()) return false;
  // Under CarryOn the failure is still returned as true; only the message is left out.
  if (policy == OnError::Stop) reportDatabaseError(driverText);
  return true;
}

namespace {

// One failure of an action is shown; the later ones follow from it.
void showOnce(const QString& text, const QString& title) {
  // Outside any action the flag stays false and every failure shows; inside one, the first failure
  // sets it and the later ones stop here.
  if (actions > 0 && failureShown) return;
  failureShown = actions > 0;
  MsgBox(text, MsgStyle::Exclamation, title);
}

}  // namespace

void reportDatabaseError(const QString& driverText, const QString& title) {
  showOnce(QStringLiteral("L'opération a été refusée par la base de données :\n\n") + driverText, title);
}

void reportUnreadable(const QString& what, const QString& driverText) {
  showOnce(what + QStringLiteral(" :\n\n") + driverText, QStringLiteral("Erreur bloquante"));
}

void reportDocumentGone() {
  MsgBox(QStringLiteral("Cette pièce commerciale n'existe plus."), MsgStyle::Exclamation,
         QStringLiteral("Erreur bloquante"));
}

bool refusesTypedTexts(const std::vector<TypedText::Field>& fields, const QString& title) {
  return showsRefusal(TypedText::refusal(fields), title);
}

bool showsRefusal(const std::optional<QString>& refusal, const QString& title) {
  if (refusal) MsgBox(*refusal, MsgStyle::Exclamation, title);
  return refusal.has_value();
}

DatabaseAction::DatabaseAction() {
  if (actions++ == 0) failureShown = false;
  Database::shared().holdReconnection();
}

DatabaseAction::~DatabaseAction() {
  Database::shared().releaseReconnection();
  if (--actions == 0) failureShown = false;
}
