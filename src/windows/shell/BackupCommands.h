#pragma once

class Form1;

// The File menu's backup and restore of the whole database. Both run within the main window,
// which stays enabled, and use its file dialog dlgopen and its connection.
namespace BackupCommands {

// Writes the database into the file the user names, refreshing the main window's copy of the
// configuration row (all but the currencies and rates) as it goes.
void menuSauvegarde_Click(Form1& main);

// After its question, replaces the tables of the file the user names with the file's rows, then
// ends the program so that the next start reads the restored configuration.
void menuRestauration_Click(Form1& main);

}  // namespace BackupCommands
