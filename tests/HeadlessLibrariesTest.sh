#!/bin/sh
# Runs without a window load Qt Core and the journal's library, nothing of the
# GUI: the loader's own trace (LD_DEBUG=files) of plugwatch --headless (its
# help, its version, and a run watching a folder until SIGTERM) and of
# wormsweep --headless (a sweep, and its help) names no Qt GUI, Widgets,
# D-Bus or Network library, no X11, xcb, GL or EGL, no fontconfig or
# FreeType. A windowed run on the offscreen platform, traced the same way,
# shows that the trace sees those libraries when they are loaded.
set -u
plugwatch="$1"
wormsweep="$2"
fail() { echo "FAILED: $*"; status=1; }
status=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/stick" "$tmp/config" "$tmp/runtime" "$tmp/trace"
chmod 700 "$tmp/runtime"
export XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime" STICKGUARD_NO_JOURNAL=1
gui='file=lib(Qt6(Gui|Widgets|DBus|Network|XcbQpa|OpenGL)|X11|xcb|GL|EGL|OpenGL|fontconfig|freetype)[.-]'

# The libraries one traced run loaded, named `name`.
traced() {
    name="$1"
    shift
    LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/trace/$name" "$@" >/dev/null 2>&1
}
loaded() { cat "$tmp/trace/$1".* 2>/dev/null | grep -o 'file=[^ ]*' | sort -u; }
check() {
    name="$1"
    loaded "$name" | grep -q 'file=libQt6Core' || { fail "$name: no trace of Qt Core"; return; }
    found=$(loaded "$name" | grep -E "$gui")
    [ -z "$found" ] || fail "$name loaded $(echo $found)"
}

traced plugwatch-help "$plugwatch" --headless --help
traced plugwatch-version "$plugwatch" --headless --version
traced wormsweep-sweep "$wormsweep" --headless "$tmp/stick"
traced wormsweep-help "$wormsweep" --help
# A watching run, ended as a service manager ends it.
LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/trace/plugwatch-watch" \
    "$plugwatch" --headless --only-given-roots --removable "$tmp/stick" >/dev/null 2>&1 &
pid=$!
sleep 1.5
kill -TERM "$pid"
wait "$pid"
for name in plugwatch-help plugwatch-version plugwatch-watch wormsweep-sweep wormsweep-help; do
    check "$name"
done

# With a window the same trace sees Qt Widgets.
LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/trace/wormsweep-window" QT_QPA_PLATFORM=offscreen \
    timeout 3 "$wormsweep" "$tmp/stick" >/dev/null 2>&1
loaded wormsweep-window | grep -q 'file=libQt6Widgets' ||
    fail "the windowed wormsweep's trace shows no Qt Widgets"
[ "$status" = 0 ] && echo "passed: headless runs load no GUI library"
exit "$status"
