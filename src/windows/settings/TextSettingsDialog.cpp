/*
 * Builds a settings dialog from a table of text settings: one line edit per entry, read from and
 * written to that entry's column. The kind's flags decide whether typing marks the dialog
 * modified, whether Escape closes it and whether Enter in the first box saves.
 */
#include "windows/settings/TextSettingsDialog.h"

#include <QLineEdit>

#include "core/Configuration.h"
#include "platform/MainWindow.h"

TextSettingsDialog::TextSettingsDialog(const TextSettingsKind& kind)
    : SettingsDialog(QString::fromUtf8(kind.caption), kind.widthTwips, kind.heightTwips, kind.notice),
      kind_(kind) {
  for (size_t i = 0; i < kind.settings.size(); ++i) {
    auto* edit = new QLineEdit(this);
    boxes_.push_back(edit);
    storesTypedText(edit, QString::fromUtf8(kind.settings[i].field), kind.settings[i].column);
    if (kind.editsCount) connect(edit, &QLineEdit::textChanged, this, [this] { markModified(); });
    if (kind.escapeCloses) closeOnEscape({edit});
  }
  if (kind.enterSaves && !boxes_.empty()) saveOnEnter(boxes_.front());
}

ConfigurationRow::Reading TextSettingsDialog::readRow() const {
  std::vector<const char*> columns;
  for (const TextSetting& s : kind_.settings) columns.push_back(s.column);
  return ConfigurationRow::read(MainWindow::get().cnx, columns);
}

void TextSettingsDialog::fill(const ConfigurationRow::Reading& reading) {
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(reading.value(kind_.settings[i].column));
}

SettingsDialog::PendingSave TextSettingsDialog::pendingSave() const {
  SettingsRules::Change change;
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const TextSetting& s = kind_.settings[i];
    const QString text = boxes_[i]->text();
    // Path settings are stored through SettingsRules::storedPath; the others as typed.
    change.columns.push_back({s.column, s.path ? SettingsRules::storedPath(text) : text});
  }
  const TextSettingsKind& kind = kind_;
  // The copy keeps the columns by value and the kind by reference. columns[i] matches settings[i]
  // because both follow the table's order. Entries without a member pointer are left out of the
  // main window's copy.
  return {change, [&kind, columns = change.columns](Configuration& main) {
            for (size_t i = 0; i < columns.size(); ++i) {
              if (kind.settings[i].copy) main.*kind.settings[i].copy = columns[i].value;
            }
          }};
}
