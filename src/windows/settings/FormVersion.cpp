/*
 * Shows a fixed picture and version caption, with a close button that hands the main window back.
 */
#include "windows/settings/FormVersion.h"

#include <QLabel>
#include <QPushButton>

#include "platform/Forms.h"
#include "platform/MainWindow.h"

FormVersion::FormVersion() : ChildWindow(QStringLiteral("Version du logiciel installé"), 4500, 3600) {
  Image1 = new QLabel;
  Image1->setPixmap(QPixmap(QStringLiteral(":/Images/about.png")));
  place(Image1, 750, 120, 3000, 2250);

  Label1 = new QLabel(QStringLiteral("04/07/2005 - Version 1.0"));
  QFont bold(QStringLiteral("Liberation Sans"), 10);
  // The point size given to the constructor is replaced here by 9.75.
  bold.setPointSizeF(9.75);
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setAlignment(Qt::AlignCenter);
  place(Label1, 0, 2490, 4500, 300);

  btn_fermer = new QPushButton(QStringLiteral("&Fermer"));
  place(btn_fermer, 3120, 3060, 1260, 375);
  btn_fermer->setFocus();
  connect(btn_fermer, &QPushButton::clicked, this, &FormVersion::btn_fermer_Click);
}

void FormVersion::Form_Load() { centreOnScreen(); }

void FormVersion::btn_fermer_Click() {
  MainWindow& main = MainWindow::get();
  // Here the main window is enabled before this window hides, then takes the focus.
  main.setEnabled(true);
  hide();
  main.activateWindow();
}
