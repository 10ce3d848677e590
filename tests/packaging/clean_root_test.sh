#!/usr/bin/env bash
# Installs the Debian package with apt into a clean Debian 12 (a minimal
# debootstrap root), starts the installed program there on a private Xvfb
# display as an unprivileged user, checks that its first window appears, then
# purges the package and checks that nothing of it is left.
#
# Usage: clean_root_test.sh DEB
#
# The clean root is made once and kept in a cache folder with apt's downloads
# (CHRONETTA_CLEAN_ROOT_CACHE, default ~/.cache/chronetta/clean-root); each
# run works on a throw-away overlay above it in a private mount namespace, so
# the cached root stays clean and the host is not touched. The first run
# downloads about 100 MB from the Debian mirror (CHRONETTA_DEBIAN_MIRROR).
# Needs root, unshare, debootstrap and the mirror; exit status 77 (skipped)
# when this machine cannot make a private mount namespace.
set -euo pipefail

readonly suite=bookworm
readonly skip=77
readonly title='Хронетта - версия 1.22.12.29'
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

say() { echo "clean_root: $*" >&2; }

# --- Inside the private mount namespace ------------------------------------
# Arguments: --inside CLEAN_ROOT RUN_DIR DEB
inside() {
  local clean=$1 run=$2 deb=$3
  local root=$run/root
  mkdir -p "$run/upper" "$run/work" "$root"
  mount -t overlay chronetta-clean-root \
    -o "lowerdir=$clean,upperdir=$run/upper,workdir=$run/work" "$root"
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmp "$root/tmp"
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  mount --bind "$run/archives" "$root/var/cache/apt/archives"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  cp -- "$deb" "$root/tmp/chronetta.deb"

  local -a in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
    DEBIAN_FRONTEND=noninteractive)
  # A throw-away root: no need to sync every file dpkg writes.
  local -a apt=(apt-get -q -o APT::Sandbox::User=root -o Dpkg::Use-Pty=0
    -o Dpkg::Options::=--force-unsafe-io)

  SECONDS=0
  say "installing the package and what it depends on"
  "${in_root[@]}" "${apt[@]}" update -qq || {
    say "FAIL: apt-get update failed in the clean root (is the Debian mirror reachable?)"
    return 1
  }
  "${in_root[@]}" "${apt[@]}" install -y --no-install-recommends /tmp/chronetta.deb \
    >"$run/apt.log" 2>&1 || {
    cat "$run/apt.log" >&2
    say "FAIL: apt could not install the package"
    return 1
  }
  say "installed $(grep -c '^Setting up ' "$run/apt.log") packages in $SECONDS s"
  local files
  files=$("${in_root[@]}" dpkg -L chronetta | sort)
  grep -qx /usr/bin/chronetta <<<"$files" || {
    say "FAIL: the package did not install /usr/bin/chronetta"
    return 1
  }

  # The platform marker, in the throw-away layer only.
  : >"$root/etc/astra_version"
  say "starting the installed program as nobody on $DISPLAY"
  "${in_root[@]}" DISPLAY="$DISPLAY" HOME=/nonexistent \
    chroot --userspec=65534:65534 / chronetta >"$run/program.log" 2>&1 &
  local program=$! shown=0 tries
  for ((tries = 0; tries < 150; tries++)); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.2
  done
  local alive=0
  kill -0 "$program" 2>/dev/null && alive=1
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  if [[ $shown -eq 0 || $alive -eq 0 ]]; then
    cat "$run/program.log" >&2
    say "FAIL: the installed program did not show its first window (shown=$shown, alive=$alive)"
    return 1
  fi
  say "the first window is shown"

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
deb=$(readlink -f "${1:?usage: clean_root_test.sh DEB}")
[[ -f $deb ]] || {
  say "no package at $deb"
  exit 1
}
if [[ $(id -u) -ne 0 ]]; then
  say "skipped: installing into a clean root needs root"
  exit "$skip"
fi
if ! unshare -m --propagation private true 2>/dev/null; then
  say "skipped: this system does not allow a private mount namespace"
  exit "$skip"
fi
for tool in debootstrap xdotool Xvfb; do
  command -v "$tool" >/dev/null || {
    say "$tool is missing (scripts/deps.sh installs it)"
    exit 1
  }
done

cache=${CHRONETTA_CLEAN_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chronetta/clean-root}
mirror=${CHRONETTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$cache/archives"
# One run at a time makes the clean root; runs that find it share it.
exec 9>"$cache/lock"
flock 9

clean=$cache/$suite-minbase
if [[ ! -f $clean.complete ]]; then
  say "making a clean $suite root in $clean (once; a few minutes)"
  rm -rf --one-file-system -- "$clean" "$clean.partial"
  # In a private mount namespace: whatever debootstrap mounts in the new root
  # goes away with it, even when it fails half-way.
  if ! unshare -m --propagation private -- \
    debootstrap --variant=minbase "$suite" "$clean.partial" "$mirror" \
    >"$cache/debootstrap.log" 2>&1; then
    tail -20 "$cache/debootstrap.log" >&2
    rm -rf --one-file-system -- "$clean.partial"
    say "FAIL: debootstrap could not make the clean root from $mirror"
    exit 1
  fi
  rm -f "$clean.partial/etc/resolv.conf" "$clean.partial/var/cache/apt/archives/"*.deb
  mv -- "$clean.partial" "$clean"
  touch "$clean.complete"
fi

flock -u 9

run=$(mktemp -d "$cache/run.XXXXXX")
# The mounts live in the namespace only; out here run/ is plain folders.
trap 'rm -rf --one-file-system -- "$run"' EXIT
# shellcheck source=scripts/xvfb.sh
source "$here/../../scripts/xvfb.sh"
trap 'xvfb_stop; rm -rf --one-file-system -- "$run"' EXIT
xvfb_start

# Each run has its own apt download folder, filled with hard links to the
# packages earlier runs downloaded, and hands its new downloads back.
mkdir -p "$run/archives/partial"
find "$cache/archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$run/archives" {} +
status=0
unshare -m --propagation private -- bash "$here/clean_root_test.sh" --inside "$clean" "$run" "$deb" ||
  status=$?
find "$run/archives" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$cache/archives" {} + 2>/dev/null ||
  true
exit "$status"
