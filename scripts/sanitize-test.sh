#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, build-sanitize/ or $VYN_SANITIZE_BUILD_DIR) and runs under them,
# with leak checking on and every report fatal:
#   - the test suite, but for the author program's own tests and the
#     real-time play of the whole show (the golden frames and the capture
#     below draw every part, and the ordinary build runs them all);
#   - `vyn check` of the show's documents and a short capture of every part.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/sanitize-build.sh" "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

. "$root/scripts/sanitizer-env.sh"
vyn_sanitize_opengl

cd "$build"
echo "== test suite (sanitized)"
skipped='^(AuthorBase64|AuthorDocumentBuilder|AuthorMeshes|AuthorFont|ShowDocuments|AuthorShow|Soundtrack)\.'
skipped+='|^author_writes_identical_bytes_twice$|^player_program_full-show$'
xvfb-run -a -s "-screen 0 1280x720x24" ctest -j"$(nproc)" -E "$skipped" --output-on-failure --timeout 600

echo "== vyn check, capture (sanitized)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# Quiet unless it fails; then its whole output.
quiet() { "$root/tests/drawing/with-display.sh" "$@" >"$out/log" 2>&1 || { cat "$out/log"; return 1; }; }
quiet ./tools/vyn/vyn check data/*.vyn
quiet ./tools/vyn/vyn capture --data data --out "$out/frames" --fps 1 --size 160x90
echo "sanitized tests and capture: clean"
