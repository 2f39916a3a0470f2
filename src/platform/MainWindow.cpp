/*
 * Builds the main window bound to the shared connection and reaches it through the registry under
 * kRole.
 */
#include "platform/MainWindow.h"

#include "core/Database.h"
#include "platform/Forms.h"

MainWindow::MainWindow() : cnx(Database::shared()) {}

MainWindow& MainWindow::get() { return *Forms::byRole<MainWindow>(kRole); }

void MainWindow::readConfiguration(const Query& row, const QStringList& skipped) {
  ConfigurationStore::read(row, *this, skipped);
}
