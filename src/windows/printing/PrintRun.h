#pragma once

class MainWindow;

// The printout of the register's selected document: the print button and the File menu's
// "&Imprimer" of the main window.
namespace PrintRun {

// Reads the configuration again into the main window's cache and the selected document whole,
// marks that document printed and rebuilds the register, then lays out the document's pages and
// shows them in the preview. With no document selected, says so and prints nothing. A read that
// does not finish, or a marking that the database refuses, is said once and nothing is marked,
// printed or shown.
void btn_imprimer_Click(MainWindow& main);

}  // namespace PrintRun
