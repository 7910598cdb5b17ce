#!/usr/bin/env bash
# Writes a release of the show: a folder that plays on the party machine (a
# default desktop install of the current Ubuntu LTS, nothing added) from
# read-only media, and a .tar.gz of that folder beside it.
#
#   scripts/release.sh --out FOLDER [--data DIR] [--player FILE] [--vyn FILE]
#
#   --out FOLDER   the release folder to make (it must not exist yet); the
#                  archive is FOLDER.tar.gz, holding the folder by its name
#   --data DIR     the show's folder: timeline.json, documents, soundtrack
#                  (default: the build's data/, which the build writes)
#   --player FILE  the player to release (default: the build's, built first)
#   --vyn FILE     the vyn tool that bakes the show (default: the build's)
#
# The folder holds:
#   vyn-player   the player, its RUNPATH $ORIGIN/lib
#   lib/         every library the player needs, however indirectly, that
#                packaging/party-machine.txt does not list as present there,
#                each with RUNPATH $ORIGIN, so that they find each other
#   data/        the show, baked: every file its documents reference inlined,
#                so nothing beside the timeline, the documents and the
#                soundtrack is read at the party
#   README.txt   how to start it, its keys and options, its exit statuses
#
# Needs readelf, strip (binutils), patchelf and ldd. VYN_BUILD_DIR names the
# build folder (default build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
machine="$root/packaging/party-machine.txt"

usage() { echo "usage: scripts/release.sh --out FOLDER [--data DIR] [--player FILE] [--vyn FILE]" >&2; exit 3; }
out="" data="" player="" vyn=""
while [ $# -gt 0 ]; do
  case "$1" in
    --out) [ $# -ge 2 ] || usage; out="$2"; shift 2 ;;
    --data) [ $# -ge 2 ] || usage; data="$2"; shift 2 ;;
    --player) [ $# -ge 2 ] || usage; player="$2"; shift 2 ;;
    --vyn) [ $# -ge 2 ] || usage; vyn="$2"; shift 2 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "release.sh: unknown argument $1" >&2; usage ;;
  esac
done
[ -n "$out" ] || usage
fail() { echo "release.sh: $*" >&2; exit 1; }
for tool in readelf strip patchelf ldd tar gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

if [ -z "$player" ] || [ -z "$data" ] || [ -z "$vyn" ]; then
  targets=()
  [ -n "$player" ] || targets+=(vyn-player)
  [ -n "$vyn" ] || targets+=(vyn)
  [ -n "$data" ] || targets+=(vyn_data)
  "$root/scripts/build.sh" "${targets[@]}" >/dev/null
fi
player="${player:-$build/player/vyn-player}"
vyn="${vyn:-$build/tools/vyn/vyn}"
data="${data:-$build/data}"
[ -x "$player" ] || fail "no player at $player"
[ -x "$vyn" ] || fail "no vyn tool at $vyn"
[ -f "$data/timeline.json" ] || fail "no show in $data: it has no timeline.json"
[ -e "$out" ] && fail "$out exists already; name a new folder"
out="$(mkdir -p "$out" && cd "$out" && pwd)"
made=0
trap '[ "$made" = 1 ] || rm -rf "$out" "$out.tar.gz" "$out.bake.log"' EXIT

# What the party machine has: sonames, or patterns of them (comments and
# symbol-version ceilings left out).
mapfile -t present < <(sed -e 's/#.*//' "$machine" | awk 'NF == 1 { print $1 }')
is_present() {
  local pattern
  for pattern in "${present[@]}"; do
    # shellcheck disable=SC2053
    [[ "$1" == $pattern ]] && return 0
  done
  return 1
}
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }

# Where this machine finds each library of the player's closure.
declare -A found
while read -r name arrow path _; do
  [ "$arrow" = "=>" ] || continue
  [ "$path" != "not" ] || fail "$name, which the player needs, is not installed here"
  found["$name"]="$path"
done < <(env -u LD_LIBRARY_PATH ldd "$player")

umask 022
install -m 755 "$player" "$out/vyn-player"
strip --strip-unneeded "$out/vyn-player"
patchelf --set-rpath '$ORIGIN/lib' "$out/vyn-player"
mkdir "$out/lib"

# Breadth first from the player; a present library brings its own.
queue=()
mapfile -t queue < <(needed "$player")
while [ ${#queue[@]} -gt 0 ]; do
  name="${queue[0]}"
  queue=("${queue[@]:1}")
  is_present "$name" && continue
  [ -e "$out/lib/$name" ] && continue
  [ -n "${found[$name]:-}" ] || fail "cannot tell where $name is"
  install -m 644 "$(readlink -f "${found[$name]}")" "$out/lib/$name"
  patchelf --set-rpath '$ORIGIN' "$out/lib/$name"
  mapfile -t more < <(needed "$out/lib/$name")
  queue+=("${more[@]}")
done

# Its log is worth showing only when the bake fails or warns (status 1 or more).
"$vyn" bake --data "$data" --out "$out/data" 2>"$out.bake.log" || { cat "$out.bake.log" >&2; fail "vyn bake of $data failed"; }
rm -f "$out.bake.log"
chmod -R u+rwX,go+rX,go-w "$out/data"

{
  "$player" --version
  echo
  cat <<'TEXT'
To play: start ./vyn-player (from this folder or any other). It plays fullscreen at the screen's
own size, with its music; without a sound card it plays silently. It writes nothing anywhere, so
it runs from read-only media as any user. Everything it needs is in this folder: the show in
data/, the libraries a fresh desktop may lack in lib/.

TEXT
  "$player" --help
} >"$out/README.txt"

name="$(basename "$out")"
tar --sort=name --owner=0 --group=0 --numeric-owner -C "$(dirname "$out")" -cf - "$name" | gzip -n >"$out.tar.gz"
made=1
echo "$out: $(find "$out/lib" -type f | wc -l) libraries, $(du -sh "$out" | cut -f1); $out.tar.gz: $(du -h "$out.tar.gz" | cut -f1)"
