#!/bin/sh
# Runs a test program on the current display, or under a private Xvfb
# (Mesa's software renderer) when there is none.
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$@"
