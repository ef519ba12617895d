#!/usr/bin/env bash
# Makes the README's pictures on a virtual display of their own: plugwatch's
# main window after it purged a stick and its notice popup, wormsweep's window
# after a sweep, each in Chinese (docs/NAME.png) and in English
# (docs/NAME-en.png), and the gallery sheets of XPButton's looks and
# pictures. Re-run it when the looks or the texts change.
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
export QT_QPA_PLATFORM=xcb

# The visible windows of a program, the largest first.
windows_of() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    xwininfo -id "$id" | awk -v id="$id" '/Width:/ {w = $2} /Height:/ {h = $2} END {print w * h, id}'
  done | sort -rn | awk '{print $2}'
}

# The window of a program (its largest, not its notification-area icon),
# once it is shown.
window_of() {
  for _ in $(seq 100); do
    local id
    id=$(windows_of "$1" | head -1)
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

# Both programs in one language: LOCALE, the pictures' suffix, a short
# folder name for its drives.
shoot() {
  export LC_ALL=$1
  mkdir -p "$work/$3"
  # plugwatch with an infected stick: monitoring started with its button, the
  # stick noticed and purged.
  stick=$work/$3/STICK
  mkdir -p "$stick"
  printf '[AutoRun]\r\nopen=setup.exe\r\n' >"$stick/autorun.inf"
  printf 'MZ' >"$stick/setup.exe"
  "$build/monitor/plugwatch" --only-given-roots --removable "$stick" &
  pids+=($!)
  plugwatch_pid=$!
  plugwatch=$(window_of $plugwatch_pid)
  sleep 1
  # The layout is 272 pixels high; the rest of the client area is the menu bar.
  height=$(xwininfo -id "$plugwatch" | awk '/Height:/ {print $2}')
  click_twips "$plugwatch" $((4710 + 720)) $((480 + 240)) $((height - 272))
  for _ in $(seq 50); do
    [ -e "$stick/setup.exe" ] || break
    sleep 0.1
  done
  # The notice popup, once it has slid in; it slides away after five seconds.
  sleep 1.5
  popup=$(windows_of "$plugwatch_pid" | grep -vx "$plugwatch" | head -1 || true)
  [ -n "$popup" ] && import -window "$popup" "$out/popup$2.png"
  sleep 5
  import -window "$plugwatch" "$out/plugwatch$2.png"
  kill "$plugwatch_pid"

  # wormsweep on a drive with one worm copy: the sweep run with its button and
  # the closing message closed.
  drive=$work/$3/DATA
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
  import -window "$wormsweep" "$out/wormsweep$2.png"
  kill "$wormsweep_pid"
}
shoot zh_CN.UTF-8 "" zh
shoot en_US.UTF-8 -en en

gallery="$build/tools/xpgallery/xpgallery"
QT_QPA_PLATFORM=offscreen "$gallery" XPButton --sheet -o "$out/gallery/xpbutton-looks.png"
QT_QPA_PLATFORM=offscreen "$gallery" XPButton --picture-sheet Image=docs/gallery/shield.bmp \
  -o "$out/gallery/xpbutton-pictures.png"
echo "screenshots: wrote $out/{plugwatch,popup,wormsweep}{,-en}.png and the gallery sheets in $out/gallery"
