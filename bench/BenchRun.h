#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <vector>

#include "core/Database.h"

// How a benchmark runs. In full (`scripts/bench Name`) it measures its whole data with its
// repetitions and prints its figures beside their goals. Small (BREVIX_BENCH_SMALL=1, as the tests
// run every benchmark) it takes the same path with little data and each measure once, in seconds,
// and prints its figures without judging them. Either way a failure of the work measured (a
// refused statement, a save that stored nothing, a message box that nobody expected) is said on
// the error output, and the run ends with status 1; a small run never fails on its timing.
namespace BenchRun {

inline bool small() {
  static const bool value = qEnvironmentVariableIntValue("BREVIX_BENCH_SMALL") == 1;
  return value;
}

// The full figure, or the small one in a small run.
template <class T>
T sized(T full, T little) {
  return small() ? little : full;
}

inline bool& failedFlag() {
  static bool failed = false;
  return failed;
}

// Says what failed; the run then ends with an error.
inline void fail(const QString& what) {
  std::fprintf(stderr, "failure: %s\n", qPrintable(what));
  failedFlag() = true;
}

// Runs a statement of the benchmark's own (its filling, its comparisons) on the program's
// connection; a refused statement is a failure of the run.
inline Query run(const QString& sql, const Values& values = {}) {
  Query q = Database::shared().run(sql, values);
  if (!q.ok()) fail(q.error());
  return q;
}

// What a goal's line ends with: whether the goal is met, or, in a small run, that its few rows
// say nothing of the goal.
inline const char* verdict(bool met) {
  if (small()) return "(small run: not judged)";
  return met ? "met" : "NOT MET";
}

// Runs the Google Benchmark cases: in full as long as the library needs for a steady figure, in
// a small run each case once.
inline void runCases(int& argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  static char once[] = "--benchmark_min_time=0";
  if (small()) arguments.insert(arguments.begin() + 1, once);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
}

// The run's exit status: 1 once a failure was said, else 0.
inline int status() {
  return failedFlag() ? 1 : 0;
}

}  // namespace BenchRun
