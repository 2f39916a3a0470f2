#pragma once

#include <QMainWindow>

#include <optional>

#include "core/Configuration.h"

class Database;
namespace DocumentSearch {
struct Criteria;
}

// The program's main window as every other window reaches it, through the window registry and
// without including it: the one connection, the configuration cache it keeps, the reference
// picker's display flag, the register's refresh and selected row, the opening of a stored
// document and the showing at start.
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

  // Copies the columns of a `configuration` row into the cache, all but those named in
  // `skipped`. A NULL column or a rate that is not a number leaves its variable unchanged.
  void readConfiguration(const Query& row, const QStringList& skipped = {});

  // The register's documents read again. A page that could not be read whole is told once and
  // not shown: the list and its count stay as they were.
  virtual void Refresh_ListItems() = 0;
  // The same, after an action that stored something the user cannot see until the register
  // shows it: a page that cannot be read is told with `done` first ("La pièce F000004 a été
  // créée").
  virtual void refreshAfter(const QString& done) = 0;
  // The document of the register's selected row, that row then kept as the selected line
  // (`ligne_selectionnee`, counted from 1); nothing, and the line unchanged, when no row is
  // selected.
  virtual std::optional<int> takeSelectedDocument() = 0;
  // The register shows the documents that meet the criteria, newest first, in place of its rows,
  // each row built as the register builds it; the status bar then tells how many were found. A
  // search that could not be read whole is told once and shows nothing: the list and the status
  // bar stay as they were.
  virtual void showSearch(const DocumentSearch::Criteria& criteria) = 0;
  // Opens a stored document in its editor by its id.
  virtual void openDocument(int idFacture) = 0;
  // Shows the window as the program opens it: over the screen's whole available area, maximized,
  // laid out for that size.
  virtual void showOnScreen() = 0;

 protected:
  MainWindow();
};
