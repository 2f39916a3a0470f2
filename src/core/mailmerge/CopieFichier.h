#pragma once

#include <QString>

// Copying and deleting files for the mail merge. Symbolic links are never followed: a link
// that stands where a file is written or deleted is itself replaced or deleted.
namespace CopieFichier {

// Copies the file `source` to the path `destination`, replacing a file already there without a
// question and creating the missing folders of the path. False, with the reason in *error,
// when the copy could not be made.
bool CopierFichier(const QString& source, const QString& destination, QString* error = nullptr);

// Deletes what `path` names: a file, or a folder with everything in it. A last part holding
// "*" or "?" is a pattern: every matching entry of that folder is deleted, and "*.*" matches
// every entry, so "folder/*.*" empties the folder and leaves it in place. Finding nothing to
// delete is no error; false, with the reason in *error, when something could not be deleted.
bool SupprimerFichier(const QString& path, QString* error = nullptr);

}  // namespace CopieFichier
