#include "windows/settings/SettingsDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/TypedText.h"
#include "platform/ErrorPolicy.h"
#include "platform/MainWindow.h"
#include "platform/MessageBox.h"

SettingsDialog::SettingsDialog(const QString& caption, int widthTwips, int heightTwips, SavedNotice notice)
    : ChildWindow(caption, widthTwips, heightTwips), notice_(notice) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));
}

QLabel* SettingsDialog::boldLabel(const QString& text, double points) {
  auto* label = new QLabel(text);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(points);
  f.setBold(true);
  label->setFont(f);
  return label;
}

void SettingsDialog::Form_Load() {
  centreOnScreen();
  modifie = 0;
  RefreshConfig();
}

void SettingsDialog::RefreshConfig() {
  const ConfigurationRow::Reading reading = readRow();
  // A row that cannot be read leaves the boxes as they were rather than showing empty values,
  // and nothing is saved until it has been read: values that were not read are never written.
  read_ = reading.ok();
  if (saveButton_) saveButton_->setEnabled(read_);
  if (read_) {
    fill(reading);
  } else {
    reportUnreadable(QStringLiteral("La configuration n'a pas pu être lue"), reading.error);
  }
  modifie = 0;
}

void SettingsDialog::saveSettings() {
  if (read_) save();
}

SettingsDialog::Outcome SettingsDialog::save() {
  const PendingSave pending = pendingSave();
  if (!pending.change.ok()) {
    MsgBox(pending.change.problem, MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    return Outcome::RefusedByCheck;
  }
  // Each typed text is checked as its column will store it (a page bottom on one line, a path
  // with "/").
  std::vector<TypedText::Field> typed;
  for (const TypedBox& box : typedBoxes_) {
    QString stored = box.text();
    for (const ConfigurationRow::Column& column : pending.change.columns) {
      if (qstrcmp(column.name, box.column) == 0) stored = column.value;
    }
    typed.push_back({box.field, stored, QStringLiteral("configuration"), QString::fromLatin1(box.column)});
  }
  if (refusesTypedTexts(typed)) return Outcome::RefusedText;
  // The row first: the main window's copies change only once it holds the new values.
  const ConfigurationRow::Written written =
      ConfigurationRow::update(MainWindow::get().cnx, pending.change.columns);
  if (!written.error.isEmpty()) {
    reportDatabaseError(written.error);
    return Outcome::RefusedByDatabase;
  }
  if (written.rowMissing) {
    MsgBox(QStringLiteral("La configuration est introuvable dans la base de données : "
                          "les modifications n'ont pas été enregistrées."),
           MsgStyle::Exclamation, QStringLiteral("Erreur bloquante"));
    return Outcome::RefusedByDatabase;
  }
  if (pending.copy) pending.copy(MainWindow::get());
  modifie = 0;
  MsgBox(QString::fromUtf8(notice_.text), MsgStyle::Information, QString::fromUtf8(notice_.title));
  return Outcome::Saved;
}

void SettingsDialog::closeDialog() {
  if (modifie == 1 && read_ &&
      MsgBox(QStringLiteral("Voulez-vous enregistrer vos modifications ?"), MsgStyle::ExclamationYesNo,
             QStringLiteral("Enregistrer les modifications")) == MsgResult::Yes) {
    // A value a check refuses is dropped with the closing; a text that cannot be stored, or a
    // write the database refused, keeps the dialog open with what was typed.
    const Outcome outcome = save();
    if (outcome == Outcome::RefusedText || outcome == Outcome::RefusedByDatabase) return;
  }
  hide();
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.activateWindow();
}

void SettingsDialog::storesTypedText(QLineEdit* box, const QString& field, const char* column) {
  typedBoxes_.push_back({[box] { return box->text(); }, field, column});
}

void SettingsDialog::storesTypedText(QPlainTextEdit* box, const QString& field, const char* column) {
  typedBoxes_.push_back({[box] { return box->toPlainText(); }, field, column});
}

void SettingsDialog::bindButtons(QPushButton* save, QPushButton* close) {
  // Neither button is a default button: Enter in a box does nothing unless the dialog says so.
  saveButton_ = save;
  save->setAutoDefault(false);
  close->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, &SettingsDialog::saveSettings);
  connect(close, &QPushButton::clicked, this, &SettingsDialog::closeDialog);
}

void SettingsDialog::closeOnEscape(std::initializer_list<QWidget*> boxes) {
  for (QWidget* box : boxes) {
    escapeBoxes_ << box;
    box->installEventFilter(this);
  }
}

void SettingsDialog::saveOnEnter(QWidget* box) {
  enterBox_ = box;
  box->installEventFilter(this);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape && escapeBoxes_.contains(watched)) {
      closeDialog();
      return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == enterBox_) {
      saveSettings();
      return true;
    }
  }
  return ChildWindow::eventFilter(watched, event);
}
