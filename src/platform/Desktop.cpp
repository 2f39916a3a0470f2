/*
 * Wraps the Qt desktop services the program uses: screen size, detached processes, URLs, file and
 * folder dialogs, and quitting. File dialogs are owned by the active window, and the folder
 * chooser by the given owner. current returns an installed Desktop, or else a static real one, so
 * that tests can swap it.
 */
#include "platform/Desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

QSize Desktop::screenPixels() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, 1024 by 768 pixels is assumed.
  return screen ? screen->size() : QSize(1024, 768);
}

bool Desktop::startProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

bool Desktop::openUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QString Desktop::openFileName(const QString& caption, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, {}, filter);
}

QString Desktop::saveFileName(const QString& caption, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, {}, filter);
}

QString Desktop::saveFileAs(const QString& caption, const QString& filter, const QString& proposed) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposed, filter);
}

QString Desktop::openFileAs(const QString& caption, const QString& filter, const QString& proposed) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, proposed, filter);
}

QString Desktop::chooseFolder(QWidget* owner, const QString& title) {
  return QFileDialog::getExistingDirectory(owner, title);
}

void Desktop::quit() { QCoreApplication::quit(); }

namespace {
Desktop* installed = nullptr;
}

Desktop& Desktop::current() {
  static Desktop real;
  // Installing nullptr falls back to the real instance. The installed object is not owned here and
  // must outlive its use.
  return installed ? *installed : real;
}

void Desktop::install(Desktop* desktop) {
  installed = desktop;
  Environment::install(desktop);
}
