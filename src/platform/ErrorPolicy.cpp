#include "platform/ErrorPolicy.h"

#include "platform/MessageBox.h"

bool failed(const Query& query, OnError policy) { return failed(query.error(), policy); }

bool failed(const QString& driverText, OnError policy) {
  if (driverText.isEmpty()) return false;
  if (policy == OnError::Stop) reportDatabaseError(driverText);
  return true;
}

void reportDatabaseError(const QString& driverText) {
  MsgBox(QStringLiteral("L'opération a été refusée par la base de données :") + QStringLiteral("\n\n") +
             driverText,
         MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
}
