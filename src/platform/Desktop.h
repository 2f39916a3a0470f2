#pragma once

#include <QDate>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// What the program asks of the desktop around it: today's date, the screen, its own folder,
// starting other programs, opening documents and addresses, file dialogs and quitting. Tests
// install a double of their own to control each of these.
class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual QDate today() const;
  virtual QSize screenPixels() const;
  // The folder of the program's executable, without a trailing "/".
  virtual QString programFolder() const;

  // Starts a program from an argument list (no shell) without waiting for it; false when it
  // could not be started.
  virtual bool startProgram(const QString& program, const QStringList& arguments);
  // Opens a file or an address with the desktop's own program for it.
  virtual bool openUrl(const QUrl& url);

  // File dialogs; an empty text when the user cancels.
  virtual QString openFileName(const QString& caption, const QString& filter);
  virtual QString saveFileName(const QString& caption, const QString& filter);

  // ---- File dialogs that start on a proposed file (a window's file chosen last); an empty text
  // when the user cancels. The save dialog asks before replacing an existing file.
  virtual QString openFileNameProposing(const QString& caption, const QString& filter,
                                        const QString& proposed);
  virtual QString saveFileNameProposing(const QString& caption, const QString& filter,
                                        const QString& proposed);

  // Ends the event loop, and so the program.
  virtual void quit();

  static Desktop& current();
  // Replaces the desktop (tests); nullptr restores the real one.
  static void install(Desktop* desktop);
};
