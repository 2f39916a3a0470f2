#pragma once

#include <QString>

#include "core/Database.h"

// config.ini: one Windows-1252 line of host, port, database, user and password, each followed
// by "|", the password in protected form. Only the first line is read.
namespace ConfigFile {

// config.ini in the program's folder.
QString path();

struct ReadResult {
  bool complete = false;        // five fields read, the password revealed
  ConnectionSettings settings;  // the fields that could be read; the others stay empty
  QString problem;              // why the file cannot be used, when it cannot
};

ReadResult read(const QString& path);

// Writes the one line, the password protected, replacing the file (mode 0600). False with a
// French reason in *error when a value cannot be written (a "|", a line break, a character
// without a Windows-1252 byte) or the file cannot be written.
bool write(const QString& path, const ConnectionSettings& settings, QString* error);

}  // namespace ConfigFile
