#pragma once
// The benchmark programs' main is Google Benchmark's with one change: a
// program one of whose benchmarks could not run ends with the exit status of
// that fault (ExitStatus.h), not 0, so that a script notices: ExitNoContext
// without OpenGL, ExitFailed for anything else (the build's data missing, a
// document rejected, a capture that failed).

#include "platform/ExitStatus.h"

#include <benchmark/benchmark.h>

// Skips the benchmark with the reason, as SkipWithError does, and makes the
// program end with at least `status`.
void SkipBenchmark(benchmark::State& state, ExitStatus status, const char* why);
