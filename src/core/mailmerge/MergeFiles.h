#pragma once

#include <QIODevice>
#include <QString>

class QFile;

// The files and folders of a mail merge: the working folder in the program's folder, the
// templates' names and the names of the documents it writes.
namespace MergeFiles {

// The merge's scratch folder: the program's folder and "working".
QString workingFolder(const QString& programFolder);

// Empties the working folder of the program, creating it when missing. A working folder that is
// a symbolic link, or not a folder, is left alone: false with a French message in *error.
bool emptyWorkingFolder(const QString& programFolder, QString* error);

// Whether `path` is the working folder or lies inside it (symbolic links resolved).
bool insideWorkingFolder(const QString& programFolder, const QString& path);

// Whether everything in the working folder, at every depth, is a plain file or a folder: a
// package unpacked there may hold nothing else (no symbolic link, which would lead the merge's
// reads and writes to a file elsewhere). False, with the first other entry's path relative to
// the working folder in *entry.
bool onlyFilesAndFolders(const QString& programFolder, QString* entry);

// A path as the file system reads it, never as one of Qt's resources (a name starting with
// ":"): a relative path is made absolute from the current folder.
QString plainPath(const QString& path);

// Opens a file of the working folder for reading, or for writing (created or truncated), without
// following a symbolic link that would stand at its place: such a link makes the opening fail.
// False, with the reason in *reason, when the file cannot be opened.
bool openWorkingFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* reason);

// A template's file name split at its last ".": "lettre.client.sxw" gives "lettre.client" and
// "sxw"; a name without "." is all base name.
struct TemplateName {
  QString fileName;
  QString base;
  QString extension;
  bool isPackage() const { return extension == QLatin1String("sxw"); }
};
TemplateName templateName(const QString& templatePath);

// A text taken from the data made fit for a file name: "/", "\", control characters and ".."
// each become "_".
QString safeNamePart(const QString& text);

// Where a filled document goes: the folder, then the template's base name, "_", the client's
// name, in invoice mode "_" and the invoice number, then "." and the template's extension.
// `occurrence` tells documents of one run that would share that name apart: from the second on,
// "_" and the occurrence come before the extension (lettre_Martin.xml, lettre_Martin_2.xml). The
// name is one path component that stays inside the folder; a name too long for the file
// system is shortened in the client's name. False, with a French message in *error, when no
// such name can be made.
bool outputPath(const QString& folder, const TemplateName& name, const QString& clientName,
                const QString& numero, int occurrence, QString* path, QString* error);

}  // namespace MergeFiles
