#!/bin/sh
# Both programs record what they did in the systemd journal: a journald of the
# test's own runs in a private mount namespace (tmpfs over its runtime and
# storage folders), plugwatch purges a stick and wormsweep removes a worm
# copy, and `journalctl -o json` must show the records with their fields.
# Before the journal starts, plugwatch purges a stick as well: without a
# journal the programs work as before. Exit 77 (skipped) where the namespace
# or the journal cannot be had.
set -u
plugwatch="$1"
wormsweep="$2"
journald=/lib/systemd/systemd-journald

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

if [ "${JOURNAL_TEST_INSIDE:-}" != 1 ]; then
    [ -x "$journald" ] || skip "$journald is missing"
    for tool in unshare setpriv journalctl; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing"
    done
    [ "$(id -u)" -eq 0 ] || skip "a private mount namespace needs root"
    JOURNAL_TEST_INSIDE=1 unshare --mount sh "$0" "$@"
    exit $?
fi

mount --make-rprivate / || skip "mounts cannot be made private"
for dir in /run/systemd /run/log /var/log/journal; do
    mkdir -p "$dir" && mount -t tmpfs tmpfs "$dir" || skip "no tmpfs over $dir"
done

work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
unset STICKGUARD_NO_JOURNAL DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C.UTF-8

# An infected stick: autorun.inf starts setup.exe.
infect() {
    mkdir -p "$1"
    printf '[AutoRun]\r\nopen=setup.exe\r\n' >"$1/autorun.inf"
    printf 'MZ program' >"$1/setup.exe"
}

# plugwatch watches the stick until its program is gone; the date guard must
# not be able to set the clock.
purge() {
    setpriv --bounding-set -sys_time "$plugwatch" --headless --only-given-roots \
        --removable "$1" >"$work/plugwatch.out" 2>&1 &
    pid=$!
    pids="$pids $pid"
    for _ in $(seq 100); do
        [ -e "$1/setup.exe" ] || break
        sleep 0.1
    done
    kill "$pid"
    wait "$pid"
    [ ! -e "$1/setup.exe" ] || { cat "$work/plugwatch.out"; fail "plugwatch left $1/setup.exe"; }
}

infect "$work/before"
purge "$work/before"

"$journald" >"$work/journald.log" 2>&1 &
journald_pid=$!
pids="$pids $journald_pid"
for _ in $(seq 50); do
    [ -S /run/systemd/journal/socket ] && break
    sleep 0.1
done
[ -S /run/systemd/journal/socket ] || { cat "$work/journald.log"; skip "journald did not start"; }

stick="$work/stick"
infect "$stick"
purge "$stick"

drive="$work/drive"
mkdir -p "$drive/Photos"
head -c 45056 /dev/zero >"$drive/Photos.exe"
"$wormsweep" --headless "$drive" >"$work/wormsweep.out" 2>&1 || fail "wormsweep failed"
[ ! -e "$drive/Photos.exe" ] || fail "wormsweep left the worm copy"

kill "$journald_pid"
wait "$journald_pid"
journalctl -o json --no-pager -t plugwatch >"$work/plugwatch.json"
journalctl -o json --no-pager -t wormsweep >"$work/wormsweep.json"

# One record of the JSON file holds every one of the fields given.
expect() {
    file="$1"
    shift
    matches=$(cat "$file")
    for field in "$@"; do
        matches=$(printf '%s\n' "$matches" | grep -F "$field")
    done
    [ -n "$matches" ] || { cat "$file"; fail "no record in $file with $*"; }
}

expect "$work/plugwatch.json" "\"MESSAGE\":\"$stick/setup.exe删除成功\"" '"PRIORITY":"5"' \
    '"STICKGUARD_OUTCOME":"deleted"' "\"STICKGUARD_DRIVE\":\"$stick/\"" \
    "\"STICKGUARD_FILE\":\"$stick/setup.exe\""
expect "$work/plugwatch.json" "\"MESSAGE\":\"$stick/autorun.inf 删除成功\"" \
    "\"STICKGUARD_FILE\":\"$stick/autorun.inf\""
expect "$work/plugwatch.json" '"MESSAGE":"存在移动设备,监控已开启"' '"STICKGUARD_OUTCOME":"notice"'
expect "$work/wormsweep.json" "\"MESSAGE\":\"查找到病毒Worm.Floder.a $drive/Photos.exe已清除\"" \
    '"PRIORITY":"5"' '"STICKGUARD_OUTCOME":"removed"' "\"STICKGUARD_DRIVE\":\"$drive/\"" \
    "\"STICKGUARD_FILE\":\"$drive/Photos.exe\""
# The run before the journal started left nothing behind.
! grep -qF "$work/before" "$work/plugwatch.json" || fail "a record from before the journal"
echo "passed"
