# shellcheck shell=bash
# Cached Debian roots made by debootstrap, for building the package on the
# oldest system it supports and for installing it into clean systems. Sourced
# by packaging/build-deb.sh and the tests in Debian roots (tests/packaging).
#
# Every root is made once and kept, with the packages downloaded for it, in
# one cache folder (CHRONETTA_DEBIAN_CACHE, default
# ~/.cache/chronetta/debian):
#   NAME/ NAME.complete   a root and the mark that it was made in full, with
#                         what it was made of (another recipe makes it anew)
#   archives/NAME/        every .deb downloaded so far for the root NAME and
#                         the runs on it
#   lock.NAME             held while the root NAME is made
# Roots share nothing, so they are made side by side (a few packages are
# downloaded twice).
# A run never changes a cached root: it works on a throw-away overlay above it
# in a private mount namespace (debian_root_mount). Runs may go in parallel.
#
# Mirrors: CHRONETTA_DEBIAN_MIRROR (default http://deb.debian.org/debian) and
# CHRONETTA_DEBIAN_SECURITY_MIRROR (http://deb.debian.org/debian-security).
#
# A suite that debootstrap has no script for (Debian 14, forky, on a
# Debian 12 host) is made with the script of sid, which fits any suite still
# in development. Such a suite's Release file is valid for a week only, and
# a mirror that lags behind serves it expired: in its roots apt is told not
# to check that date (/etc/apt/apt.conf.d/50chronetta-mirror-lag).

# The exit status of a command that could not reach the mirror.
readonly DEBIAN_ROOT_UNREACHABLE=69

debian_cache=${CHRONETTA_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chronetta/debian}
debian_mirror=${CHRONETTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
debian_security_mirror=${CHRONETTA_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}

# Whether the mirror answers for SUITE (its Release file), within half a minute.
debian_mirror_reachable() {
  local suite=$1
  wget -q -T 15 -t 2 -O /dev/null "$debian_mirror/dists/$suite/Release"
}

# Checks what making and entering roots needs: root, a private mount
# namespace, debootstrap. Prints why not and returns 1 when something lacks.
debian_root_usable() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "needs root: it works in Debian roots of its own (chroot, mount)"
    return 1
  fi
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "this system does not allow a private mount namespace (unshare -m)"
    return 1
  fi
  local tool
  for tool in debootstrap wget chroot; do
    command -v "$tool" >/dev/null || {
      echo "$tool is missing (scripts/deps.sh installs it)"
      return 1
    }
  done
}

