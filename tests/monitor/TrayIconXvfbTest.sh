#!/bin/sh
# Runs a desktop test (the notification-area icon and the popup, or the
# windows' buttons) on a virtual X display of its own with a notification
# area (trayer). Exit 77 (skipped) when Xvfb, trayer or xdotool is missing.
set -u
test_binary="$1"
for tool in Xvfb trayer xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done

# Xvfb picks a free display itself and says which: tests that run side by
# side cannot choose the same one.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [ -n "${tray:-}" ] && kill "$tray" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$displayfile"
}
trap cleanup EXIT INT TERM
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "Xvfb did not start"; exit 1; }
display=":$(head -n 1 "$displayfile")"
export DISPLAY="$display"
for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
done
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray=$!
sleep 1
export LSAN_OPTIONS="suppressions=$(dirname "$0")/TrayIconXvfbTest.lsan.supp"
QT_QPA_PLATFORM=xcb "$test_binary"
