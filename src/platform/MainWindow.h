#pragma once

#include <QMainWindow>

#include "core/Configuration.h"

class Database;

// The program's main window as every other window reaches it, through the window registry and
// without including it: the one connection, the configuration cache it keeps, the reference
// picker's display flag, the register's refresh, the opening of a stored document and the
// showing at start.
class MainWindow : public QMainWindow, public Configuration {
  Q_OBJECT

 public:
  // The main window, created and loaded on first use.
  static MainWindow& get();
  // The window registry's name for it.
  static inline const QString kRole = QStringLiteral("main");

  Database& cnx;
  // 1 while the reference picker stands beside the document editors.
  int selectref_affiche = 0;

  virtual void Refresh_ListItems() = 0;
  // Opens a stored document in its editor by its id.
  virtual void openDocument(int idFacture) = 0;
  // Shows the window as the program opens it: over the screen's whole available area, maximized,
  // laid out for that size.
  virtual void showOnScreen() = 0;

 protected:
  MainWindow();
};