# Makes the root NAME of SUITE unless the cache has it: a minimal system
# (debootstrap's minbase) with PACKAGES and what they depend on (without
# what they only recommend). With
# --security, the suite's security updates are in its sources and applied.
# With --by-apt, apt installs PACKAGES into the bare system, with /proc
# mounted: debootstrap cannot configure some of them itself (GTK 3's
# dconf-service).
# Prints the root's path. Returns DEBIAN_ROOT_UNREACHABLE when the mirror
# cannot be reached, 1 when making the root fails otherwise. What it says goes
# to standard error, prefixed with LABEL.
#
# Usage: debian_root LABEL NAME SUITE [--security] [--by-apt] [PACKAGE...]
debian_root() {
  local label=$1 name=$2 suite=$3
  shift 3
  local security=0 by_apt=0
  while [[ ${1:-} == --* ]]; do
    case $1 in
      --security) security=1 ;;
      --by-apt) by_apt=1 ;;
      *) break ;;
    esac
    shift
  done
  local packages=("$@")
  local root=$debian_cache/$name
  local recipe="$suite security=$security ${packages[*]}"
  [[ $by_apt -eq 0 ]] || recipe+=" by-apt"
  local archives=$debian_cache/archives/$name
  mkdir -p "$archives"
  (
    # Made once, whoever asks for it at the same time.
    exec 9>"$debian_cache/lock.$name"
    flock 9
    [[ -f $root.complete && $(<"$root.complete") == "$recipe" ]] && exit 0
    if ! debian_mirror_reachable "$suite"; then
      echo "$label: cannot reach the Debian mirror $debian_mirror for $suite;" \
        "no $name root can be made" >&2
      exit "$DEBIAN_ROOT_UNREACHABLE"
    fi
    echo "$label: making the $name root ($suite) in $root, once" >&2
    local started=$SECONDS log=$debian_cache/$name.log
    rm -rf --one-file-system -- "$root" "$root.partial" "$root.complete"
    # A suite in development is made bare by debootstrap, whose own resolver
    # trips over its changing packages, and given its packages by apt.
    local include=() script=() install=()
    if [[ ! -e /usr/share/debootstrap/scripts/$suite ]]; then
      script=(/usr/share/debootstrap/scripts/sid)
      install=("${packages[@]}")
    elif [[ $by_apt -eq 1 ]]; then
      install=("${packages[@]}")
    elif [[ ${#packages[@]} -gt 0 ]]; then
      include=("--include=$(
        IFS=,
        echo "${packages[*]}"
      )")
    fi
    # In a private mount namespace: whatever debootstrap mounts in the new
    # root goes away with it, even when it fails half-way.
    if ! unshare -m --propagation private -- debootstrap --variant=minbase \
      --cache-dir="$archives" "${include[@]}" "$suite" "$root.partial" \
      "$debian_mirror" "${script[@]}" >"$log" 2>&1; then
      tail -20 "$log" >&2
      rm -rf --one-file-system -- "$root.partial"
      echo "$label: debootstrap could not make the $name root from $debian_mirror" >&2
      exit 1
    fi
    if [[ ${#script[@]} -gt 0 ]]; then
      echo 'Acquire::Check-Valid-Until "false";' \
        >"$root.partial/etc/apt/apt.conf.d/50chronetta-mirror-lag"
    fi
    if [[ $security -eq 1 ]]; then
      echo "deb $debian_security_mirror $suite-security main" >>"$root.partial/etc/apt/sources.list"
    fi
    if [[ $security -eq 1 || ${#install[@]} -gt 0 ]]; then
      # shellcheck disable=SC2016 # expanded by the inner shell
      if ! unshare -m --propagation private -- bash -c '
          set -e
          root=$1 archives=$2 security=$3
          shift 3
          mount -t proc proc "$root/proc"
          mount --bind "$archives" "$root/var/cache/apt/archives"
          cp /etc/resolv.conf "$root/etc/resolv.conf"
          in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
            DEBIAN_FRONTEND=noninteractive "$@"; }
          apt=(apt-get -q -o APT::Sandbox::User=root)
          in_root "${apt[@]}" update
          [[ $security -eq 0 ]] || in_root "${apt[@]}" -y upgrade
          [[ $# -eq 0 ]] || in_root "${apt[@]}" -y --no-install-recommends install "$@"' \
        apt "$root.partial" "$archives" "$security" "${install[@]}" \
        >>"$log" 2>&1; then
        tail -20 "$log" >&2
        rm -rf --one-file-system -- "$root.partial"
        echo "$label: apt could not update the $name root or install its packages" >&2
        exit 1
      fi
    fi
    rm -f "$root.partial/etc/resolv.conf" "$root.partial/var/cache/apt/archives/"*.deb
    mv -- "$root.partial" "$root"
    echo "$recipe" >"$root.complete"
    echo "$label: made the $name root in $((SECONDS - started)) s" >&2
  ) || return
  echo "$root"
}

# For a test in a Debian root, labelled LABEL in what it says: exits with
# 77 (skipped), saying why, where roots cannot be made here, or where a
# package file DEB is named and it was not built (its build was skipped).
#
# Usage: debian_test_usable LABEL [DEB]
debian_test_usable() {
  local label=$1 deb=${2-} why
  if [[ $# -gt 1 && ! -f $deb ]]; then
    echo "$label: skipped: no package at $deb (its build was skipped)" >&2
    exit 77
  fi
  if ! why=$(debian_root_usable); then
    echo "$label: skipped: $why" >&2
    exit 77
  fi
}

# For a test: sets VAR to the root that COMMAND [ARG...] (debian_root or
# debian_orca_root) makes or finds. Where the mirror cannot be reached it
# says so and exits with 77 (skipped); where the root cannot be made, with 1.
# WHAT names the root in those messages.
#
# Usage: debian_test_root VAR LABEL WHAT SUITE COMMAND [ARG...]
debian_test_root() {
  local -n debian_root_=$1
  local label=$2 what=$3 suite=$4 status=0
  shift 4
  # shellcheck disable=SC2034 # a name reference: the caller's variable
  debian_root_=$("$@") || status=$?
  if [[ $status -eq $DEBIAN_ROOT_UNREACHABLE ]]; then
    echo "$label: skipped: the Debian mirror $debian_mirror cannot be reached for $suite" >&2
    exit 77
  elif [[ $status -ne 0 ]]; then
    echo "$label: FAIL: no $what root" >&2
    exit 1
  fi
}

# The packages of a root NAME-orca: the suite's own screen reader Orca, its
# speech server, the accessibility bus, a window manager and what the tests'
# driver (tests/support/xdrive) runs on; made with apt, as GTK 3's
# dconf-service asks.
readonly debian_orca_packages=(orca speech-dispatcher xvfb openbox dbus at-spi2-core python3-xlib
  python3-pyatspi libatk-adaptor)

# Makes the root SUITE-orca, as debian_root does; prints its path.
#
# Usage: debian_orca_root LABEL SUITE
debian_orca_root() {
  debian_root "$1" "$2-orca" "$2" --by-apt "${debian_orca_packages[@]}"
}

# Inside a private mount namespace: mounts a throw-away overlay of the cached
# ROOT at RUN/root (its changes go to RUN/upper), with /proc, /dev, an empty
# /tmp, the host's name servers and apt's downloads in RUN/archives.
#
# Usage: debian_root_mount ROOT RUN
debian_root_mount() {
  local lower=$1 run=$2
  local root=$run/root
  mkdir -p "$run/upper" "$run/work" "$root" "$run/archives/partial"
  mount -t overlay chronetta-debian-root \
    -o "lowerdir=$lower,upperdir=$run/upper,workdir=$run/work" "$root"
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
  mount --bind "$run/archives" "$root/var/cache/apt/archives"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# Inside: sets the array named ARRAY to the command line that runs a command
# in the root mounted at RUN/root with a bare environment, for a program
# that starts it itself; VARIABLE=VALUE words before the command are added
# to the environment (as env takes them).
#
# Usage: debian_in_root_command ARRAY RUN
debian_in_root_command() {
  local -n debian_command_=$1
  # shellcheck disable=SC2034 # a name reference: the caller's array
  debian_command_=(chroot "$2/root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
    DEBIAN_FRONTEND=noninteractive)
}

# Inside: runs COMMAND so.
#
# Usage: debian_in_root RUN [VARIABLE=VALUE...] COMMAND [ARG...]
debian_in_root() {
  local -a in_root
  debian_in_root_command in_root "$1"
  shift
  "${in_root[@]}" "$@"
}

# Inside, for a test labelled LABEL in what it says: installs the package
# file DEB and what it depends on with apt into the root mounted at
# RUN/root, with apt's further OPTIONs (--no-install-recommends, say); apt's
# output is left in RUN/apt.log. Without the mirror apt works from the lists
# and downloads it has. Returns 0 once installed; else shows apt's output
# and says why, returning 77 (skipped) where the mirror could not be
# reached (and what is cached did not do), 1 otherwise.
#
# Usage: debian_root_install LABEL RUN DEB [OPTION...]
debian_root_install() {
  local label=$1 run=$2 deb=$3
  shift 3
  # A throw-away root: no need to sync every file dpkg writes.
  local -a apt=(apt-get -q -o APT::Sandbox::User=root -o Dpkg::Use-Pty=0
    -o Dpkg::Options::=--force-unsafe-io)
  cp -- "$deb" "$run/root/tmp/chronetta.deb"
  local offline=0
  debian_in_root "$run" "${apt[@]}" update >"$run/update.log" 2>&1 || offline=1
  grep -q '^[WE]: Failed to fetch' "$run/update.log" && offline=1
  [[ $offline -eq 0 ]] ||
    echo "$label: the Debian mirror cannot be reached; trying apt's cached lists and downloads" >&2
  debian_in_root "$run" "${apt[@]}" install -y "$@" /tmp/chronetta.deb >"$run/apt.log" 2>&1 &&
    return 0
  cat "$run/apt.log" >&2
  if [[ $offline -eq 1 ]]; then
    echo "$label: skipped: the package's dependencies are not cached and the Debian mirror" \
      "cannot be reached" >&2
    return 77
  fi
  echo "$label: FAIL: apt could not install the package" >&2
  return 1
}

# Inside: the packages installed in the root mounted at RUN/root whose names
# match the PATTERNs (dpkg-query's globs), with their versions, on one line
# ("name version, name version").
#
# Usage: debian_installed RUN PATTERN...
debian_installed() {
  local run=$1
  shift
  # shellcheck disable=SC2016 # dpkg-query's own fields
  { debian_in_root "$run" dpkg-query -W -f '${db:Status-Abbrev}${Package} ${Version}\n' "$@" \
    2>/dev/null || true; } | sed -n 's/^ii *//p' | paste -sd, | sed 's/,/, /g'
}

# Outside: runs COMMAND [ARG...] RUN in a private mount namespace, RUN being
# a run folder of its own in the cache, whose apt download folder starts
# with what the cache holds for the root NAME and gives back what the run
# adds (debian_archives_lend, debian_archives_return). The folder is removed
# afterwards, also when the caller is stopped. Returns COMMAND's status.
#
# Usage: debian_root_run NAME COMMAND [ARG...]
debian_root_run() {
  local name=$1
  shift
  local status=0
  debian_run=$(mktemp -d "$debian_cache/run.XXXXXX")
  # The mounts live in the namespace only; out here RUN is plain folders.
  trap 'rm -rf --one-file-system -- "$debian_run"' EXIT
  debian_archives_lend "$debian_run" "$name"
  unshare -m --propagation private -- "$@" "$debian_run" || status=$?
  debian_archives_return "$debian_run" "$name"
  rm -rf --one-file-system -- "$debian_run"
  trap - EXIT
  return "$status"
}

# A run's own apt download folder, RUN/archives, starts with hard links to
# every package downloaded before for the root NAME; afterwards its new
# downloads go back to the cache. Outside the mount namespace.
#
# Usage: debian_archives_lend RUN NAME; debian_archives_return RUN NAME
debian_archives_lend() {
  local run=$1 name=$2
  mkdir -p "$run/archives/partial" "$debian_cache/archives/$name"
  find "$debian_cache/archives/$name" -maxdepth 1 -name '*.deb' -exec ln -f -t "$run/archives" {} +
}
debian_archives_return() {
  local run=$1 name=$2
  find "$run/archives" -maxdepth 1 -name '*.deb' \
    -exec cp -l -n -t "$debian_cache/archives/$name" {} + 2>/dev/null || true
}
