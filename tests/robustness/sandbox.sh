#!/usr/bin/env bash
# Runs a command with the platform marker present and the machine's setup
# spoiled in the ways the robustness tests need, all inside a private mount
# namespace: the system's files are never changed and the view ends with the
# command.
#
# Usage: tests/robustness/sandbox.sh [OPTION...] -- COMMAND [ARG...]
#
#   --localtime=missing     no /etc/localtime
#   --localtime=unreadable  /etc/localtime a copy of Moscow's zone with mode
#                           000 (unreadable to root only when combined with
#                           --no-dac-override)
#   --localtime=garbage     /etc/localtime full of bytes that are no zone data
#   --localtime=ZONE        /etc/localtime a copy of /usr/share/zoneinfo/ZONE
#   --home=readonly         HOME=/home, an empty read-only file system
#   --home=full             HOME=/home, a tiny file system with no space left
#   --browser=exiting       /usr/bin/chromium exists; the chromium found
#                           through PATH prints "chromium ARGS" and exits
#   --no-dac-override       COMMAND runs without the capabilities that let
#                           root read and search whatever the modes forbid
#
# Exit status: COMMAND's own, or 77 when the private view cannot be made here.
set -eEuo pipefail

here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
repo=$(readlink -f "$here/../..")

if [[ ${1:-} != --inside ]]; then
  [[ " $* " == *" -- "* ]] || {
    sed -n '2,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
    exit 2
  }
  # A marker that is a symbolic link to an existing file counts as present,
  # and always gets a private /etc, even where the system has a marker.
  exec "$repo/scripts/with-marker.sh" symlink -- bash "${BASH_SOURCE[0]}" --inside "$@"
fi
shift

cannot() {
  echo "sandbox: $*" >&2
  exit 77
}
[[ $(stat -f -c %T /etc) == overlayfs ]] || cannot "/etc is not a private overlay here"

no_dac=0
scratch=""
# A small in-memory file system for what the options make; private to this
# namespace like every mount below.
scratch() {
  if [[ -z $scratch ]]; then
    scratch=/mnt
    mount -t tmpfs -o mode=0755,size=8m chronetta-sandbox "$scratch"
  fi
}

while [[ $# -gt 0 && $1 != -- ]]; do
  case $1 in
    --localtime=*)
      what=${1#*=}
      rm -f /etc/localtime
      case $what in
        missing) ;;
        unreadable) cp /usr/share/zoneinfo/Europe/Moscow /etc/localtime && chmod 000 /etc/localtime ;;
        garbage) head -c 4096 /dev/urandom >/etc/localtime ;;
        *) cp "/usr/share/zoneinfo/$what" /etc/localtime ;;
      esac
      ;;
    --home=readonly)
      mount -t tmpfs -o ro,mode=0755,size=64k chronetta-home /home
      export HOME=/home
      ;;
    --home=full)
      mount -t tmpfs -o mode=0777,size=64k chronetta-home /home
      dd if=/dev/zero of=/home/.filler bs=4k 2>/dev/null || true
      export HOME=/home
      ;;
    --browser=exiting)
      scratch
      mkdir -p "$scratch/bin-upper" "$scratch/bin-work" "$scratch/path"
      mount -t overlay chronetta-bin \
        -o "lowerdir=/usr/bin,upperdir=$scratch/bin-upper,workdir=$scratch/bin-work" /usr/bin
      printf '#!/bin/sh\nexit 0\n' >/usr/bin/chromium
      printf '#!/bin/sh\necho "chromium $*"\n' >"$scratch/path/chromium"
      chmod 755 /usr/bin/chromium "$scratch/path/chromium"
      export PATH="$scratch/path:$PATH"
      ;;
    --no-dac-override) no_dac=1 ;;
    *) echo "sandbox: unknown option $1" >&2 && exit 2 ;;
  esac
  shift
done
shift

if [[ $no_dac -eq 1 ]]; then
  exec setpriv --bounding-set=-dac_override,-dac_read_search -- "$@"
fi
exec "$@"
