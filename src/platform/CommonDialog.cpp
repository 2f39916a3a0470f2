/*
 * Shows the desktop's open or save file dialog, proposing the file chosen last, and keeps a new
 * choice.
 */
#include "platform/CommonDialog.h"

#include "platform/Desktop.h"

QString CommonDialog::showOpen() {
  const QString chosen = Desktop::current().openFileAs(QString(), filter, fileName);
  if (!chosen.isEmpty()) fileName = chosen;
  return chosen;
}

QString CommonDialog::showSave() {
  const QString chosen = Desktop::current().saveFileAs(QString(), filter, fileName);
  if (!chosen.isEmpty()) fileName = chosen;
  return chosen;
}
