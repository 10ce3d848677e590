#!/usr/bin/env bash
# Renders both windows on a private virtual display and saves them as PNGs in
# docs/screenshots/: each window at its start (the second one as the hand-over
# shows it), during a stage and in its ended state, built on GTK+ 2; the same
# built on GTK 3 in docs/screenshots/gtk3/, with the first window at a HiDPI
# desktop's window scale of 2 besides.
#
# Usage: scripts/screenshots.sh [OUTPUT_DIR]    (default docs/screenshots)
#
# Builds chronetta and the layout export first, in build/ on GTK+ 2 and in
# build-gtk3/ on GTK 3 (CHRONETTA_BUILD_DIR and CHRONETTA_GTK3_BUILD_DIR
# override them). Runs the program with the platform marker present
# (scripts/with-marker.sh) and clicks through an interview at the controls'
# places (scripts/screenshots.py); takes about a minute.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=${1:-docs/screenshots}
build_dir=${CHRONETTA_BUILD_DIR:-build}
gtk3_dir=${CHRONETTA_GTK3_BUILD_DIR:-build-gtk3}

scripts/deps.sh

# shoot BUILD_DIR TOOLKIT OUTPUT_DIR [--scale2]
shoot() {
  local dir=$1 toolkit=$2 to=$3
  shift 3
  cmake -S . -B "$dir" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DCHRONETTA_TOOLKIT="$toolkit"
  cmake --build "$dir" -j2 --target chronetta chronetta_layout
  mkdir -p "$to"
  PYTHONPATH=tests/support PYTHONDONTWRITEBYTECODE=1 \
    CHRONETTA_LAYOUT="$dir/layout/layout.json" \
    /usr/bin/python3 scripts/screenshots.py "$dir/bin/chronetta" "$to" "$@"
}

shoot "$build_dir" gtk2 "$out"
shoot "$gtk3_dir" gtk3 "$out/gtk3"
shoot "$gtk3_dir" gtk3 "$out/gtk3" --scale2
