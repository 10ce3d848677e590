#!/usr/bin/env bash
# Runs a command with the platform marker /etc/astra_version in a chosen state.
#
# Usage: scripts/with-marker.sh STATE -- COMMAND [ARG...]
#
#   STATE  present     an empty regular file
#          absent      nothing at that path
#          directory   an empty directory
#          unreadable  an empty file with mode 000
#          symlink     a symbolic link to an existing empty file
#          dangling    a symbolic link to a path that does not exist
#
# When the system's /etc already answers an existence check the way STATE asks
# (present or absent), COMMAND simply runs. Otherwise COMMAND runs in a private
# mount namespace in which /etc is an overlay: the system's /etc below, an
# in-memory layer on top holding the change. The system's /etc is never written
# and the private view ends with COMMAND; nothing is left to clean up.
#
# Root uses a plain mount namespace (unshare -m); other users a user namespace
# (unshare -rm), where COMMAND then runs as the namespace's root.
# Exit status: COMMAND's own, or 77 when the private view cannot be made here.
set -eEuo pipefail

readonly marker=/etc/astra_version
readonly cannot=77

usage() {
  sed -n '3,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
}

cannot() {
  echo "with-marker: $*" >&2
  exit "$cannot"
}

# Visible mount points below /etc: the mounts made directly on the file system
# that shows at /etc (moving one of them moves whatever is mounted on it too).
etc_submounts() {
  local -a ids=() parents=() points=()
  local id parent _dev _root point _rest i top="" top_point=""
  while read -r id parent _dev _root point _rest; do
    [[ $point == *\\* ]] && point=$(printf '%b' "$point")
    ids+=("$id") parents+=("$parent") points+=("$point")
    # Later lines lie on top of earlier ones; a mount on /etc hides the root's.
    if [[ $point == /etc ]] || [[ $point == / && $top_point != /etc ]]; then
      top=$id top_point=$point
    fi
  done </proc/self/mountinfo
  for i in "${!ids[@]}"; do
    [[ ${parents[i]} == "$top" && ${points[i]} == /etc/* ]] && echo "${points[i]}"
  done
  return 0
}

set_marker() {
  rm -rf -- "$marker"
  case $1 in
    present) : >"$marker" ;;
    absent) ;;
    directory) mkdir "$marker" ;;
    unreadable) : >"$marker" && chmod 000 "$marker" ;;
    symlink) : >"$marker.target" && ln -s astra_version.target "$marker" ;;
    dangling) rm -rf -- "$marker.missing" && ln -s astra_version.missing "$marker" ;;
  esac
}

# Runs inside the new mount namespace: builds the overlay on /etc, then sets the marker.
make_private_etc() {
  # The layer lives in a tmpfs mounted over /tmp for a moment; once the overlay
  # holds it, /tmp is unmounted again and shows the usual /tmp.
  local scratch=/tmp
  mount -t tmpfs -o mode=0700,size=16m chronetta-etc "$scratch"
  mkdir "$scratch/upper" "$scratch/work" "$scratch/aside"

  # An overlay shows only /etc's own file system; mounts below /etc (containers
  # bind /etc/hosts, /etc/resolv.conf there) are moved aside and back on top.
  local -a subs=()
  mapfile -t subs < <(etc_submounts)
  local i
  for i in "${!subs[@]}"; do
    if [[ -d ${subs[i]} ]]; then mkdir "$scratch/aside/$i"; else : >"$scratch/aside/$i"; fi
    mount --move "${subs[i]}" "$scratch/aside/$i"
  done
  mount -t overlay chronetta-etc \
    -o "lowerdir=/etc,upperdir=$scratch/upper,workdir=$scratch/work" /etc
  for i in "${!subs[@]}"; do
    mount --move "$scratch/aside/$i" "${subs[i]}"
  done
  umount "$scratch" 2>/dev/null || umount -l "$scratch"
}

if [[ ${1:-} == --inside ]]; then
  state=$2
  shift 3
  trap 'cannot "could not prepare a private /etc (see the message above)"' ERR
  make_private_etc
  set_marker "$state"
  trap - ERR
  exec "$@"
fi

[[ $# -ge 3 && ${2:-} == -- ]] || usage
state=$1
shift 2
case $state in
  present | absent | directory | unreadable | symlink | dangling) ;;
  *) usage ;;
esac

if [[ $state == present && -e $marker ]] || [[ $state == absent && ! -e $marker ]]; then
  exec "$@"
fi

command -v unshare >/dev/null 2>&1 || cannot "unshare is missing (Debian package util-linux)"
self=$(readlink -f "${BASH_SOURCE[0]}")
if [[ $(id -u) -eq 0 ]] && unshare -m --propagation private true 2>/dev/null; then
  exec unshare -m --propagation private -- bash "$self" --inside "$state" -- "$@"
fi
if unshare -rm --propagation private true 2>/dev/null; then
  exec unshare -rm --propagation private -- bash "$self" --inside "$state" -- "$@"
fi
if [[ $(id -u) -eq 0 ]]; then
  cannot "this system does not allow a private mount namespace (unshare -m failed;" \
    "in a container, give it CAP_SYS_ADMIN), so $marker cannot be set to '$state' here"
fi
cannot "this system allows no user namespace (unshare -rm failed), so $marker cannot be" \
  "set to '$state' for an ordinary user; run as root (sudo), or make the marker for" \
  "good: sudo touch $marker"
