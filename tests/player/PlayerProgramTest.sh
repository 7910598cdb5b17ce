#!/bin/bash
# Runs the real player program. Usage: PlayerProgramTest.sh CASE PLAYER DIR
# The player runs in DIR, where it looks for its data/ folder.
#   no-audio  : no usable audio driver; the show starts silently and ends
#               cleanly (status 0) when the program is asked to quit
#   full-show : a silent audio device; the show ends by itself after 112 s
#   no-display: no display at all; the player says so and fails
set -u
case_name="$1"
player="$2"
if [ "$case_name" != no-display ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$3"
log="$work/log"
fail() { echo "FAIL: $*"; echo "--- player log:"; cat "$log"; exit 1; }

if [ "$case_name" = no-display ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$player" 2>"$log"
  status=$?
  [ "$status" -ne 0 ] || fail "exit status 0 without a display"
  grep -q '^\[PlatformWindow::Open():[0-9]*\]: Cannot open a display: ' "$log" || fail "no message about the display"
  exit 0
fi

if [ "$case_name" = no-audio ]; then
  SDL_AUDIODRIVER=no-such-driver "$player" 2>"$log" &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q 'OpenGL version' "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the player stopped before being asked to"
  # SDL turns SIGTERM into a quit request, which the loop handles like a
  # closed window.
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  # No device lines: the audio failure comes first, then the version report.
  [ "$(sed -n 1p "$log")" = "[WinMain():87]: Can't initialize BASS" ] || fail "first line"
  sed -n 2p "$log" | grep -q '^\[DrawingOpenGL::DrawingOpenGL():50\]: OpenGL version [0-9.]* found\.$' ||
    fail "second line"
  exit 0
fi

if [ "$case_name" = full-show ]; then
  start=$(date +%s)
  SDL_AUDIODRIVER=dummy timeout 180 "$player" 2>"$log"
  status=$?
  elapsed=$(( $(date +%s) - start ))
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$elapsed" -ge 112 ] || fail "the show ended after only $elapsed s"
  grep -q '^\[WinMain():84\]: dev 1: .' "$log" || fail "no device line"
  grep -q 'Can.t initialize BASS' "$log" && fail "audio start reported as failed"
  grep -q '^\[DrawingOpenGL::DrawingOpenGL():50\]: OpenGL version [0-9.]* found\.$' "$log" || fail "no version line"
  exit 0
fi
echo "unknown case $case_name"
exit 2
