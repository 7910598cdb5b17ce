#!/bin/bash
# Runs the real player program. Usage: PlayerProgramTest.sh CASE PLAYER DIR VYN
# The player runs in DIR, where it looks for its data/ folder; VYN is the vyn
# tool, whose `vyn messages` table tells info lines from warnings and errors.
#   audio     : a silent audio device; the show starts with sound in a window
#               titled "vyn", logs no empty line, and ends cleanly with the
#               status of SIGTERM (143) when it is sent one
#   full-show : no usable audio driver; the whole show plays silently and ends
#               by itself after 112 s, logging no warning or error but the
#               audio one
#   no-display: no display at all; the player says so and fails (status 4)
#               rather than play unseen on a driver without a screen
#   no-data   : no show in any folder it searches; the player names them all
#               in one error line and fails (status 2); a folder named with
#               --data that holds no timeline is named in one error line too
#   no-music  : the documents but no soundtrack, on a silent audio device; the
#               player names the missing file once and the show runs
set -u
case_name="$1"
player="$2"
vyn="$4"
if [ "$case_name" != no-display ] && [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$3"
log="$work/log"
fail() { echo "FAIL: $*"; echo "--- player log:"; cat "$log"; exit 1; }

# Log lines carry no level; the table of messages does (id, level, prefix,
# text, tab-separated).
info_prefixes() {
  "$vyn" messages | awk -F '\t' '$2 == 0 { print $3 }' | sort -u
}
# A message's prefix; its line, formatted with the arguments that follow (the
# table's text is a printf format, its escapes those of printf).
message_prefix() { "$vyn" messages | awk -F '\t' -v id="$1" '$1 == id { print $3 }'; }
message_line() {
  local format
  format="$("$vyn" messages | awk -F '\t' -v id="$1" '$1 == id { print $3 $4 }')"
  shift
  # shellcheck disable=SC2059
  printf "$format" "$@"
}
# Whether a line read is the message's line with its argument "$open" left
# open: built from the table around it, the open part matching the extended
# regex given. Usage: has_line ID REGEX ARGUMENT... <lines
open=$'\001'
has_line() {
  local expected before after line middle
  expected="$(message_line "$1" "${@:3}")"
  before="${expected%%"$open"*}"
  after="${expected#*"$open"}"
  while IFS= read -r line; do
    [[ "$line" == "$before"* && "$line" == *"$after" ]] || continue
    middle="${line#"$before"}"
    middle="${middle%"$after"}"
    [[ "$middle" =~ ^($2)$ ]] && return 0
  done
  return 1
}

if [ "$case_name" = no-display ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 60 "$player" 2>"$log"
  status=$?
  [ "$status" -eq 4 ] || fail "exit status $status without a display"
  has_line PlatformMessages::CannotOpenDisplay '.+' "$open" <"$log" || fail "no message about the display"
  exit 0
fi

if [ "$case_name" = no-data ]; then
  cd "$work"
  SDL_AUDIODRIVER=no-such-driver timeout 60 "$player" 2>"$log"
  status=$?
  [ "$status" -eq 2 ] || fail "exit status $status without data"
  place="$(dirname "$(readlink -f "$player")")"
  [ "$(wc -l <"$log")" -eq 1 ] &&
    has_line PlayerMessages::NoShowFound '/.+/share/vyn/example' timeline.json "data, $place/data, $open" <"$log" ||
    fail "not one line naming the folders searched"
  SDL_AUDIODRIVER=no-such-driver timeout 60 "$player" --data "$work/elsewhere" 2>"$log"
  status=$?
  [ "$status" -eq 2 ] || fail "exit status $status with an empty --data"
  [ "$(cat "$log")" = "$(message_line PlayerMessages::NoTimelineFile "$work/elsewhere/timeline.json")" ] ||
    fail "not one line about the missing timeline"
  exit 0
fi

if [ "$case_name" = no-music ]; then
  mkdir "$work/data"
  for file in timeline.json quibo.vyn vodod.vyn greetings-hatter.vyn greetings2.vyn szavazz.vyn julia.vyn gomb.vyn; do
    ln -s "$PWD/data/$file" "$work/data/$file"
  done
  cd "$work"
fi

if [ "$case_name" = audio ] || [ "$case_name" = no-music ]; then
  SDL_AUDIODRIVER=dummy "$player" 2>"$log" &
  pid=$!
  last_read="$(message_line BaseMessages::ReadingFileDone data/gomb.vyn)"
  for _ in $(seq 1 300); do
    grep -qxF "$last_read" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the player stopped before being asked to"
  xwininfo -root -tree | grep -q '"vyn": ' || fail "no window titled vyn"
  # SIGTERM ends the show at the next frame, with the signal's status.
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 143 ] || fail "exit status $status after SIGTERM"
  grep -qx '' "$log" && fail "an empty line in the log"
  has_line PlayerMessages::AudioDevice '.+' 1 "$open" <"$log" || fail "no device line"
  grep -qxF "$(message_line PlayerMessages::CannotInitializeBass)" "$log" && fail "audio start reported as failed"
  soundtrack="$(message_line PlatformMessages::CannotPlaySoundtrack data/013b.mp3 "No such file or directory")"
  lines=$(grep -cF 'soundtrack' "$log")
  if [ "$case_name" = no-music ]; then
    [ "$lines" -eq 1 ] && grep -qxF "$soundtrack" "$log" || fail "the missing soundtrack is not named once"
  else
    [ "$lines" -eq 0 ] || fail "a soundtrack problem reported"
  fi
  exit 0
fi

if [ "$case_name" = full-show ]; then
  start=$(date +%s)
  SDL_AUDIODRIVER=no-such-driver timeout 180 "$player" 2>"$log"
  status=$?
  elapsed=$(( $(date +%s) - start ))
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$elapsed" -ge 112 ] || fail "the show ended after only $elapsed s"
  # No device lines: the timeline is read, the audio failure comes next, then
  # the version report.
  [ "$(sed -n 1p "$log")" = "$(message_line BaseMessages::ReadingFileDone data/timeline.json)" ] || fail "first line"
  [ "$(sed -n 2p "$log")" = "$(message_line PlayerMessages::CannotInitializeBass)" ] || fail "second line"
  sed -n 3p "$log" | has_line DrawingMessages::OpenGLVersionFound '[0-9.]*' "$open" ||
    fail "third line"
  for file in quibo vodod greetings-hatter greetings2 szavazz julia gomb; do
    grep -qxF "$(message_line BaseMessages::ReadingFileDone "data/$file.vyn")" "$log" || fail "data/$file.vyn not read"
  done
  info_prefixes >"$work/info"
  [ -s "$work/info" ] || fail "no info prefixes in the table of $vyn"
  # Lines without a prefix continue a multi-line message.
  grep -oE '^\[[^]]*\]: ' "$log" | grep -vxFf "$work/info" >"$work/problems"
  [ "$(cat "$work/problems")" = "$(message_prefix PlayerMessages::CannotInitializeBass)" ] ||
    fail "warnings or errors besides the audio one: $(tr '\n' ' ' <"$work/problems")"
  exit 0
fi
echo "unknown case $case_name"
exit 2
