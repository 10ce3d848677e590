#!/usr/bin/env bash
# Renders both windows on a private virtual display and saves them as PNGs in
# docs/screenshots/: each window at its start (the second one as the hand-over
# shows it), during a stage and in its ended state.
#
# Usage: scripts/screenshots.sh [OUTPUT_DIR]    (default docs/screenshots)
#
# Builds build/bin/chronetta and the layout export first (CHRONETTA_BUILD_DIR
# overrides build/). Runs the program with the platform marker present
# (scripts/with-marker.sh) and clicks through an interview at the controls'
# places (scripts/screenshots.py); takes about half a minute.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=${1:-docs/screenshots}
build_dir=${CHRONETTA_BUILD_DIR:-build}

scripts/deps.sh
cmake -S . -B "$build_dir" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target chronetta chronetta_layout
mkdir -p "$out"

PYTHONPATH=tests/support PYTHONDONTWRITEBYTECODE=1 \
  CHRONETTA_LAYOUT="$build_dir/layout/layout.json" \
  /usr/bin/python3 scripts/screenshots.py "$build_dir/bin/chronetta" "$out"
