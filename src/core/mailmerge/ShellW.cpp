/*
 * Starts an outside program through a runner that tests can replace, and turns what happened into
 * a pass or a French message. ProcessRunner::run does the real work with QProcess and fills an
 * Outcome. current() returns the runner set by install(), or else a function-local real one.
 * ShellWait asks current() to run the program, then reads the Outcome.
 */
#include "core/mailmerge/ShellW.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include "core/NumberText.h"

ProcessRunner::Outcome ProcessRunner::run(const QString& program, const QStringList& arguments,
                                          const QString& folder, int timeoutMs) {
  Outcome outcome;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  // Input comes from the null device and output is discarded. Only the error output is kept, and
  // it is read once the program has ended.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted()) {
    outcome.startError = process.errorString();
    return outcome;
  }
  outcome.started = true;
  QElapsedTimer clock;
  clock.start();
  // The wait runs in 100 ms slices so events keep being handled. The timeout counts from the
  // start, so 60000 ms stops the program at the first check at or after 60 s.
  while (!process.waitForFinished(100)) {
    if (process.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents();
    if (clock.elapsed() >= timeoutMs) {
      outcome.timedOut = true;
      // A killed program leaves exitCode 0 and crashed false, so only timedOut tells the caller.
      process.kill();
      process.waitForFinished();
      return outcome;
    }
  }
  outcome.crashed = process.exitStatus() == QProcess::CrashExit;
  outcome.exitCode = process.exitCode();
  outcome.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  return outcome;
}

namespace {
ProcessRunner* installed = nullptr;
}

ProcessRunner& ProcessRunner::current() {
  static ProcessRunner real;
  return installed ? *installed : real;
}

void ProcessRunner::install(ProcessRunner* runner) {
  installed = runner;
}

namespace ShellW {

bool ShellWait(const QString& program, const QStringList& arguments, const QString& folder, QString* error,
               int timeoutMs) {
  const ProcessRunner::Outcome outcome = ProcessRunner::current().run(program, arguments, folder, timeoutMs);
  QString problem;
  // The checks go in order: not started, then timed out, then failed. Only the first one that
  // matches gives the message.
  if (!outcome.started) {
    problem = QStringLiteral("Le programme « %1 » n'a pas pu être lancé dans « %2 » : %3")
                  .arg(program, QDir::toNativeSeparators(folder), outcome.startError);
  } else if (outcome.timedOut) {
    problem = QStringLiteral("Le programme « %1 » ne s'est pas terminé après %2 secondes : il a été arrêté.")
                  .arg(program, NumberText::shortest(timeoutMs / 1000.0));
  } else if (outcome.crashed || outcome.exitCode != 0) {
    problem = QStringLiteral("Le programme « %1 » a échoué (code %2).").arg(program).arg(outcome.exitCode);
    if (!outcome.errorOutput.isEmpty()) problem += QStringLiteral("\n") + outcome.errorOutput;
  }
  if (problem.isEmpty()) return true;
  if (error) *error = problem;
  return false;
}

}  // namespace ShellW
