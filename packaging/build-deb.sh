#!/usr/bin/env bash
# Builds Chronetta's release package the way Debian builds its own: in a clean
# root of the oldest system it is made for, with that system's compiler,
# CMake and toolkit. The last line printed is the package's path.
#
# Usage: packaging/build-deb.sh [--target bullseye|forky] [CMAKE-OPTION...]
#   e.g. packaging/build-deb.sh -DCHRONETTA_SITE_URL=https://www.example.org
#   --target bullseye  (the default) the GTK+ 2 package, built in Debian 11;
#                      it installs and runs on Debian 11, 12 and 13
#   --target forky     the GTK 3 package for Debian 14 (forky), which has no
#                      GTK+ 2, built in a Debian 14 root
#
# The build goes to build-deb/ in the source tree (build-deb-forky/ for
# forky; CHRONETTA_DEB_BUILD_DIR), kept between runs so that a second build
# compiles only what changed; the package is left there. The build root is
# made once by debootstrap (a few minutes, about 150 MB from the Debian
# mirror for Debian 11, 250 MB for Debian 14) and kept in the cache of
# scripts/debian-root.sh; each build works on a throw-away overlay of it in a
# private mount namespace and sees the source tree read-only. Needs root.
# Exits with 69 when the root is not made yet and the mirror cannot be
# reached.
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
target=bullseye
if [[ ${1:-} == --target ]]; then
  target=${2:-}
  shift 2 || true
fi
# Each target: its suite, whether it has security updates, its system's name,
# what the build needs there, the toolkit and the default build folder.
case $target in
  bullseye)
    suite=bullseye security=(--security) system="Debian 11" toolkit=gtk2
    build_packages=(build-essential cmake pkg-config libgtk2.0-dev libdbus-1-dev file)
    default_build=$source_dir/build-deb
    ;;
  forky)
    # A suite in development: no security suite of its own yet.
    suite=forky security=() system="Debian 14" toolkit=gtk3
    build_packages=(build-essential cmake pkg-config libgtk-3-dev libdbus-1-dev file)
    default_build=$source_dir/build-deb-forky
    ;;
  *)
    say "unknown target '$target': bullseye (GTK+ 2, the default) or forky (GTK 3)"
    exit 2
    ;;
esac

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
root=$(debian_root build-deb "$suite-build" "$suite" "${security[@]}" "${build_packages[@]}") ||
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
