// brevix-write-config FILE HOST PORT DATABASE USER < password
// Writes config.ini as the connection settings window does, the password protected.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "core/ConfigFile.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 6) {
    std::fprintf(stderr, "usage: brevix-write-config FILE HOST PORT DATABASE USER < password\n");
    return 2;
  }
  QTextStream in(stdin);
  const QString password = in.readLine();
  QString error;
  if (!ConfigFile::write(args[1], {args[2], args[3], args[4], args[5], password}, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
