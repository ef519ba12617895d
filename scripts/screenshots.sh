#!/usr/bin/env bash
# Makes the README's pictures on a virtual display of their own: plugwatch's
# main window after it purged a stick, wormsweep's window after a sweep, and
# the gallery sheets of XPButton's looks and pictures. Re-run it when the
# looks change.
#   scripts/screenshots.sh [BUILD_DIR] [DISPLAY]      (defaults: build :99)
# Needs Xvfb, xdotool and ImageMagick's import; openbox and trayer are used
# when present (window frames, a notification area). Writes docs/*.png and docs/gallery/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
display=${2:-:99}
out=docs
mkdir -p "$out"

work=$(mktemp -d /tmp/stickguard.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
fi
if command -v trayer >/dev/null; then
  trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
  pids+=($!)
fi
sleep 1

# The programs' own settings stay in the work folder; nothing reaches the
# journal.
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime STICKGUARD_NO_JOURNAL=1
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

# The window of a program, once it is shown.
window_of() {
  for _ in $(seq 100); do
    local id
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "screenshots: no window for process $1" >&2
  exit 1
}

# Clicks a point of a window's layout, given in twips from its client area's
# top left corner; `below` is the height of what sits above the layout (the
# menu bar).
click_twips() {
  local id=$1 x=$2 y=$3 below=${4:-0}
  xdotool mousemove --window "$id" $((x / 15)) $((y / 15 + below)) click 1
}

# plugwatch with an infected stick: monitoring started with its button, the
# stick noticed and purged.
stick=$work/STICK
mkdir -p "$stick"
printf '[AutoRun]\r\nopen=setup.exe\r\n' >"$stick/autorun.inf"
printf 'MZ' >"$stick/setup.exe"
"$build/monitor/plugwatch" --only-given-roots --removable "$stick" &
pids+=($!)
plugwatch=$(window_of $!)
sleep 1
# The layout is 272 pixels high; the rest of the client area is the menu bar.
height=$(xwininfo -id "$plugwatch" | awk '/Height:/ {print $2}')
click_twips "$plugwatch" $((4710 + 720)) $((480 + 240)) $((height - 272))
for _ in $(seq 50); do
  [ -e "$stick/setup.exe" ] || break
  sleep 0.1
done
# The notice popup slides away after five seconds.
sleep 6.5
import -window "$plugwatch" "$out/plugwatch.png"

# wormsweep on a drive with one worm copy: the sweep run with its button and
# the closing message closed.
drive=$work/DATA
mkdir -p "$drive/Photos"
head -c 45056 /dev/zero >"$drive/Photos.exe"
"$build/cleaner/wormsweep" "$drive" &
pids+=($!)
wormsweep_pid=$!
wormsweep=$(window_of $wormsweep_pid)
sleep 1
click_twips "$wormsweep" $((360 + 847)) $((3720 + 187))
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --pid "$wormsweep_pid" 2>/dev/null | wc -l)" -gt 1 ] && break
  sleep 0.1
done
sleep 0.5
xdotool key --clearmodifiers Return
sleep 1
import -window "$wormsweep" "$out/wormsweep.png"

gallery="$build/tools/xpgallery/xpgallery"
QT_QPA_PLATFORM=offscreen "$gallery" XPButton --sheet -o "$out/gallery/xpbutton-looks.png"
QT_QPA_PLATFORM=offscreen "$gallery" XPButton --picture-sheet Image=docs/gallery/shield.bmp \
  -o "$out/gallery/xpbutton-pictures.png"
echo "screenshots: wrote $out/plugwatch.png $out/wormsweep.png and the gallery sheets in $out/gallery"
