#pragma once

#include <QString>

#include "platform/ChildWindow.h"

class NameList;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The texts and the table that tell the two list editors apart.
struct ListEditorKind {
  const char* caption;
  const NameList& names;
  const char* listLabel;       // Label1, above the list
  const char* addLabel;        // Label3, above the add box
  const char* renameLabel;     // Label2, above the rename box
  const char* deleteCaption;   // btn_supprimer
  const char* deleteQuestion;  // asked before a deletion
  const char* unreadable;      // said when the list cannot be read
};

// A small editor of a list of names (payment modes, categories): add, rename, delete, each
// stored at once. It is opened from the main window's menu or from a window that uses the list,
// and on closing returns to whichever window `appelant` names.
class ListEditor : public ChildWindow {
  Q_OBJECT

 public:
  // Who opened the window: empty for the main window; set by the opener, emptied on closing.
  QString appelant;

  void Form_Load();
  // Reloads the list from the table and empties both boxes. A list that cannot be read is said
  // and shows no name: none of those it showed before, which may be gone since.
  void RefreshConfig();

  void btn_ajouter_Click();
  void btn_modifier_Click();
  void btn_supprimer_Click();
  void btn_fermer_Click();
  void ListModePaiement_Click();

  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* ListModePaiement = nullptr;
  QLineEdit* txt_ajouter = nullptr;
  QPushButton* btn_ajouter = nullptr;
  QLineEdit* txt_modifier = nullptr;
  QPushButton* btn_modifier = nullptr;
  QPushButton* btn_supprimer = nullptr;
  QPushButton* btn_fermer = nullptr;

 protected:
  explicit ListEditor(const ListEditorKind& kind);

  // After the window has hidden itself: enables, refreshes and focuses the window that
  // `appelant` names.
  virtual void returnToOpener() = 0;
  // Enables the main window again and gives it the focus.
  static void returnToMainWindow();

  void closeRequested() override { btn_fermer_Click(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The text of the selected entry; the empty text when none is selected.
  QString selectedName() const;

  const ListEditorKind& kind_;
};
