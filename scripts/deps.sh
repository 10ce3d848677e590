#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Chronetta.
#
# Usage: scripts/deps.sh [--run | --package] [--list]
#   (none)     everything: building, running and all the tests (test.sh, CI),
#              on both toolkits (GTK+ 2 where the system still has it)
#   --run      only what building and running the program needs (run.sh): the
#              GTK+ 2 toolkit, or GTK 3 where the system has no GTK+ 2
#   --package  only what packaging/build-deb.sh needs on the machine: it
#              builds in a Debian root of its own
#   --list  print the packages instead of installing them, one a line
#
# Quiet when everything is installed. As root it runs `apt-get update` once and
# installs only the missing packages; as another user it prints the command to
# run and exits with status 1.
set -euo pipefail

# The one list of packages for run.sh, test.sh and CI. First what the program
# needs to be built and started (and a toolkit, below):
run_packages=(
  # compiler, build system
  build-essential cmake pkg-config
  # the accessibility bus looked up before the toolkit's bridge (headers only:
  # libdbus is loaded at run time, and only where a bus is there)
  libdbus-1-dev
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
  # accessibility tests: the AT-SPI bus, GTK+ 2's bridge to it, a reader in Python;
  # the screen reader Orca and its speech server (its dummy voice on ALSA's null
  # device: nothing is heard)
  dbus at-spi2-core libatk-adaptor python3-pyatspi orca speech-dispatcher
  # appearance tests: themes of other desktops (Materia, Arc, Numix, Greybird;
  # Adwaita-dark for GTK+ 2), a window manager to show them under, a font of
  # empty glyphs, arrays of pixels
  gnome-themes-extra materia-gtk-theme arc-theme numix-gtk-theme greybird-gtk-theme openbox
  python3-fonttools python3-numpy
  # the benchmark (bench/run.sh): its X probe watches repaints with X DAMAGE
  libxdamage-dev
  # the GTK 3 program as a Wayland client: a compositor with a headless backend
  weston
  # either build as an X11 client of Xwayland under GNOME's compositor (headless)
  mutter xwayland
)
# and what only the tests of the GTK+ 2 build need:
gtk2_test_packages=(
  # GTK+ 2's accessibility module
  libgail-common
  # GTK+ 2's theme engines: Clearlooks and ThinIce, the pixbuf engine Adwaita-dark
  # draws with, murrine (Numix, Greybird), oxygen-gtk
  gtk2-engines gtk2-engines-pixbuf gtk2-engines-murrine gtk2-engines-oxygen
)

# The toolkits: GTK+ 2, as the program was designed on, and GTK 3 for the
# systems that dropped GTK+ 2 (Debian 14). Debian 11 to 13 have both.
gtk2=libgtk2.0-dev
gtk3=libgtk-3-dev

installed() {
  [[ $(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null || true) == installed ]]
}

# Whether apt can install a package (from the package lists as they are).
installable() {
  local candidate
  candidate=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [[ -n $candidate && $candidate != "(none)" ]]
}

mode=all
list=0
for arg; do
  case $arg in
    --run) mode=run ;;
    --package) mode=package ;;
    --list) list=1 ;;
    *) echo "deps: unknown option $arg" >&2 && exit 2 ;;
  esac
done

have_dpkg=0
command -v dpkg-query >/dev/null 2>&1 && have_dpkg=1
# As root, fresh package lists first where a toolkit is to be chosen by them.
if [[ $have_dpkg -eq 1 && $list -eq 0 && $(id -u) -eq 0 && $mode != package ]] &&
  ! installed $gtk2 && ! installable $gtk2; then
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi
gtk2_available=1
[[ $have_dpkg -eq 1 ]] && ! installed $gtk2 && ! installable $gtk2 && gtk2_available=0

case $mode in
  run)
    # One toolkit: either one installed already, else GTK+ 2 where it can be.
    if [[ $have_dpkg -eq 1 ]] && installed $gtk3 && ! installed $gtk2; then
      toolkits=($gtk3)
    elif [[ $gtk2_available -eq 1 ]]; then
      toolkits=($gtk2)
    else
      toolkits=($gtk3)
    fi
    packages=("${run_packages[@]}" "${toolkits[@]}") ;;
  package) packages=("${package_packages[@]}") ;;
  all)
    toolkits=($gtk3)
    [[ $gtk2_available -eq 1 ]] && toolkits+=($gtk2 "${gtk2_test_packages[@]}")
    packages=("${run_packages[@]}" "${toolkits[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
esac

if [[ $list -eq 1 ]]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

if [[ $have_dpkg -eq 0 ]]; then
  echo "deps: no dpkg-query here (not a Debian system?); make sure these are installed:" >&2
  echo "  ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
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
