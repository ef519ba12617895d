#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already installed are not fetched again. Runs as root
# or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # translations: lupdate and lrelease with their CMake functions, and Qt's
  # own texts in Chinese (the help's headings, standard buttons)
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # the locales the tests run the programs under (made below)
  locales
  # fontconfig, read on a thread of its own while plugwatch starts
  libfontconfig-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the system calls a worm copy costs, counted by the programs' benchmark
  strace
  # the system journal: libsystemd to write it, systemd's journald and
  # journalctl for the test that reads it back
  libsystemd-dev systemd
  # the volume UUID and label of a drive a deleted file is kept from, and
  # libcrypto's SHA-256 for the files kept
  libblkid-dev libssl-dev
  # the install and package tests: entry and metainfo validators, man,
  # dpkg-shlibdeps for the package's dependencies, lintian for Debian's checks
  desktop-file-utils appstream man-db dpkg-dev file lintian
  # the autostart test: GLib's launcher (gio launch) starts the entry it wrote
  libglib2.0-bin
  # fonts the controls name (substituted inside the programs)
  fonts-arphic-uming fonts-wqy-zenhei fonts-wqy-microhei fonts-wine fonts-dejavu-core
  # a CJK font without Latin letters, for the test of English text in such a font
  fonts-droid-fallback
  # desktop tests: a virtual display, a tray host, a window manager that
  # frames the windows, and tools to drive them
  xvfb xauth trayer openbox xdotool x11-utils imagemagick libxcb1-dev
  # a session bus of the tests' own, and gdbus to play a StatusNotifier host
  dbus-daemon libglib2.0-bin
  # attribute tools used by the filesystem tests
  attr e2fsprogs
  # the NTFS volume test: mkntfs and the FUSE driver (one package in Debian 12)
  ntfs-3g
  # the real-kernel tests (tests/vm): QEMU, a busybox initramfs, the stick
  # images' filesystems and tools that read them back from outside
  qemu-system-x86 busybox-static cpio zstd xz-utils python3 dosfstools exfatprogs mtools
  # fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers
  clang libclang-rt-dev
)

# The tests run under zh_CN.UTF-8 and en_US.UTF-8: made from the locales
# package's sources unless the system has them.
missing_locales() {
  for locale in zh_CN en_US; do
    locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" || echo "$locale"
  done
}
make_locales() {
  for locale in $(missing_locales); do
    "${sudo[@]}" localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  done
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && [ -z "$(missing_locales)" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
if [ ${#missing[@]} -eq 0 ]; then
  make_locales
  exit 0
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
# sudo clears the environment, so the front end is passed through env.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
make_locales
