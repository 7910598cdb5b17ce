#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build-sanitize/ or $VYN_SANITIZE_BUILD_DIR) and runs under them,
# with leak checking on and every report fatal:
#   - the unit tests of the engine's folders and the player's parts, OpenGL
#     ones included, on the real driver;
#   - `vyn check` of the show's documents and of its timeline (every part made
#     as the player makes it), and a short capture of every part.
# The tools' process tests, the golden frames and the author program's tests
# run in the ordinary build only, to keep CI within its time; `ctest` in the
# sanitized build folder runs them too (slowly: the author's tests and the
# real-time play of the show take minutes there).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/sanitize-build.sh" "$build" >/dev/null
tests=(base/test_base nodes/test_nodes document/test_document shaders/test_shaders shaders/test_shaders_gl
  drawing/test_drawing drawing/test_drawing_gl render/test_render platform/test_platform player/test_player
  player/test_player_parts)
targets=(vyn vyn_data)
for t in "${tests[@]}"; do targets+=("$(basename "$t")"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

. "$root/scripts/sanitizer-env.sh"
vyn_sanitize_opengl
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# An empty Mesa shader cache of this run's own, as in test.sh.
mkdir "$out/shader-cache"
export MESA_SHADER_CACHE_DIR="$out/shader-cache"
run() { "$root/tests/drawing/with-display.sh" "$@"; }
cd "$build"
for t in "${tests[@]}"; do
  echo "== $t (sanitized)"
  run "tests/$t" --gtest_brief=1
done

echo "== vyn check of the documents and the timeline, capture (sanitized)"
# Quiet unless it fails; then its whole output.
quiet() { run "$@" >"$out/log" 2>&1 || { cat "$out/log"; return 1; }; }
quiet ./tools/vyn/vyn check data/*.vyn
quiet ./tools/vyn/vyn check data/timeline.json
quiet ./tools/vyn/vyn capture --data data --out "$out/frames" --fps 1 --size 160x90
echo "sanitized tests and capture: clean"
