#!/bin/sh
# Both programs record what they did in the systemd journal: a journald of the
# test's own runs in a private mount namespace (tmpfs over its runtime and
# storage folders), plugwatch purges a stick and wormsweep removes a worm
# copy, and `journalctl -o json` must show the records with their fields.
# Before the journal starts, plugwatch purges a stick as well: without a
# journal the programs work as before. Then both run as a service would, with
# their output connected to the journal (JOURNAL_STREAM): each line is
# recorded once, and a file is recorded by its path on the drive. Both run
# once more in English: the messages are English and each kind of record keeps
# its MESSAGE_ID. Exit 77 (skipped) where the namespace or the journal cannot
# be had.
set -u
plugwatch="$1"
wormsweep="$2"
journald=/lib/systemd/systemd-journald

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

if [ "${JOURNAL_TEST_INSIDE:-}" != 1 ]; then
    [ -x "$journald" ] || skip "$journald is missing"
    for tool in unshare setpriv journalctl systemd-cat stat; do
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
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" LC_ALL=zh_CN.UTF-8

# An infected stick: autorun.inf starts setup.exe.
infect() {
    mkdir -p "$1"
    printf '[AutoRun]\r\nopen=setup.exe\r\n' >"$1/autorun.inf"
    printf 'MZ program' >"$1/setup.exe"
}

# Runs a program as a service would: its output is a journal stream, which
# JOURNAL_STREAM names. The program takes over the process (the caller's
# shell, systemd-cat and the shell that sets the variable exec it): call it
# in a subshell or in the background.
as_service() {
    tag="$1"
    shift
    exec systemd-cat -t "$tag" sh -c \
        'JOURNAL_STREAM=$(stat -L -c %d:%i /proc/$$/fd/1) && export JOURNAL_STREAM && exec "$@"' \
        sh "$@"
}

# plugwatch watches the stick until its program (setup.exe, or the file given
# second) is gone; the date guard must not be able to set the clock. Words
# after those two run plugwatch (as_service, say).
purge() {
    watched="$1"
    program="$watched/$2"
    shift 2
    "$@" setpriv --bounding-set -sys_time "$plugwatch" --headless --only-given-roots \
        --removable "$watched" >"$work/plugwatch.out" 2>&1 &
    pid=$!
    pids="$pids $pid"
    for _ in $(seq 100); do
        [ -e "$program" ] || break
        sleep 0.1
    done
    sleep 0.2 # the lines after the deletion
    kill "$pid"
    wait "$pid"
    [ ! -e "$program" ] || { cat "$work/plugwatch.out"; fail "plugwatch left $program"; }
}

infect "$work/before"
purge "$work/before" setup.exe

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
purge "$stick" setup.exe

drive="$work/drive"
mkdir -p "$drive/Photos"
head -c 45056 /dev/zero >"$drive/Photos.exe"
"$wormsweep" --headless "$drive" >"$work/wormsweep.out" 2>&1
[ $? -eq 1 ] || { cat "$work/wormsweep.out"; fail "wormsweep did not exit with 1 (removed)"; }
[ ! -e "$drive/Photos.exe" ] || fail "wormsweep left the worm copy"
zh_plugwatch=$pid

# The same in English.
export LC_ALL=en_US.UTF-8
infect "$work/stick-en"
purge "$work/stick-en" setup.exe
en_plugwatch=$pid
mkdir -p "$work/drive-en/Photos"
head -c 45056 /dev/zero >"$work/drive-en/Photos.exe"
"$wormsweep" --headless "$work/drive-en" >"$work/wormsweep-en.out" 2>&1
[ $? -eq 1 ] || { cat "$work/wormsweep-en.out"; fail "wormsweep failed in English"; }
export LC_ALL=zh_CN.UTF-8

# As services: the stick's autorun.inf names its program with a backslash
# and in other letters than the drive holds.
service="$work/service"
mkdir -p "$service/Sub"
printf '[AutoRun]\r\nopen=sub\\SETUP.EXE\r\n' >"$service/autorun.inf"
printf 'MZ program' >"$service/Sub/Setup.exe"
purge "$service" Sub/Setup.exe as_service plugwatch
service_drive="$work/service-drive"
mkdir -p "$service_drive/Photos"
head -c 45056 /dev/zero >"$service_drive/PHOTOS.EXE"
(as_service wormsweep "$wormsweep" --headless "$service_drive")
[ ! -e "$service_drive/PHOTOS.EXE" ] || fail "wormsweep left the worm copy as a service"

