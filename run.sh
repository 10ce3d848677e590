#!/usr/bin/env bash
# Installs what is missing, builds Chronetta (Release, in build/) and starts it.
#
# Usage: ./run.sh [GTK-OPTION...]   (options are passed on to the program)
#
# Needs an X display (or, built on GTK 3, a Wayland one). Where the platform
# marker /etc/astra_version is missing, the program runs in a private view of
# /etc that has it; the system's /etc is not changed (see
# scripts/with-marker.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

build_dir=${CHRONETTA_BUILD_DIR:-build}
program=$build_dir/bin/chronetta

scripts/deps.sh --run
configure=(-DCMAKE_BUILD_TYPE=Release)
# A first configuration leaves the tests out: their packages come with test.sh,
# which turns them on again.
[[ -f $build_dir/CMakeCache.txt ]] || configure+=(-DCHRONETTA_TESTS=OFF)
cmake -S . -B "$build_dir" --log-level=WARNING "${configure[@]}"
cmake --build "$build_dir" -j2 --target chronetta

# A GTK 3 build also shows its windows on a Wayland desktop of its own.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  cat >&2 <<EOF
run: Chronetta is built ($program), but there is no display to show it on
run: (neither DISPLAY nor WAYLAND_DISPLAY is set). Start ./run.sh from a
run: terminal of a desktop session, over ssh -X, or on a virtual display you
run: cannot see:
run:   xvfb-run -a -s '-screen 0 1920x1080x24' ./run.sh
EOF
  exit 1
fi

if [[ ! -e /etc/astra_version ]]; then
  echo "run: /etc/astra_version is missing; starting Chronetta in a private mount namespace where it exists (the system's /etc stays as it is)" >&2
  exec scripts/with-marker.sh present -- "$program" "$@"
fi
exec "$program" "$@"
