#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Chronetta.
#
# Usage: scripts/deps.sh [--run | --package] [--list]
#   (none)     everything: building, running and all the tests (test.sh, CI)
#   --run      only what building and running the program needs (run.sh)
#   --package  only what packaging/build-deb.sh needs on the machine: it
#              builds in a Debian root of its own
#   --list  print the packages instead of installing them, one a line
#
# Quiet when everything is installed. As root it runs `apt-get update` once and
# installs only the missing packages; as another user it prints the command to
# run and exits with status 1.
set -euo pipefail

# The one list of packages for run.sh, test.sh and CI. First what the program
# needs to be built and started:
run_packages=(
  # compiler, build system, toolkit
  build-essential cmake pkg-config libgtk2.0-dev
  # a private view of /etc with the platform marker (unshare, mount)
  util-linux mount
  # the narrow face the labels fall back on where Tahoma is missing
  fonts-dejavu-extra
)
# what packaging/build-deb.sh needs to make and enter its Debian 11 root:
package_packages=(debootstrap debian-archive-keyring wget util-linux mount)
# then what the tests need besides:
test_packages=(
  # unit tests
  libgtest-dev libgmock-dev
  # a virtual X display and tools that drive windows in it
  xvfb xauth x11-utils xdotool
  # helper scripts of the tests; Xlib for the tests of the real program
  python3 python3-xlib
  # the clock's tests: foreign locales, and zone data
  locales-all tzdata
  # scripts/screenshots.sh: window captures (import)
  imagemagick
  # reliability: a frozen wall clock, memory checking, a known fallback face
  faketime valgrind fonts-dejavu-core
  # packaging: validators, the Debian package and its lint (the Debian roots
  # it is built in and installed into need the packages above)
  desktop-file-utils appstream man-db groff-base dpkg-dev file lintian
  # accessibility tests: the AT-SPI bus, GTK+ 2's bridge to it, a reader in Python
  dbus at-spi2-core libatk-adaptor libgail-common python3-pyatspi
  # appearance tests: themes of other desktops (Clearlooks; Adwaita-dark with the
  # pixbuf engine it draws with), a font of empty glyphs, arrays of pixels
  gtk2-engines gtk2-engines-pixbuf gnome-themes-extra python3-fonttools python3-numpy
  # the benchmark (bench/run.sh): its X probe watches repaints with X DAMAGE
  libxdamage-dev
  # the GTK 3 program as a Wayland client: a compositor with a headless backend
  weston
)

packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}")
list=0
for arg; do
  case $arg in
    --run) packages=("${run_packages[@]}") ;;
    --package) packages=("${package_packages[@]}") ;;
    --list) list=1 ;;
    *) echo "deps: unknown option $arg" >&2 && exit 2 ;;
  esac
done

if [[ $list -eq 1 ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "deps: no dpkg-query here (not a Debian system?); make sure these are installed:" >&2
  echo "  ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  echo "deps: missing packages: ${missing[*]}" >&2
  echo "deps: install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
