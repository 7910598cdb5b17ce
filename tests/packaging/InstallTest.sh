#!/bin/bash
# Installs the build into a temporary prefix, moves the prefix, and uses the
# installed programs from another folder: each finds what it needs from its
# own place. Usage: InstallTest.sh BUILD_DIR
set -u
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
mv "$work/first" "$work/moved"
prefix="$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"

for file in bin/vyn bin/vyn-player share/vyn/example/timeline.json share/vyn/example/013b.mp3 \
  share/vyn/first-scene.vyn share/vyn/first-scene/turn.glsl share/vyn/first-scene/stripes.png \
  share/vyn/messages.tsv share/doc/vyn/README.md share/doc/vyn/nodes.md \
  share/vyn/schemas/vyn-document.schema.json share/vyn/schemas/vyn-timeline.schema.json; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/vyn-author" ] || fail "vyn-author is installed"

"$prefix/bin/vyn" --help >"$work/out" 2>&1 || fail "vyn --help: status $?"
grep -q '^Usage: vyn ' "$work/out" || fail "vyn --help gives no usage"

# No file named: the installed example show, found from the program's place.
"$prefix/bin/vyn" check >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "vyn check: status $status: $(cat "$work/out" "$work/err")"
[ "$(cat "$work/out")" = "$prefix/share/vyn/example/timeline.json: ok" ] || fail "vyn check said: $(cat "$work/out")"

# The README's first scene finds the files it references beside it.
scene="$prefix/share/vyn/first-scene.vyn"
"$prefix/bin/vyn" check "$scene" >"$work/out" 2>"$work/err" ||
  fail "vyn check of the first scene: $(cat "$work/out" "$work/err")"
[ "$(cat "$work/out")" = "$scene: ok" ] || fail "vyn check said: $(cat "$work/out")"

# The player finds it too: the first thing it reads is that timeline.
SDL_AUDIODRIVER=dummy "$prefix/bin/vyn-player" --window 64x36 2>"$work/err" &
pid=$!
for _ in $(seq 1 100); do
  [ -s "$work/err" ] && break
  sleep 0.1
done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
head -n 1 "$work/err" | grep -qF "$prefix/share/vyn/example/timeline.json" ||
  fail "vyn-player did not start with the installed show: $(head -n 3 "$work/err")"

# Man pages made from --help, and bash completion that asks the programs.
grep -q -- 'data' "$prefix/share/man/man1/vyn-player.1" || fail "the player's man page lacks --data"
grep -q '^\.TH VYN ' "$prefix/share/man/man1/vyn.1" || fail "vyn's man page"
completion() {
  bash -c 'source "$1/share/bash-completion/completions/$2"; shift 2
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); "_${COMP_WORDS[0]//-/_}"; echo "${COMPREPLY[*]}"' \
    completion "$prefix" "$@"
}
PATH="$prefix/bin:$PATH"
[ "$(completion vyn vyn ca)" = capture ] || fail "completing vyn ca: $(completion vyn vyn ca)"
[ "$(completion vyn vyn capture --ms)" = --msaa ] || fail "completing vyn capture --ms"
[ "$(completion vyn-player vyn-player --d)" = --data ] || fail "completing vyn-player --d"
exit 0
