#!/bin/bash
# Runs the README's quick blocks of commands as written, each line of a block
# in one shell from the block's first line to its last, in a scratch folder
# laid out as the checkout: build/ with a copy of the build's data and links
# to its programs, docs/ linked. Each block runs twice, since a reader runs
# them again after an edit. Usage: ReadmeTest.sh README BUILD SOURCE
#
# Left out here, each covered by a test of its own: the whole show's and a
# 16-second capture (CaptureTest and the manifest tests capture short
# ranges), the scripts, the benchmarks, vyn live (LiveProcessTest), and the
# player itself, for which build/player/vyn-player is a stand-in that checks
# the folder it is started in.
set -u
readme="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
build="$(cd "$2" && pwd)"
source="$(cd "$3" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The first README block whose first line starts with $1, without its
# indent.
block() {
  awk -v first="$1" '
    /^    / && (previous == "" || inblock) {
      line = substr($0, 5)
      if (!inblock) { inblock = 1; keep = index(line, first) == 1 }
      if (keep) print line
      previous = $0
      next
    }
    keep { exit }
    { inblock = 0; previous = $0 }' "$readme"
}

mkdir -p "$work/build/player" "$work/build/tools/vyn"
ln -s "$source/docs" "$work/docs"
ln -s "$build/tools/vyn/vyn" "$work/build/tools/vyn/vyn"
cp -r "$build/data" "$work/build/data"
cat >"$work/build/player/vyn-player" <<'PLAYER'
#!/bin/sh
# Stands in for the player: started where a data folder of the show is, and
# nothing nested in it.
[ -f data/timeline.json ] && [ -f data/julia.vyn ] && [ ! -e data/data ] && [ ! -e data/mine ] || exit 2
PLAYER
chmod +x "$work/build/player/vyn-player"

# Runs the block starting with $1 twice, from the folder $2.
run_block() {
  local first="$1" folder="$2" text
  text="$(block "$first")"
  [ -n "$text" ] || fail "no block in the README starts with: $first"
  # The capture of the README's own scene takes minutes; its line is left out.
  text="$(printf '%s\n' "$text" | grep -v -- '--from 58 --to 74')"
  for round in 1 2; do
    (cd "$folder" && bash -e -o pipefail -c "$text") >"$work/out" 2>"$work/err" ||
      { cat "$work/err"; fail "round $round of the block starting '$first'"; }
  done
}

# "Working on documents", from build/.
run_block './tools/vyn/vyn check data/*.vyn' "$work/build"
[ -f "$work/build/julia.png" ] || fail "no julia.png"
# "A show of your own": it starts with its own cd build.
run_block 'cd build' "$work"
[ -f "$work/build/look.png" ] || fail "no look.png"
[ ! -e "$work/build/mine/data" ] || fail "a second copy nested data in mine"
[ ! -e "$work/build/stage/data/mine" ] || fail "a second copy nested mine in stage/data"
# "Making a show: the timeline", from build/.
run_block './tools/vyn/vyn check data/timeline.json' "$work/build"
[ -f "$work/build/timeline.png" ] && [ -f "$work/build/quibo.png" ] || fail "the timeline block's pictures"
exit 0
