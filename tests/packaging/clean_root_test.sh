#!/usr/bin/env bash
# Installs the Debian package with apt into a clean Debian 11, 12, 13 or 14
# (a minimal debootstrap root), starts the installed program there on a
# private Xvfb display as an unprivileged user, checks that its first window
# appears (first_window.py), then purges the package and checks that nothing
# of it is left. Says which GTK library, fonts and accessibility modules the
# system came with.
#
# Usage: clean_root_test.sh [--absent PATTERN] SUITE DEB
#   SUITE  bullseye, bookworm, trixie (the GTK+ 2 package) or forky (GTK 3)
#   --absent PATTERN  no package whose name matches PATTERN (dpkg-query's
#          globs, e.g. 'libgtk2.0-0*') may be installed, before or after
#          the package: the GTK 3 package must not pull in GTK+ 2
#
# The clean root is made once and kept in the cache of scripts/debian-root.sh
# with apt's downloads; each run works on a throw-away overlay above it in a
# private mount namespace, so the cached root stays clean and the host is not
# touched. The first run of a suite downloads about 100 MB from the Debian
# mirror. Exit status 77 (skipped) without root or a private mount
# namespace, or when the mirror cannot be reached.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/debian-root.sh
source "$here/../../scripts/debian-root.sh"

say() { echo "clean_root: $*" >&2; }

# --- Inside the private mount namespace ------------------------------------
# Arguments: --inside SUITE CLEAN_ROOT DEB ABSENT RUN_DIR (ABSENT may be empty)
inside() {
  local suite=$1 clean=$2 deb=$3 absent=$4 run=$5
  debian_root_mount "$clean" "$run"
  local root=$run/root
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

  local -a in_root
  debian_in_root_command in_root "$run"

  local found
  if [[ -n $absent ]]; then
    found=$(debian_installed "$run" "$absent")
    [[ -z $found ]] || {
      say "FAIL: the clean $suite root already has $found"
      return 1
    }
  fi

  SECONDS=0
  say "installing the package and what it depends on"
  debian_root_install clean_root "$run" "$deb" --no-install-recommends || return
  say "installed $(grep -c '^Setting up ' "$run/apt.log") packages in $SECONDS s"
  # What differs between the systems: the GTK library's package, the fonts
  # and the theme engines and accessibility modules that came with it.
  say "$suite: $(debian_installed "$run" 'libgtk2.0-0*' 'libgtk-3-0*' 'libgail*' 'libatk-adaptor' \
    'libatk-bridge*' 'gtk2-engines*' 'fonts-*')"
  if [[ -n $absent ]]; then
    found=$(debian_installed "$run" "$absent")
    [[ -z $found ]] || {
      say "FAIL: installing the package brought in $found"
      return 1
    }
    say "nothing installed matches $absent"
  fi
  local files
  files=$("${in_root[@]}" dpkg -L chronetta | sort)
  grep -qx /usr/bin/chronetta <<<"$files" || {
    say "FAIL: the package did not install /usr/bin/chronetta"
    return 1
  }

  # The platform marker, in the throw-away layer only.
  : >"$root/etc/astra_version"
  say "starting the installed program as nobody"
  /usr/bin/python3 "$here/first_window.py" "${in_root[@]}" DISPLAY={display} HOME=/nonexistent \
    chroot --userspec=65534:65534 / chronetta >&2 || {
    say "FAIL: the installed program did not show its first window"
    return 1
  }

  "${in_root[@]}" dpkg --purge chronetta >/dev/null
  local path left=()
  while read -r path; do
    [[ -f $root$path ]] && left+=("$path")
  done <<<"$files"
  if [[ ${#left[@]} -gt 0 ]]; then
    say "FAIL: files left after purging the package: ${left[*]}"
    return 1
  fi
  say "purged without leftovers"
}

if [[ ${1:-} == --inside ]]; then
  shift
  inside "$@"
  exit
fi

# --- Outside ----------------------------------------------------------------
absent=
if [[ ${1:-} == --absent ]]; then
  absent=${2:?usage: clean_root_test.sh [--absent PATTERN] SUITE DEB}
  shift 2
fi
suite=${1:?usage: clean_root_test.sh [--absent PATTERN] SUITE DEB}
deb=${2:?usage: clean_root_test.sh [--absent PATTERN] SUITE DEB}
debian_test_usable clean_root "$deb"
deb=$(readlink -f "$deb")
command -v Xvfb >/dev/null || {
  say "Xvfb is missing (scripts/deps.sh installs it)"
  exit 1
}
debian_test_root clean clean_root "clean $suite" "$suite" debian_root clean_root "$suite-minbase" "$suite"

status=0
debian_root_run "$suite-minbase" \
  bash "$here/clean_root_test.sh" --inside "$suite" "$clean" "$deb" "$absent" || status=$?
exit "$status"
