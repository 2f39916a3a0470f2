#include "platform/ErrorPolicy.h"

#include "platform/MessageBox.h"

bool failed(const Query& query, OnError policy) {
  if (query.ok()) return false;
  if (policy == OnError::Stop) reportDatabaseError(query.error());
  return true;
}

void reportDatabaseError(const QString& driverText) {
  MsgBox(QStringLiteral("L'opération a été refusée par la base de données :") + QStringLiteral("\n\n") +
             driverText,
         MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
}
