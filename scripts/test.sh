#!/usr/bin/env bash
# Installs, builds and runs every test. OpenGL tests need a display: without
# one they run under Xvfb, on Mesa's software renderer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)"
fi
exec ctest --output-on-failure -j"$(nproc)"
