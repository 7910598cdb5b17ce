#!/bin/bash
# Makes a release of the build's show and plays it as a party would:
# unpacked from its archive, made read-only, started by an ordinary user
# (nobody, when the test runs as root) from another folder, in a clean
# environment, on a silent audio device, and ended with Escape.
#
# Usage: ReleaseTest.sh SOURCE_DIR BUILD_DIR VYN MANIFEST
#   VYN       the vyn tool: its message table tells info lines from others,
#             and it captures the release's data against MANIFEST, the
#             frames of the source show.
#
# Checks: every library the player loads resolves into the release's lib/
# or is one the party machine has (packaging/party-machine.txt), and no file
# needs a newer symbol version than that machine offers; the player fills
# the screen, plays a few seconds, ends with status 0 on Escape, logs no
# warning or error, and writes nothing: the release, the home folder, the
# temporary folder and the working folder are as they were.
set -u
source_dir="$1"
build="$2"
vyn="$3"
manifest="$4"
# Always on a screen of its own: the show goes fullscreen, and Escape goes
# to it alone.
if [ -z "${VYN_RELEASE_TEST_SCREEN:-}" ]; then
  VYN_RELEASE_TEST_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
log="$work/log"
: >"$log"
fail() { echo "FAIL: $*"; echo "--- player log:"; cat "$log"; exit 1; }
machine="$source_dir/packaging/party-machine.txt"

"$source_dir/scripts/release.sh" --out "$work/made/show" --player "$build/player/vyn-player" \
  --vyn "$vyn" --data "$build/data" >"$work/release.log" 2>&1 || { cat "$work/release.log"; fail "release.sh"; }
[ -f "$work/made/show.tar.gz" ] || fail "no archive beside the folder"
[ -s "$work/made/show/README.txt" ] || fail "no README.txt"
mkdir "$work/party"
tar -xzf "$work/made/show.tar.gz" -C "$work/party" || fail "the archive does not unpack"
release="$work/party/show"
diff -r "$work/made/show" "$release" >/dev/null || fail "the archive differs from the folder"

# Libraries: each one the player loads, by ldd on this machine.
mapfile -t present < <(sed -e 's/#.*//' "$machine" | awk 'NF == 1 { print $1 }')
is_present() {
  local pattern
  for pattern in "${present[@]}"; do
    # shellcheck disable=SC2053
    [[ "$1" == $pattern ]] && return 0
  done
  return 1
}
[ "$(readelf -d "$release/vyn-player" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')" = '$ORIGIN/lib' ] ||
  fail "the player's RUNPATH is not \$ORIGIN/lib"
while read -r name arrow path _; do
  [ "$name" = linux-vdso.so.1 ] && continue
  if [ "$arrow" != "=>" ]; then  # the loader itself, by its path
    is_present "$(basename "$name")" || fail "ldd: $name"
    continue
  fi
  [ "$path" != not ] || fail "$name is not found"
  [[ "$path" == "$release/lib/"* ]] && continue
  is_present "$name" || fail "$name resolves to $path, outside lib/, and the party machine may not have it"
done < <(env -u LD_LIBRARY_PATH ldd "$release/vyn-player")

# Symbol versions: none newer than the party machine's.
while read -r keyword ceiling _; do
  [ "$keyword" = version ] || continue
  family="${ceiling%_*}"
  for file in "$release/vyn-player" "$release"/lib/*; do
    for needed in $(readelf -V --wide "$file" | grep -oE "Name: ${family}_[0-9.]+" | awk '{ print $2 }' | sort -u); do
      newest="$(printf '%s\n%s\n' "$needed" "$ceiling" | sort -V | tail -n 1)"
      [ "$newest" = "$ceiling" ] || fail "$(basename "$file") needs $needed; the party machine has $ceiling"
    done
  done
done < <(sed -e 's/#.*//' "$machine")

# Read-only for everyone; the player runs as an ordinary user with an empty
# home, temporary and working folder of its own, in a clean environment.
chmod -R a-w "$release"
(cd "$release" && find . -type f -exec sha256sum {} + | sort) >"$work/before"
mkdir "$work/home" "$work/tmp" "$work/here" "$work/auth"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$work/home" "$work/tmp" "$work/here"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
display_env=(DISPLAY="$DISPLAY")
if [ -n "${XAUTHORITY:-}" ]; then
  cp "$XAUTHORITY" "$work/auth/Xauthority"
  chmod 644 "$work/auth/Xauthority"
  display_env+=(XAUTHORITY="$work/auth/Xauthority")
fi
# Mesa keeps its shader cache under XDG_CACHE_HOME, else under the home
# folder of the password file (nobody's does not exist): it is pointed into
# the home folder that is checked, so that a cache written shows.
(cd "$work/here" && exec env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" \
  TMPDIR="$work/tmp" "${display_env[@]}" SDL_AUDIODRIVER=dummy "${as_user[@]}" "$release/vyn-player" 2>"$log") &
pid=$!

# Loaded when the log stops growing for two seconds; then a few seconds of
# the show.
last=-1
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || fail "the player ended before Escape"
  size=$(stat -c %s "$log")
  [ "$size" -gt 0 ] && [ "$size" -eq "$last" ] && break
  last=$size
  sleep 2
done
sleep 3
kill -0 "$pid" 2>/dev/null || fail "the player ended before Escape"
window="$(xdotool search --pid "$pid" | head -n 1)"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
screen="$(xdotool getdisplaygeometry | tr ' ' x)"
[ -n "$geometry" ] && [ "$geometry" = "$screen" ] || fail "a window of ${geometry:-no size} on a screen of $screen"
xdotool key Escape
# A frame on a loaded machine's software renderer may take seconds.
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "Escape did not end the show"; }
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

# Only info lines (lines without a prefix continue a multi-line message).
"$vyn" messages | awk -F '\t' '$2 == 0 { print $3 }' | sort -u >"$work/info"
[ -s "$work/info" ] || fail "no info prefixes in the table of $vyn"
grep -oE '^\[[^]]*\]: ' "$log" | grep -vxFf "$work/info" >"$work/problems"
[ ! -s "$work/problems" ] || fail "warnings or errors: $(sort -u "$work/problems" | tr '\n' ' ')"

# Nothing written anywhere.
(cd "$release" && find . -type f -exec sha256sum {} + | sort) | cmp -s - "$work/before" || fail "the release changed"
[ -z "$(find "$release" -newer "$work/before")" ] || fail "something new in the release"
for folder in home tmp here; do
  [ -z "$(ls -A "$work/$folder")" ] || fail "written into the $folder folder: $(ls -A "$work/$folder")"
done

# The release's show gives the frames of the source show.
"$vyn" capture --data "$release/data" --verify "$manifest" >"$work/verify" 2>"$work/verify.log" ||
  { cat "$work/verify"; fail "the release's data/ does not capture to the show's manifest"; }
exit 0
