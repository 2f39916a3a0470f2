#pragma once

#include <QString>
#include <QStringList>

// A command template of the mail merge, `ext.tpl` (unpack a package) or `comp.tpl` (pack it
// again), in the program's folder. Its first line is the folder the command runs in, where
// "%PATH%" stands for the merge's working folder; its second line is the program and its
// arguments separated by blanks, where "%FILE%" stands for the package's file name. The command
// is started from that list, never through a shell, so the name stays inside its one argument
// whatever characters it holds. Further lines are not read.
struct CommandTemplate {
  QString folder;
  QString program;
  QStringList arguments;

  // The command of the template file `path` for that working folder and package name. False,
  // with a French message in *error, when the file cannot be read or lacks its two lines.
  static bool read(const QString& path, const QString& workingFolder, const QString& fileName,
                   CommandTemplate* out, QString* error);
};
