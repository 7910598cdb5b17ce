#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) and runs each for SECONDS (default 60),
# starting from its committed corpus. Prints each harness's executions and the
# coverage it gained. Exits non-zero when a harness found something; the
# input is kept in the work folder and its path printed.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]     harnesses: document stub base64 track timeline manifest sync
#
# VYN_FUZZ_BUILD_DIR: the build folder (default build-sanitize, the folder CI
# also runs the sanitized tests in). New inputs that reach further go to the
# work folder's corpus, not to fuzz/corpus: minimise a finding (libFuzzer's
# -minimize_crash=1) before committing it there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(document stub base64 track timeline manifest sync)
build="${VYN_FUZZ_BUILD_DIR:-$root/build-sanitize}"

"$root/scripts/sanitize-build.sh" "$build" >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

. "$root/scripts/sanitizer-env.sh"
status=0
printf '%-9s %12s %10s %14s %9s\n' harness executions "exec/s" coverage "new units"
for h in "${harnesses[@]}"; do
  work="$build/fuzz-work/$h"
  mkdir -p "$work/corpus" "$work/findings"
  cp -n "$root/fuzz/corpus/$h/"* "$work/corpus/" 2>/dev/null || true
  dict=()
  [ -f "$root/fuzz/$h.dict" ] && dict=(-dict="$root/fuzz/$h.dict")
  log="$work/last-run.log"
  set +e
  "$build/fuzz/fuzz_$h" "$work/corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" >"$log" 2>&1
  result=$?
  # A harness that stopped before fuzzing has no statistics: "?" then, and
  # the other harnesses still run.
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}')
  first=$(grep -m1 -o 'INITED cov: [0-9]*' "$log" | awk '{print $3}')
  last=$(grep -o ' cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  units=$(grep -o 'stat::new_units_added: *[0-9]*' "$log" | awk '{print $2}')
  set -e
  printf '%-9s %12s %10s %14s %9s\n' "$h" "${executions:-?}" "${speed:-?}" "${first:-?} -> ${last:-?}" "${units:-?}"
  if [ "$result" -ne 0 ]; then
    status=1
    echo "fuzz_$h found something (log: $log):" >&2
    grep -E 'ERROR|invariant failed|runtime error|Test unit written|SUMMARY' "$log" | head -20 >&2 || true
  fi
done
exit "$status"
