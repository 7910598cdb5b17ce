#!/usr/bin/env bash
# Installs, builds (which also writes the show's data) and plays the show.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
player="$build/player/vyn-player"
if [ ! -x "$player" ]; then
  echo "The player is not built yet: there is nothing to play." >&2
  exit 1
fi
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: playing under Xvfb, where the picture cannot be seen." >&2
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$player"
fi
exec "$player"
