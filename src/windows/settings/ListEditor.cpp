/*
 * Provides the common body of the two list editors. The texts and the NameList come from a
 * ListEditorKind, and subclasses supply only returnToOpener. Each add, rename or delete goes
 * straight to the table through the main window's connection. Every successful change reloads the
 * whole list with RefreshConfig, which also empties both boxes and the selection. Selecting an
 * entry copies its text to the rename box, and rename and delete act on the selected entry's text,
 * while keys are handled by an event filter on the boxes, the list and two buttons.
 */
#include "windows/settings/ListEditor.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/ErrorPolicy.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "core/NameList.h"
#include "core/TypedText.h"
#include "platform/MainWindow.h"

ListEditor::ListEditor(const ListEditorKind& kind)
    : ChildWindow(QString::fromUtf8(kind.caption), 7680, 3960), kind_(kind) {
  setFont(QFont(QStringLiteral("Liberation Sans"), 9));

  Label1 = new QLabel(QString::fromUtf8(kind.listLabel));
  place(Label1, 120, 120, 3600, 255);
  ListModePaiement = new QListWidget;
  ListModePaiement->setSelectionMode(QAbstractItemView::SingleSelection);
  place(ListModePaiement, 120, 420, 3600, 2580);
  btn_supprimer = new QPushButton(QString::fromUtf8(kind.deleteCaption));
  place(btn_supprimer, 120, 3060, 3600, 375);

  Label3 = new QLabel(QString::fromUtf8(kind.addLabel));
  place(Label3, 3960, 120, 3600, 255);
  txt_ajouter = new QLineEdit;
  place(txt_ajouter, 3960, 420, 3600, 315);
  btn_ajouter = new QPushButton(QStringLiteral("&Ajouter"));
  place(btn_ajouter, 6120, 810, 1440, 375);

  Label2 = new QLabel(QString::fromUtf8(kind.renameLabel));
  place(Label2, 3960, 1500, 3600, 255);
  txt_modifier = new QLineEdit;
  place(txt_modifier, 3960, 1800, 3600, 315);
  btn_modifier = new QPushButton(QStringLiteral("&Modifier"));
  place(btn_modifier, 6120, 2190, 1440, 375);

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 6120, 3480, 1440, 375);

  connect(btn_ajouter, &QPushButton::clicked, this, &ListEditor::btn_ajouter_Click);
  connect(btn_modifier, &QPushButton::clicked, this, &ListEditor::btn_modifier_Click);
  connect(btn_supprimer, &QPushButton::clicked, this, &ListEditor::btn_supprimer_Click);
  connect(btn_fermer, &QPushButton::clicked, this, &ListEditor::btn_fermer_Click);
  connect(ListModePaiement, &QListWidget::itemSelectionChanged, this, &ListEditor::ListModePaiement_Click);
  // These five widgets get the filter: Escape in any of them closes, and Enter in a box acts for
  // that box; the delete and close buttons do not get it.
  for (QWidget* w : {static_cast<QWidget*>(txt_ajouter), static_cast<QWidget*>(txt_modifier),
                     static_cast<QWidget*>(ListModePaiement), static_cast<QWidget*>(btn_ajouter),
                     static_cast<QWidget*>(btn_modifier)}) {
    w->installEventFilter(this);
  }
}

void ListEditor::Form_Load() {
  centreOnScreen();
  RefreshConfig();
}

void ListEditor::RefreshConfig() {
  QString error;
  const QStringList names = kind_.names.names(MainWindow::get().cnx, &error);
  ListModePaiement->clear();
  // Names read before a failure are not the whole list.
  if (error.isEmpty()) ListModePaiement->addItems(names);
  // Row -1 leaves nothing selected, so selectedName is empty until the user picks an entry.
  ListModePaiement->setCurrentRow(-1);
  txt_modifier->clear();
  txt_ajouter->clear();
  // The report comes only after the list and both boxes have been emptied.
  if (!error.isEmpty()) reportUnreadable(QString::fromUtf8(kind_.unreadable), error);
}

QString ListEditor::selectedName() const {
  const QList<QListWidgetItem*> selected = ListModePaiement->selectedItems();
  return selected.isEmpty() ? QString() : selected.front()->text();
}

void ListEditor::ListModePaiement_Click() {
  const QList<QListWidgetItem*> selected = ListModePaiement->selectedItems();
  // Losing the selection leaves the rename box as it was.
  if (!selected.isEmpty()) txt_modifier->setText(selected.front()->text());
}

void ListEditor::btn_ajouter_Click() {
  if (txt_ajouter->text().isEmpty()) {
    MsgBox(QStringLiteral("Votre champs d'ajout est vide"), MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  // The name is checked as the table would store it, under a field name taken from the add
  // caption; a refusal stops before anything is written.
  if (refusesTypedTexts({kind_.names.typed(TypedText::fieldName(Label3->text()), txt_ajouter->text())})) return;
  // A name the table refuses is dropped: the reloaded list shows it is not there.
  kind_.names.add(MainWindow::get().cnx, txt_ajouter->text());
  RefreshConfig();
}

void ListEditor::btn_modifier_Click() {
  if (txt_modifier->text().isEmpty()) {
    MsgBox(QStringLiteral("Votre champs de modification est vide"), MsgStyle::Exclamation,
           QStringLiteral("Erreur bloquante"));
    return;
  }
  if (refusesTypedTexts({kind_.names.typed(TypedText::fieldName(Label2->text()), txt_modifier->text())})) return;
  QString error;
  // The old name is the selected entry's text, the empty text when none is selected; a failure
  // leaves the list and boxes as they were.
  if (!kind_.names.rename(MainWindow::get().cnx, selectedName(), txt_modifier->text(), &error)) {
    reportDatabaseError(error);
    return;
  }
  RefreshConfig();
}

void ListEditor::btn_supprimer_Click() {
  // Only a Yes answer goes on; the name removed is the selected entry's text.
  if (MsgBox(QString::fromUtf8(kind_.deleteQuestion), MsgStyle::InformationYesNo,
             QStringLiteral("Confirmation")) != MsgResult::Yes) {
    return;
  }
  QString error;
  if (!kind_.names.remove(MainWindow::get().cnx, selectedName(), &error)) {
    reportDatabaseError(error);
    return;
  }
  RefreshConfig();
}

void ListEditor::btn_fermer_Click() {
  hide();
  // appelant is emptied only after returnToOpener has used it to pick the window to return to.
  returnToOpener();
  appelant.clear();
}

void ListEditor::returnToMainWindow() {
  MainWindow& main = MainWindow::get();
  main.setEnabled(true);
  main.activateWindow();
}

bool ListEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      btn_fermer_Click();
      return true;
    }
    // Enter in the list or on the add or modify button falls through to ChildWindow unchanged.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == txt_ajouter) {
        btn_ajouter_Click();
        return true;
      }
      if (watched == txt_modifier) {
        btn_modifier_Click();
        return true;
      }
    }
  }
  return ChildWindow::eventFilter(watched, event);
}
