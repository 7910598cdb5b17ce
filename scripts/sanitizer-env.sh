# Sourced by the scripts that run the sanitized build: every report stops the
# program, leaks are checked, and only the known third-party reports in
# ubsan.supp and lsan.supp are let through.
vyn_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$vyn_scripts/ubsan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$vyn_scripts/lsan.supp}"

# For programs that open OpenGL (Mesa's llvmpipe):
# - its LLVM frees with free() what it allocated with operator new, in code
#   we cannot change, so that one check is off;
# - its driver modules are preloaded: they are then never unloaded, and what
#   they keep at exit is reported under their names, which lsan.supp lists
#   (an unloaded module's frames have no name to suppress).
vyn_sanitize_opengl() {
  export ASAN_OPTIONS="$ASAN_OPTIONS:alloc_dealloc_mismatch=0"
  local lib preload=()
  for lib in /usr/lib/*/dri/swrast_dri.so /usr/lib/*/libEGL_mesa.so.0; do
    [ -f "$lib" ] && preload+=("$lib")
  done
  export LD_PRELOAD="${preload[*]}${LD_PRELOAD:+ $LD_PRELOAD}"
}
