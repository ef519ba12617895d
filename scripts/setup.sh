#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Idempotent: packages already installed are not fetched again. Runs as root
# or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # fontconfig, read on a thread of its own while plugwatch starts
  libfontconfig-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the system journal: libsystemd to write it, systemd's journald and
  # journalctl for the test that reads it back
  libsystemd-dev systemd
  # the install and package tests: entry and metainfo validators, man,
  # dpkg-shlibdeps for the package's dependencies, lintian for Debian's checks
  desktop-file-utils appstream man-db dpkg-dev file lintian
  # fonts the controls name (substituted inside the programs)
  fonts-arphic-uming fonts-wqy-zenhei fonts-wqy-microhei fonts-wine fonts-dejavu-core
  # desktop tests: a virtual display, a tray host, a window manager that
  # frames the windows, and tools to drive them
  xvfb xauth trayer openbox xdotool x11-utils imagemagick libxcb1-dev
  # a session bus of the tests' own, and gdbus to play a StatusNotifier host
  dbus-daemon libglib2.0-bin
  # attribute tools used by the filesystem tests
  attr e2fsprogs
  # the NTFS volume test: mkntfs and the FUSE driver (one package in Debian 12)
  ntfs-3g
  # fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers
  clang libclang-rt-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get update -qq
# sudo clears the environment, so the front end is passed through env.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
