#!/usr/bin/env bash
# Installs, builds what playing needs (the player, the author program and the
# show's data it writes) and plays the show. Arguments go to the player, e.g.
# --window 1280x720.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" play
player="$build/player/vyn-player"
if [ ! -x "$player" ]; then
  echo "The player is not built yet: there is nothing to play." >&2
  exit 2
fi
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: playing under Xvfb, where the picture cannot be seen." >&2
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$player" "$@"
fi
exec "$player" "$@"
