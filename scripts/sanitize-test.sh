#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build-sanitize/ or $VYN_SANITIZE_BUILD_DIR) and runs, with leak
# checking on and every report fatal, the unit tests that need no OpenGL:
# base, nodes, shaders, player. The GL-heavy render, drawing, document and
# tool tests run in the ordinary build: under LeakSanitizer Mesa's driver
# reports what it keeps after being unloaded, and the document tests keep the
# documents they load.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/sanitize-build.sh" "$build" >/dev/null
tests=(base/test_base nodes/test_nodes shaders/test_shaders player/test_player)
targets=()
for t in "${tests[@]}"; do targets+=("$(basename "$t")"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

. "$root/scripts/sanitizer-env.sh"
run() { "$root/tests/drawing/with-display.sh" "$@"; }
for t in "${tests[@]}"; do
  echo "== $t (sanitized)"
  run "$build/tests/$t" --gtest_brief=1
done
echo "sanitized unit tests: clean"
