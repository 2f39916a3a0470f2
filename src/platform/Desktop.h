#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/Environment.h"

class QWidget;

// What the windows ask of the desktop around them: beyond the environment's date and folder,
// the screen, starting other programs, opening documents and addresses, file dialogs and
// quitting. Tests install a double of their own to control each of these.
class Desktop : public Environment {
 public:
  virtual QSize screenPixels() const;

  // Starts a program from an argument list (no shell) without waiting for it; false when it
  // could not be started.
  virtual bool startProgram(const QString& program, const QStringList& arguments);
  // Opens a file or an address with the desktop's own program for it.
  virtual bool openUrl(const QUrl& url);

  // File dialogs; an empty text when the user cancels.
  virtual QString openFileName(const QString& caption, const QString& filter);
  virtual QString saveFileName(const QString& caption, const QString& filter);
  // The save dialog proposing a file name (the one chosen the time before); empty when cancelled.
  virtual QString saveFileAs(const QString& caption, const QString& filter, const QString& proposed);
  // The open dialog proposing a file name (the one chosen the time before); empty when cancelled.
  virtual QString openFileAs(const QString& caption, const QString& filter, const QString& proposed);

  // The folder chooser, modal to `owner`: the chosen folder, or an empty text when cancelled.
  virtual QString chooseFolder(QWidget* owner, const QString& title);

  // Ends the event loop, and so the program.
  virtual void quit();

  static Desktop& current();
  // Replaces the desktop, and with it the environment (tests); nullptr restores the real ones.
  static void install(Desktop* desktop);
};
