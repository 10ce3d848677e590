#!/usr/bin/env bash
# Renders both windows on a private virtual display and saves them as PNGs in
# docs/screenshots/: each window at its start (the second one as the hand-over
# shows it), during a stage and in its ended state.
#
# Usage: scripts/screenshots.sh [OUTPUT_DIR]    (default docs/screenshots)
#
# Builds build/bin/chronetta first (CHRONETTA_BUILD_DIR overrides build/).
# Runs the program with the platform marker present (scripts/with-marker.sh)
# and clicks through an interview with xdotool; takes about half a minute.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

out=${1:-docs/screenshots}
build_dir=${CHRONETTA_BUILD_DIR:-build}
program=$build_dir/bin/chronetta

scripts/deps.sh
cmake -S . -B "$build_dir" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" -j2 --target chronetta
mkdir -p "$out"

# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
pid=""
finish() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  xvfb_stop
}
trap finish EXIT
xvfb_start

# A fixed zone, so that the result lines read the same wherever this runs.
TZ=Europe/Moscow scripts/with-marker.sh present -- "$program" </dev/null >/dev/null &
pid=$!

fail() {
  echo "screenshots: $*" >&2
  exit 1
}

# Waits (at most 15 s) for a mapped window of the program with this title
# ("" for any) and prints its id.
window() {
  local name=$1 tries found
  for ((tries = 0; tries < 300; tries++)); do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name "^${name}\$" 2>/dev/null |
      head -n 1 || true)
    [[ -n $found ]] && echo "$found" && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
  fail "no window '$name' after 15 s"
}

# Clicks the middle of a control: WINDOW LEFT TOP WIDTH HEIGHT.
click() {
  xdotool mousemove --sync --window "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1
}

# Presses Stop (WINDOW LEFT TOP WIDTH HEIGHT), then OK in the end box.
stop_and_close_box() {
  local form=$1 box="" tries
  click "$@"
  for ((tries = 0; tries < 300; tries++)); do
    box=$(xdotool search --all --onlyvisible --pid "$pid" --name '' | grep -vx "$form" | head -n 1 ||
      true)
    [[ -n $box ]] && break
    sleep 0.05
  done
  [[ -n $box ]] || fail "no end box after Стоп"
  xdotool windowfocus --sync "$box" key Return
  for ((tries = 0; tries < 300; tries++)); do
    xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
    sleep 0.05
  done
  xdotool mousemove 0 0  # no hover highlight in the pictures
  sleep 0.3
}

shoot() {
  xdotool mousemove 0 0
  sleep 0.3  # let the last repaint land
  import -window "$1" "$out/$2"
  echo "screenshots: $out/$2"
}

first=$(window 'Хронетта - версия 1\.22\.12\.29')
shoot "$first" form1-start.png

click "$first" 616 16 75 33 # Старт
sleep 6                     # five ticks of stage 1 preparation
click "$first" 704 128 64 20 # Далее: stage 1 reading aloud
sleep 3
shoot "$first" form1-stage.png

stop_and_close_box "$first" 693 16 75 33
shoot "$first" form1-ended.png

click "$first" 616 16 75 33 # Старт again, then the four Далее
for top in 128 208 288 416; do click "$first" 704 "$top" 64 20; done
second=$(window 'Хронетта - версия 1\.22\.2\.9')
shoot "$second" form2-start.png

click "$second" 616 16 75 33 # Старт
sleep 6                      # ten ticks of stage 3.1 preparation
click "$second" 704 200 64 20 # Далее: stage 3.1 answer
sleep 4
shoot "$second" form2-stage.png

stop_and_close_box "$second" 693 16 75 33
shoot "$second" form2-ended.png
