#!/usr/bin/env bash
# Sets up the machine, builds and starts plugwatch: with its window where a
# display is available, in headless mode where none is. Extra arguments go to
# plugwatch (for example --removable DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run-plugwatch: a display is available, starting plugwatch with its window"
  exec build/monitor/plugwatch "$@"
else
  echo "run-plugwatch: no display, starting plugwatch in headless mode (Ctrl-C ends it)"
  exec build/monitor/plugwatch --headless "$@"
fi
