#!/usr/bin/env bash
# Configures and builds into build/ (or $VYN_BUILD_DIR): everything, or the
# CMake targets named as arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${VYN_BUILD_TYPE:-RelWithDebInfo}" -DVYN_WERROR="${VYN_WERROR:-OFF}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
