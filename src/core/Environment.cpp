/*
 * Gives the machine's real date and folder, unless a test has installed its own Environment.
 */
#include "core/Environment.h"

#include <QCoreApplication>

QDate Environment::today() const { return QDate::currentDate(); }

QString Environment::programFolder() const { return QCoreApplication::applicationDirPath(); }

namespace {
Environment* installed = nullptr;
}

Environment& Environment::current() {
  static Environment real;
  // An installed environment is returned in place of the static one.
  return installed ? *installed : real;
}

void Environment::install(Environment* environment) { installed = environment; }
