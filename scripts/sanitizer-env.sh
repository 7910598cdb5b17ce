# Sourced by the scripts that run the sanitized build: every report stops the
# program, leaks are checked, and only the known third-party report in
# ubsan.supp is let through.
vyn_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$vyn_scripts/ubsan.supp}"
