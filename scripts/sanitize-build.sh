#!/usr/bin/env bash
# Configures (once) a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer that also holds the fuzz harnesses:
#   scripts/sanitize-build.sh [BUILD_DIR]     (default build-sanitize)
# The benchmarks are left out. Building is the caller's: cmake --build DIR.
# Warnings stay warnings here: the gcc build holds the line, and clang adds
# its own about RapidJSON 1.1 (-Wambiguous-reversed-operator) and older tests.
# -O1 with line tables only: all the sanitizers' reports need, and far less
# to compile than full debug information.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-sanitize}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYN_SANITIZE=ON -DVYN_FUZZ=ON \
  -DVYN_BUILD_BENCH=OFF -DVYN_WERROR=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" "${launcher[@]}"
