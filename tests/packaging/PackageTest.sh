#!/bin/sh
# `cpack -G DEB` on the build tree, then the package's control fields and
# contents: its name and version, dependencies worked out from the binaries
# (Qt, libsystemd, the C++ library), every installed file in place, and apt
# willing to install it.
# Exit 77 (skipped) when dpkg-deb or dpkg-shlibdeps is missing.
set -u
build="$1"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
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
for library in libqt6widgets6 libqt6gui6 libqt6core6 libqt6network6 libsystemd0 libstdc++6 libc6; do
    echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library: $depends"
done
field Recommends | grep -q fonts-wqy-microhei || fail "Recommends: $(field Recommends)"

dpkg-deb -c "$deb" | awk '{print $6}' >"$out/contents"
for path in ./usr/bin/plugwatch ./usr/bin/wormsweep ./usr/bin/xpgallery \
    ./usr/share/applications/org.example.stickguard.plugwatch.desktop \
    ./usr/share/applications/org.example.stickguard.wormsweep.desktop \
    ./usr/share/metainfo/org.example.stickguard.plugwatch.metainfo.xml \
    ./usr/share/metainfo/org.example.stickguard.wormsweep.metainfo.xml \
    ./usr/share/man/man1/plugwatch.1 ./usr/share/man/man1/wormsweep.1 \
    ./usr/share/man/man1/xpgallery.1 ./usr/lib/systemd/user/plugwatch.service \
    ./usr/share/icons/hicolor/48x48/apps/org.example.stickguard.plugwatch.png; do
    grep -qx "$path" "$out/contents" || fail "the package lacks $path"
done
# Only what a user runs: no static libraries, headers or test programs.
grep -E '\.(a|h)$|_test$|/include/' "$out/contents" && fail "the package holds build files"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./control >/dev/null 2>&1 || fail "no control file"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/user/plugwatch.service |
    grep -qx "ExecStart=/usr/bin/plugwatch --headless" || fail "the unit does not run /usr/bin/plugwatch"
# apt would install it as it stands (a simulation: nothing is changed).
if command -v apt-get >/dev/null 2>&1; then
    apt-get install --simulate "$deb" >"$out/apt.log" 2>&1 ||
        { cat "$out/apt.log"; fail "apt cannot install the package"; }
fi
[ "$status" -eq 0 ] && echo passed
exit "$status"
