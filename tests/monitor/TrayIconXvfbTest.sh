#!/bin/sh
# Runs a desktop test (the notification-area icon and the popup, or the
# windows' buttons) on a virtual X display of its own with a notification
# area (trayer); with --window-manager first, also under openbox, which
# frames the windows as desktops do. Exit 77 (skipped) when a tool is missing.
set -u
window_manager=
if [ "${1:-}" = --window-manager ]; then
    window_manager=openbox
    shift
fi
test_binary="$1"
for tool in Xvfb trayer xdotool xprop $window_manager; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done

# Xvfb picks a free display itself and says which: tests that run side by
# side cannot choose the same one.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    [ -n "${tray:-}" ] && kill "$tray" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -f "$displayfile" "${wmlog:-}"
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
wm_started() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
if [ -n "$window_manager" ]; then
    wmlog=$(mktemp)
    export STICKGUARD_TEST_WINDOW_MANAGER="$window_manager"
    # Started once it announces itself on the root window; on a busy machine
    # it may fail to open the display and is started again.
    for _ in 1 2 3; do
        "$window_manager" >"$wmlog" 2>&1 &
        wm=$!
        for _ in $(seq 50); do
            wm_started && break
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.1
        done
        wm_started && break
        sleep 0.5
    done
    wm_started || { echo "$window_manager did not start:"; cat "$wmlog"; exit 1; }
fi
# A panel at the bottom that keeps its room (a strut), as desktops' panels do.
trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
tray=$!
sleep 1
# Full allocation stacks, which the suppressions name calls of.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/TrayIconXvfbTest.lsan.supp:fast_unwind_on_malloc=0"
QT_QPA_PLATFORM=xcb "$test_binary"
