#!/usr/bin/env bash
# Installs, builds and runs every test. OpenGL tests need a display: without
# one they run under Xvfb, on Mesa's software renderer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
# Each run starts from an empty Mesa shader cache of its own: a program the
# cache hands back comes without the compiler's warnings, so a result must
# not depend on what an earlier run left in the home folder.
shader_cache="$(mktemp -d)"
trap 'rm -rf "$shader_cache"' EXIT
export MESA_SHADER_CACHE_DIR="$shader_cache"
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$(nproc)"
else
  ctest --output-on-failure -j"$(nproc)"
fi
