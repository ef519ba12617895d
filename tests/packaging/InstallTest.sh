#!/bin/sh
# `cmake --install` into a temporary DESTDIR with the prefix /usr, then the
# installed tree as a desktop sees it: the programs run and tell their
# version (xpgallery only from the developer component), a window comes up
# from its module, the desktop entries and the metainfo validate, each manual page
# renders, the icons are there at their sizes and the user unit names the
# installed program. Exit 77 (skipped) when a checking tool is missing.
set -u
build="$1"
for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
fail() { echo "FAILED: $*"; status=1; }
status=0
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT INT TERM

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root.log" 2>&1 ||
    { cat "$root.log"; rm -f "$root.log"; echo "FAILED: cmake --install"; exit 1; }
rm -f "$root.log"
usr="$root/usr"

# xpgallery, the developer's tool, only when asked for.
[ -e "$usr/bin/xpgallery" ] && fail "xpgallery is installed without being asked for"
DESTDIR="$root" cmake --install "$build" --prefix /usr --component developer >/dev/null 2>&1 ||
    fail "cmake --install --component developer"

for program in plugwatch wormsweep xpgallery stickguard-quarantine; do
    version=$(QT_QPA_PLATFORM=offscreen STICKGUARD_NO_JOURNAL=1 "$usr/bin/$program" --version 2>/dev/null)
    [ "$version" = "$program 2.0" ] || fail "$program --version printed '$version'"
    page="$usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || { fail "no manual page for $program"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
    MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME" || fail "$page renders no NAME"
done

# Each window is a module in the package's own library folder, which the
# installed program finds from its own folder.
for program in plugwatch wormsweep; do
    [ -n "$(find "$usr/lib" -path "*/stickguard/$program-window.so")" ] ||
        fail "no stickguard/$program-window.so under $usr/lib"
done
shown=$(QT_QPA_PLATFORM=offscreen STICKGUARD_NO_JOURNAL=1 timeout 3 "$usr/bin/wormsweep" "$root" 2>&1)
[ $? = 124 ] || fail "the installed wormsweep showed no window: $shown"

for program in plugwatch wormsweep; do
    id="org.example.stickguard.$program"
    entry="$usr/share/applications/$id.desktop"
    desktop-file-validate "$entry" || fail "$entry does not validate"
    grep -qx "Exec=$program" "$entry" || fail "$entry does not start $program"
    appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$root/as.log" 2>&1 ||
        { cat "$root/as.log"; fail "$id.metainfo.xml does not validate"; }
    grep -q "@" "$usr/share/metainfo/$id.metainfo.xml" && fail "$id.metainfo.xml keeps a placeholder"
    grep -q "<project_license>GPL-2.0-or-later</project_license>" "$usr/share/metainfo/$id.metainfo.xml" ||
        fail "$id.metainfo.xml names no project licence"
    for size in 16 22 24 32 48 64 128 256; do
        icon="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
        [ -f "$icon" ] || { fail "no $icon"; continue; }
        # A PNG's width and height stand at bytes 16 to 23, big-endian.
        dims=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')
        [ "$dims" = " $size $size" ] || fail "$icon is not ${size}x$size ($dims)"
    done
done

# The journal's catalog parses, and explains every kind of record in English
# and in Chinese.
catalog="$usr/lib/systemd/catalog/stickguard.catalog"
if [ ! -f "$catalog" ]; then
    fail "no $catalog"
elif command -v journalctl >/dev/null 2>&1; then
    journalctl --root="$root" --update-catalog >"$root/catalog.log" 2>&1 ||
        { cat "$root/catalog.log"; fail "the journal catalog does not parse"; }
    grep -q "@STICKGUARD_WEBSITE@" "$catalog" && fail "$catalog keeps a placeholder"
    grep -q "@STICKGUARD_FILE@" "$catalog" || fail "$catalog lost the journal's fields"
    ids=$(grep -o '^-- [0-9a-f]\{32\}$' "$catalog" | sort -u | wc -l)
    chinese=$(grep -o '^-- [0-9a-f]\{32\} zh_CN$' "$catalog" | sort -u | wc -l)
    listed=$(journalctl --root="$root" --list-catalog 2>/dev/null | grep -c "stickguard\|plugwatch\|wormsweep")
    [ "$ids" -eq 7 ] && [ "$chinese" -eq 7 ] || fail "$catalog: $ids English and $chinese Chinese entries"
    [ "$listed" -ge 7 ] || fail "journalctl lists $listed of the catalog's entries"
fi

unit="$usr/lib/systemd/user/plugwatch.service"
grep -qx 'ExecStart="/usr/bin/plugwatch" --headless' "$unit" || fail "$unit does not run /usr/bin/plugwatch"
[ -x "$usr/bin/plugwatch" ] || fail "no /usr/bin/plugwatch"
[ "$status" -eq 0 ] && echo passed
exit "$status"
