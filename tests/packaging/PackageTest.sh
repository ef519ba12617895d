#!/bin/sh
# `cpack -G DEB` on the build tree, then the package's control fields and
# contents: its name and version, dependencies worked out from the binaries
# (Qt, libsystemd, the C++ library), every installed file in place, the
# licence, changelog and manual pages as Debian keeps them, binaries built
# hardened and without the build's paths, lintian without errors, and apt
# willing to install it.
# Exit 77 (skipped) when dpkg-deb, dpkg-shlibdeps, readelf or lintian is missing.
set -u
build="$1"
source="$2"
# "release" for a build made as the package ships it (hardened, optimised):
# only then are the hardening, the build paths and lintian checked.
kind="${3:-release}"
for tool in cpack dpkg-deb dpkg-shlibdeps readelf lintian; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
fail() { echo "FAILED: $*"; status=1; }
status=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
    { cat "$out/cpack.log"; echo "FAILED: cpack"; exit 1; }
deb=$(ls "$out"/stickguard_*.deb 2>/dev/null)
[ -n "$deb" ] || { cat "$out/cpack.log"; echo "FAILED: no stickguard_*.deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = stickguard ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.0 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6dbus6 libsystemd0 libssl3 libstdc++6 libc6; do
    echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
echo "$depends" | grep -q libqt6network6 && fail "Depends names Qt Network: $depends"
field Recommends | grep -q fonts-wqy-microhei || fail "Recommends: $(field Recommends)"

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents"
for path in ./usr/bin/plugwatch ./usr/bin/wormsweep ./usr/bin/stickguard-quarantine \
    ./usr/share/applications/org.example.stickguard.plugwatch.desktop \
    ./usr/share/applications/org.example.stickguard.wormsweep.desktop \
    ./usr/share/metainfo/org.example.stickguard.plugwatch.metainfo.xml \
    ./usr/share/metainfo/org.example.stickguard.wormsweep.metainfo.xml \
    ./usr/share/man/man1/plugwatch.1.gz ./usr/share/man/man1/wormsweep.1.gz \
    ./usr/share/man/man1/stickguard-quarantine.1.gz \
    ./usr/share/doc/stickguard/copyright ./usr/share/doc/stickguard/changelog.gz \
    ./usr/lib/systemd/user/plugwatch.service \
    ./usr/share/icons/hicolor/48x48/apps/org.example.stickguard.plugwatch.png; do
    grep -qx "$path" "$out/contents" || fail "the package lacks $path"
done
# The developer's picture tool stays out of the user's package.
grep -q xpgallery "$out/contents" && fail "the package holds xpgallery"
# Only what a user runs: no static libraries, headers or test programs.
grep -E '\.(a|h)$|_test$|/include/' "$out/contents" && fail "the package holds build files"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./control >/dev/null 2>&1 || fail "no control file"
# The window modules are private: no ldconfig, no maintainer scripts.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post|pre' && fail "the package has maintainer scripts"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/plugwatch.service |
    grep -qx 'ExecStart="/usr/bin/plugwatch" --headless' || fail "the unit does not run /usr/bin/plugwatch"
mkdir "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
# Debian's licence form and compressed documentation.
head -n 1 "$out/tree/usr/share/doc/stickguard/copyright" |
    grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "copyright is not machine-readable"
grep -qx "License: GPL-2.0-or-later" "$out/tree/usr/share/doc/stickguard/copyright" ||
    fail "copyright does not name GPL-2.0-or-later"
for file in usr/share/doc/stickguard/changelog.gz usr/share/man/man1/plugwatch.1.gz; do
    gzip -t "$out/tree/$file" 2>/dev/null || fail "$file is not gzip-compressed"
done
if [ "$kind" = release ]; then
    # Hardened (bound at start, stack protector) and free of the
    # build's paths, which would otherwise show in the journal's CODE_FILE.
    for program in plugwatch wormsweep; do
        binary="$out/tree/usr/bin/$program"
        readelf -d "$binary" | grep -q "BIND_NOW" || fail "$program is not bound at start (-z now)"
        symbols=$(readelf --dyn-syms -W "$binary")
        echo "$symbols" | grep -q "__stack_chk_fail" || fail "$program has no stack protector"
        for dir in "$build" "$source"; do
            grep -qaF "$(realpath "$dir")" "$binary" && fail "$program holds the path $dir"
        done
    done
    # Fortified calls are asked for (a binary need not hold any: lintian's
    # hardening-no-fortify-functions says so where every call was proved safe).
    grep -q '"command": ".*-D_FORTIFY_SOURCE=[23].*/monitor/main\.cpp"' "$build/compile_commands.json" ||
        fail "plugwatch is not built with _FORTIFY_SOURCE"
    # Debian's own checks: no errors (the warnings left are printed).
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 ||
        { cat "$out/lintian.log"; fail "lintian reports errors"; }
    cat "$out/lintian.log"
else
    echo "not a release build (sanitizers, Debug or no hardening): hardening, paths and lintian not checked"
fi
# apt would install it as it stands (a simulation: nothing is changed).
if command -v apt-get >/dev/null 2>&1; then
    apt-get install --simulate "$deb" >"$out/apt.log" 2>&1 ||
        { cat "$out/apt.log"; fail "apt cannot install the package"; }
fi
[ "$status" -eq 0 ] && echo passed
exit "$status"
