#pragma once

#include <vector>

#include "windows/settings/SettingsDialog.h"

struct Configuration;
class QLineEdit;

// One text column of the configuration row, edited in one box.
struct TextSetting {
  const char* column;
  bool path;                     // stored with every "\" written "/"
  QString Configuration::*copy;  // the main window's copy that a save sets; nullptr for none
  const char* field;             // the box's name, as the dialog captions it
};

// What tells the small text dialogs apart (politeness formula, captions, calculator).
struct TextSettingsKind {
  const char* caption;
  int widthTwips;
  int heightTwips;
  SavedNotice notice;
  std::vector<TextSetting> settings;
  bool editsCount;    // an edit of a box marks the dialog modified (and closing asks)
  bool enterSaves;    // Enter in the first box saves
  bool escapeCloses;  // Escape in a box closes
};

// A settings dialog of one or two text boxes, each a column of the row stored as typed (or as
// a path), with no check.
class TextSettingsDialog : public SettingsDialog {
  Q_OBJECT

 protected:
  explicit TextSettingsDialog(const TextSettingsKind& kind);

  // The box of the kind's setting number i, created here and placed by the dialog.
  QLineEdit* box(size_t i) const { return boxes_.at(i); }

  ConfigurationRow::Reading readRow() const override;
  void fill(const ConfigurationRow::Reading& reading) override;
  PendingSave pendingSave() const override;

 private:
  const TextSettingsKind& kind_;
  std::vector<QLineEdit*> boxes_;
};
