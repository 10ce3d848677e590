#!/usr/bin/env bash
# Builds Chronetta's release packages the way Debian builds its own: in a
# clean root of an old system, with that system's compiler, CMake and
# toolkits, so that they install on every newer one. The last line printed
# is the package's path.
#
# Usage: packaging/build-deb.sh [--toolkit gtk2|gtk3] [CMAKE-OPTION...]
#   e.g. packaging/build-deb.sh -DCHRONETTA_SITE_URL=https://www.example.org
#   --toolkit gtk2  (the default) the GTK+ 2 package
#   --toolkit gtk3  the GTK 3 package (HiDPI, Wayland, systems without GTK+ 2)
#   --target bullseye, --target forky: older names of the two
# Both are built in Debian 11 (bullseye) for Debian 10's libraries and
# everything after them: the packaging tests check them against Debian 10's
# figures (packaging/oldest-system.txt) and install them into clean Debian 11
# to 13 roots, the GTK 3 one into Debian 14 too.
#
# The build goes to build-deb/ in the source tree (build-deb-gtk3/ for GTK 3;
# CHRONETTA_DEB_BUILD_DIR), kept between runs so that a second build
# compiles only what changed; the package is left there. The build root is
# made once (a few minutes, about 300 MB from the Debian mirror) and kept in
# the cache of scripts/debian-root.sh; each build works on a throw-away
# overlay of it in a private mount namespace and sees the source tree
# read-only. Needs root. Exits with 69 when the root is not made yet and the
# mirror cannot be reached.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/debian-root.sh
source "$source_dir/scripts/debian-root.sh"

say() { echo "build-deb: $*" >&2; }

# --- Inside the private mount namespace ------------------------------------
# Arguments: --inside ROOT RUN BUILD_DIR CMAKE-OPTION...
if [[ ${1:-} == --inside ]]; then
  lower=$2 run=$3 build=$4
  shift 4
  debian_root_mount "$lower" "$run"
  root=$run/root
  mkdir -p "$root/src" "$root/build"
  mount --bind "$source_dir" "$root/src"
  mount -o remount,bind,ro "$root/src"
  mount --bind "$build" "$root/build"
  # The packaged folders get mode 755 whatever the caller's umask.
  umask 022
  in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
  "${in_root[@]}" cmake -S /src -B /build --log-level=WARNING -DCMAKE_BUILD_TYPE=Release \
    -DCHRONETTA_TESTS=OFF -DCHRONETTA_WERROR=ON "$@" >&2
  "${in_root[@]}" cmake --build /build -j2 >&2
  rm -f -- "$build"/chronetta_*.deb
  "${in_root[@]}" sh -c 'cd /build && cpack -G DEB' >"$run/cpack.log" 2>&1 || {
    cat "$run/cpack.log" >&2
    say "cpack failed"
    exit 1
  }
  exit 0
fi

# --- Outside ----------------------------------------------------------------
toolkit=gtk2
case ${1:-} in
  --toolkit | --target)
    toolkit=${2:-}
    shift 2 || true
    ;;
esac
case $toolkit in
  gtk2 | bullseye) toolkit=gtk2 default_build=$source_dir/build-deb ;;
  gtk3 | forky) toolkit=gtk3 default_build=$source_dir/build-deb-gtk3 ;;
  *)
    say "unknown toolkit '$toolkit': gtk2 (the default) or gtk3"
    exit 2
    ;;
esac
# One root builds both packages. apt installs the build's packages into it:
# debootstrap cannot configure GTK 3's.
suite=bullseye system="Debian 11"
build_packages=(build-essential cmake pkg-config libgtk2.0-dev libgtk-3-dev libdbus-1-dev file)

"$source_dir/scripts/deps.sh" --package >&2
if ! why=$(debian_root_usable); then
  say "$why"
  [[ $(id -u) -eq 0 ]] || say "run it as root: sudo $0 $*"
  exit 1
fi
build=${CHRONETTA_DEB_BUILD_DIR:-$default_build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

status=0
root=$(debian_root build-deb "$suite-build-gtk" "$suite" --security --by-apt "${build_packages[@]}") ||
  status=$?
if [[ $status -ne 0 ]]; then
  exit "$status"
fi

run=$(mktemp -d "$debian_cache/run.XXXXXX")
# The mounts live in the namespace only; out here run/ is plain folders.
trap 'rm -rf --one-file-system -- "$run"' EXIT
SECONDS=0
say "building the $toolkit package in a $system root ($build)"
unshare -m --propagation private -- bash "${BASH_SOURCE[0]}" --inside "$root" "$run" "$build" \
  "-DCHRONETTA_TOOLKIT=$toolkit" "$@" || {
  say "the build in the $system root failed"
  exit 1
}
debs=("$build"/chronetta_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || {
  say "expected one chronetta_*.deb in $build, found: ${debs[*]}"
  exit 1
}
say "built in $SECONDS s"
echo "${debs[0]}"
