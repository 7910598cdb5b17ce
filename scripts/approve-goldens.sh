#!/usr/bin/env bash
# Renders the golden frames listed in tests/golden/frames.txt again with
# `vyn capture` and replaces tests/golden/NAME.png. For a deliberate change
# of the pictures only: look at the new frames (and at `git diff --stat`)
# before committing them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VYN_BUILD_DIR:-$root/build}"
golden="$root/tests/golden"
cmake --build "$build" -j"$(nproc)" --target vyn vyn_data >/dev/null
vyn="$build/tools/vyn/vyn"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

count=0
while read -r name seconds; do
  case "$name" in '' | '#'*) continue ;; esac
  # One frame at exactly that time: at 1000 fps frame N is at N / 1000 s.
  to=$(awk -v t="$seconds" 'BEGIN { printf "%.4f", t + 0.0005 }')
  "$vyn" capture --data "$build/data" --size 320x180 --fps 1000 --from "$seconds" --to "$to" \
    --out "$work/$name" 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
  cp "$work/$name/frame-000000.png" "$golden/$name.png"
  count=$((count + 1))
done <"$golden/frames.txt"
echo "Replaced $count golden frames in $golden"
