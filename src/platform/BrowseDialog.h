#pragma once

#include <QString>

class QWidget;

// The folder chooser: set the owner and the prompt, show it, then read the chosen folder. A
// cancelled chooser leaves `Path` as it was (empty on a new chooser).
class BrowseDialog {
 public:
  QString Path;
  QString Title;
  QWidget* hWnd = nullptr;

  void ShowBrowse();
};
