#!/usr/bin/env bash
# What a blind examiner hears on each Debian release: installs the Debian
# package with apt into a clean Debian root that has that release's own
# screen reader Orca, and runs the keyboard-only interview of
# tests/accessibility/orca_interview_test.py there, with that root's Orca,
# speech-dispatcher, AT-SPI, D-Bus, Xvfb and Python. Says which Orca it was.
#
# Usage: orca_root_test.sh SUITE DEB
#   SUITE  bullseye (Orca 3.38), bookworm (Orca 43) or trixie (Orca 48)
#
# The root is made once, with Orca and what the interview's driver needs, and
# kept in the cache of scripts/debian-root.sh (about 900 MB, from 180 MB of
# downloads the first time); each run installs the package on a throw-away overlay above it
# in a private mount namespace, so the cached root stays clean and the host
# is not touched. The program runs with the platform marker present in the
# overlay. Exit status 77 (skipped) without root or a private mount
# namespace, or when the mirror cannot be reached.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
# shellcheck source=scripts/debian-root.sh
source "$repo/scripts/debian-root.sh"

say() { echo "orca_root: $*" >&2; }

# --- Inside the private mount namespace ------------------------------------
# Arguments: --inside SUITE ROOT DEB RUN_DIR
inside() {
  local suite=$1 cached=$2 deb=$3 run=$4
  debian_root_mount "$cached" "$run"
  local root=$run/root
  # Orca's transcript is read from a terminal of the driver's own.
  mount --bind /dev/pts "$root/dev/pts"
  # The driver as it lies in the source tree, so that it finds its scripts.
  local copy=$root/tmp/chronetta-source
  mkdir -p "$copy/tests/accessibility" "$copy/scripts"
  cp -r -- "$repo/tests/support" "$copy/tests/"
  cp -- "$repo/tests/accessibility/orca_interview_test.py" "$copy/tests/accessibility/"
  cp -- "$repo/scripts/with-marker.sh" "$copy/scripts/"

  # As apt installs it by default: with what it recommends, which for GTK+ 2
  # brings its accessibility module (libgail-common).
  debian_root_install orca_root "$run" "$deb" || return
  say "$suite: $(debian_installed "$run" orca speech-dispatcher at-spi2-core libatk-adaptor \
    'libgail-common*' 'libgtk2.0-0*' 'libgtk-3-0*')"

  # The platform marker, in the throw-away layer only.
  : >"$root/etc/astra_version"
  local status=0
  debian_in_root "$run" PYTHONPATH=/tmp/chronetta-source/tests/support PYTHONDONTWRITEBYTECODE=1 \
    python3 /tmp/chronetta-source/tests/accessibility/orca_interview_test.py /usr/bin/chronetta ||
    status=$?
  # Orca's whole debug log, which the driver writes on a failure, outlives the root.
  if [[ -f $root/orca-debug.log ]]; then
    cp -- "$root/orca-debug.log" "orca-debug-$suite.log"
    say "Orca's debug log: $PWD/orca-debug-$suite.log"
  fi
  return "$status"
}

if [[ ${1:-} == --inside ]]; then
  shift
  inside "$@"
  exit
fi

# --- Outside ----------------------------------------------------------------
usage="usage: orca_root_test.sh SUITE DEB"
suite=${1:?$usage}
deb=${2:?$usage}
debian_test_usable orca_root "$deb"
deb=$(readlink -f "$deb")
debian_test_root cached orca_root "$suite with Orca" "$suite" debian_orca_root orca_root "$suite"

status=0
debian_root_run "$suite-orca" bash "$here/orca_root_test.sh" --inside "$suite" "$cached" "$deb" ||
  status=$?
exit "$status"
