#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/settings/ConfigurationRow.h"
#include "core/settings/SettingsRules.h"
#include "platform/ChildWindow.h"

struct Configuration;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The message a dialog shows once its save has been written.
struct SavedNotice {
  const char* text;
  const char* title;
};
// The message after a save in every settings dialog but the calculator's.
inline constexpr SavedNotice kSavedNotice{"Saugevarde effectuée", "Opération terminée"};

// A dialog that edits columns of the configuration row, in the way they all share: every
// opening reloads its boxes from the row and leaves it clean; a save runs the dialog's checks,
// writes the row, then the main window's copies, and says so; closing asks whether to save
// when an edit that counts was left unsaved, then hides and hands the main window back.
class SettingsDialog : public ChildWindow {
  Q_OBJECT

 public:
  // 1 once an edit that counts has been made since the last reload or save, else 0.
  int modifie = 0;

  void Form_Load();
  // Reloads the boxes from the configuration row; the dialog is clean afterwards. A row that
  // cannot be read is said, the boxes stay as they were and the dialog saves nothing.
  void RefreshConfig();
  // Saves the boxes (the save button).
  void saveSettings();
  // Closes the dialog (the close button, and Escape in the boxes that handle it).
  void closeDialog();

 protected:
  SettingsDialog(const QString& caption, int widthTwips, int heightTwips, SavedNotice notice);

  // A save ready to be written: its update, and what it sets in the main window's configuration
  // cache afterwards.
  struct PendingSave {
    SettingsRules::Change change;
    std::function<void(Configuration&)> copy;  // empty when the main window keeps no copy
  };

  virtual ConfigurationRow::Reading readRow() const = 0;
  // Puts the values read into the boxes (edit reactions may mark the dialog; it is cleaned
  // afterwards).
  virtual void fill(const ConfigurationRow::Reading& reading) = 0;
  virtual PendingSave pendingSave() const = 0;

  void bindButtons(QPushButton* save, QPushButton* close);
  // Escape typed in these boxes closes the dialog.
  void closeOnEscape(std::initializer_list<QWidget*> boxes);
  // Enter typed in this box saves.
  void saveOnEnter(QWidget* box);
  void markModified() { modifie = 1; }
  // A box whose text is stored in `column` of the configuration row, named as the dialog
  // captions it: a save refuses a text that a backup of the base could not hold as the column
  // will store it, naming the box, and stores nothing.
  void storesTypedText(QLineEdit* box, const QString& field, const char* column);
  void storesTypedText(QPlainTextEdit* box, const QString& field, const char* column);
  // A caption in the dialogs' bold type.
  static QLabel* boldLabel(const QString& text, double points = 9);

  void closeRequested() override { closeDialog(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A refusal by a check drops the values when the dialog closes; a text that cannot be stored
  // as typed, or a write the database refused, keeps it open.
  enum class Outcome { Saved, RefusedByCheck, RefusedText, RefusedByDatabase };
  Outcome save();

  struct TypedBox {
    std::function<QString()> text;
    QString field;
    const char* column;
  };

  SavedNotice notice_;
  // The save button, and whether the row was read at the last reload: until it is, the button is
  // disabled and nothing is saved.
  QPushButton* saveButton_ = nullptr;
  bool read_ = false;
  std::vector<TypedBox> typedBoxes_;
  QList<QObject*> escapeBoxes_;
  QWidget* enterBox_ = nullptr;
};
