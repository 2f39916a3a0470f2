#pragma once

class MainWindow;

// The printout of the register's selected document: the print button and the File menu's
// "&Imprimer" of the main window.
namespace PrintRun {

// Reads the configuration again into the main window's cache, marks the selected document
// printed and rebuilds the register, then lays out the document's pages and shows them in the
// preview. With no document selected, says so and prints nothing.
void btn_imprimer_Click(MainWindow& main);

}  // namespace PrintRun
