#!/usr/bin/env bash
# Sets up the machine, builds and starts plugwatch: with its window where a
# display is available, in headless mode where none is. Extra arguments go to
# plugwatch (for example --removable DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The build is quiet unless it fails; then its output says why.
echo "run-plugwatch: building into build/ (a few minutes the first time)"
if ! log=$(scripts/build.sh build 2>&1); then
  printf '%s\n' "$log" >&2
  echo "run-plugwatch: the build failed" >&2
  exit 1
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run-plugwatch: a display is available, starting plugwatch with its window"
  exec build/monitor/plugwatch "$@"
else
  echo "run-plugwatch: no display, starting plugwatch in headless mode (Ctrl-C ends it)"
  exec build/monitor/plugwatch --headless "$@"
fi