# The streams' last lines are read before the journal ends.
sleep 0.5
journalctl --sync >/dev/null 2>&1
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
# One record for each line, the native record where there is one; the lines
# without one (the status line, the drive's line) come from the output.
once() {
    file="$1"
    message="$2"
    count=$(grep -cF "\"MESSAGE\":\"$message\"" "$file")
    [ "$count" -eq 1 ] || { cat "$file"; fail "$count records of $message in $file"; }
}
expect "$work/plugwatch.json" "\"MESSAGE\":\"$service/sub\\\\SETUP.EXE删除成功\"" \
    '"STICKGUARD_OUTCOME":"deleted"' "\"STICKGUARD_FILE\":\"$service/Sub/Setup.exe\""
once "$work/plugwatch.json" "$service/sub\\\\SETUP.EXE删除成功"
once "$work/plugwatch.json" "$service/autorun.inf发现"
once "$work/plugwatch.json" "目前监控已开启,正在监控中……"
expect "$work/wormsweep.json" "\"MESSAGE\":\"查找到病毒Worm.Floder.a $service_drive/Photos.exe已清除\"" \
    "\"STICKGUARD_FILE\":\"$service_drive/PHOTOS.EXE\""
once "$work/wormsweep.json" "查找到病毒Worm.Floder.a $service_drive/Photos.exe已清除"
once "$work/wormsweep.json" "查找到被病毒隐藏的文件夹$service_drive/Photos已恢复"
once "$work/wormsweep.json" "驱动器$service_drive/检测完毕"
# The same kind of record has the same MESSAGE_ID in both languages; no
# English record holds a Chinese character.
id_of() { # file, outcome, a field of the record
    grep -F "\"STICKGUARD_OUTCOME\":\"$2\"" "$1" | grep -F "$3" |
        grep -o '"MESSAGE_ID":"[0-9a-f]*"' | head -n 1
}
for kind in "plugwatch deleted _PID\":\"$zh_plugwatch\" _PID\":\"$en_plugwatch\"" \
    "plugwatch notice _PID\":\"$zh_plugwatch\" _PID\":\"$en_plugwatch\"" \
    "wormsweep removed $drive/ $work/drive-en/"; do
    set -- $kind
    zh=$(id_of "$work/$1.json" "$2" "$3")
    en=$(id_of "$work/$1.json" "$2" "$4")
    [ -n "$zh" ] && [ "$zh" = "$en" ] || fail "$1 $2: MESSAGE_ID $zh in Chinese, $en in English"
done
english=$(grep -F "_PID\":\"$en_plugwatch\"" "$work/plugwatch.json"
    grep -F "$work/drive-en/" "$work/wormsweep.json")
[ -n "$english" ] || fail "no English records"
if printf '%s\n' "$english" | LC_ALL=en_US.UTF-8 grep -P '"MESSAGE":"[^"]*[\x{2E80}-\x{9FFF}\x{FF00}-\x{FFEF}]'; then
    fail "a Chinese character in an English record"
fi
printf '%s\n' "$english" | grep -qF '"MESSAGE":"Deleted ' || fail "no English deletion record"

# The deletions name the quarantine items that keep the files, with their hashes.
setup_hash=$(printf 'MZ program' | sha256sum | cut -d' ' -f1)
worm_hash=$(head -c 45056 /dev/zero | sha256sum | cut -d' ' -f1)
expect "$work/plugwatch.json" "\"MESSAGE\":\"$stick/setup.exe删除成功\"" \
    '"STICKGUARD_QUARANTINE_ID":"' "\"STICKGUARD_SHA256\":\"$setup_hash\""
expect "$work/wormsweep.json" '"STICKGUARD_OUTCOME":"removed"' \
    '"STICKGUARD_QUARANTINE_ID":"' "\"STICKGUARD_SHA256\":\"$worm_hash\""
# The run before the journal started left nothing behind.
! grep -qF "$work/before" "$work/plugwatch.json" || fail "a record from before the journal"
echo "passed"
