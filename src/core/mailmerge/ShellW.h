#pragma once

#include <QString>
#include <QStringList>

// How the program starts an outside program and waits for it. The real one starts the program
// itself from its argument list, never through a shell; tests install one of their own.
class ProcessRunner {
 public:
  struct Outcome {
    bool started = false;
    bool timedOut = false;
    int exitCode = 0;
    bool crashed = false;
    QString errorOutput;  // what the program wrote on its error output
    QString startError;   // why it could not be started
  };

  virtual ~ProcessRunner() = default;

  // Runs `program` with `arguments` in `folder` and returns when it has ended, letting the
  // pending events of the program run meanwhile (every 100 ms). A program still running after
  // `timeoutMs` is stopped. It reads nothing: its input is empty.
  virtual Outcome run(const QString& program, const QStringList& arguments, const QString& folder,
                      int timeoutMs);

  static ProcessRunner& current();
  // Replaces the runner (tests); nullptr restores the real one.
  static void install(ProcessRunner* runner);
};

namespace ShellW {

// How long the merge waits for its archiver before it gives up.
constexpr int kTimeoutMs = 60000;

// Runs a program from an argument list in a folder and waits for its end. False, with a French
// message in *error, when it cannot be started, when it is still running after `timeoutMs` (it
// is then stopped), or when it ends with a failure.
bool ShellWait(const QString& program, const QStringList& arguments, const QString& folder, QString* error,
               int timeoutMs = kTimeoutMs);

}  // namespace ShellW
