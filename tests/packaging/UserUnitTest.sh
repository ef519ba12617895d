#!/bin/sh
# The user unit written for install prefixes with a blank, "%" (which systemd
# would expand: %h is the home folder) and "$": `systemd-analyze verify` must
# find the very program installed there, and a prefix systemd cannot name (a
# quote, a backslash, a control character) is refused with a message and no
# unit. Exit 77 (skipped) when systemd-analyze is missing.
set -u
source_dir="$1"
command -v systemd-analyze >/dev/null 2>&1 || { echo "skipped: systemd-analyze is missing"; exit 77; }
fail() { echo "FAILED: $*"; status=1; }
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

write_unit() { # bindir unit
    cmake -DBINDIR="$1" -DTEMPLATE="$source_dir/packaging/plugwatch.service.in" -DUNIT="$2" \
        -P "$source_dir/packaging/UserUnit.cmake" >"$work/cmake.log" 2>&1
}

for prefix in "plain" "with blank" "100%h" "%u %% x" 'cost$HOME' "brackets]["; do
    bindir="$work/$prefix/bin"
    mkdir -p "$bindir"
    printf '#!/bin/sh\n' >"$bindir/plugwatch"
    chmod 755 "$bindir/plugwatch"
    unit="$work/plugwatch.service"
    rm -f "$unit"
    write_unit "$bindir" "$unit" || { cat "$work/cmake.log"; fail "no unit for '$prefix'"; continue; }
    # Verifying also checks that the program exists and may be run; a wrong
    # split or an expanded %h names another file.
    XDG_RUNTIME_DIR="$work/runtime" systemd-analyze verify --user --man=no "$unit" \
        >"$work/verify.log" 2>&1 || { cat "$unit" "$work/verify.log"; fail "'$prefix': the unit does not verify"; }
    [ ! -s "$work/verify.log" ] || { cat "$work/verify.log"; fail "'$prefix': systemd-analyze complains"; }
done

tab=$(printf '\t')
for prefix in 'quote"d' "it's" 'back\slash' "tab${tab}bed"; do
    unit="$work/refused.service"
    if write_unit "$work/$prefix/bin" "$unit"; then
        fail "a unit was written for '$prefix'"
    elif [ -e "$unit" ]; then
        fail "a unit was left for '$prefix'"
    elif ! tr -s ' \n' '  ' <"$work/cmake.log" | grep -q "choose another install prefix"; then
        cat "$work/cmake.log"
        fail "no message for '$prefix'"
    fi
done
[ "$status" -eq 0 ] && echo passed
exit "$status"
