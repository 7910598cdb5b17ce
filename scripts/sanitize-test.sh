#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build-sanitize/ or $VYN_SANITIZE_BUILD_DIR) and runs, with leak
# checking on and every report fatal:
#   - the unit tests that need no OpenGL, or only a little: base, nodes,
#     shaders, document, player (the GL-heavy render, drawing and tool tests
#     run in the ordinary build; under ASan on llvmpipe they would take most
#     of CI's time);
#   - `vyn check` of the show's documents and a short capture of every part.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/sanitize-build.sh" "$build" >/dev/null
tests=(base/test_base nodes/test_nodes shaders/test_shaders document/test_document player/test_player)
targets=(vyn vyn_data)
for t in "${tests[@]}"; do targets+=("$(basename "$t")"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

. "$root/scripts/sanitizer-env.sh"
run() { "$root/tests/drawing/with-display.sh" "$@"; }
for t in "${tests[@]}"; do
  echo "== $t (sanitized)"
  run "$build/tests/$t" --gtest_brief=1
done
cd "$build"
echo "== vyn check, capture (sanitized)"
run ./tools/vyn/vyn check data/*.vyn
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run ./tools/vyn/vyn capture --data data --out "$out" --fps 1 --size 160x90 2>/dev/null
echo "sanitized tests and capture: clean"
