#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VYN_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${VYN_BUILD_TYPE:-RelWithDebInfo}" -DVYN_WERROR="${VYN_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
