/*
 * Shows the desktop's folder chooser and keeps a non-empty choice in Path.
 */
#include "platform/BrowseDialog.h"

#include "platform/Desktop.h"

void BrowseDialog::ShowBrowse() {
  const QString chosen = Desktop::current().chooseFolder(hWnd, Title);
  if (!chosen.isEmpty()) Path = chosen;
}
