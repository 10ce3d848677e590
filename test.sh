#!/usr/bin/env bash
# Installs what is missing, builds Chronetta and runs its tests, on both
# toolkits (warnings are errors everywhere):
#   build/            Release on GTK+ 2: all the tests
#   build-gtk3/       Release on GTK 3: the tests of the real toolkit (label gtk3)
#   build-asan/       Debug with the address and undefined-behaviour sanitizers
#                     on GTK+ 2: all the tests
#   build-asan-gtk3/  the same on GTK 3: the tests of the real toolkit
# Where the system has no GTK+ 2 (Debian 14), build/ and build-asan/ are made
# on GTK 3 with all the tests, and the GTK 3 builds of their own are left out.
#
# Usage: ./test.sh [--quick] [--xvfb] [-- CTEST_ARG...]
#   --quick  skip the sanitizer builds
#   --xvfb   use a private virtual display even when DISPLAY is set
#   CTEST_ARG are passed on to ctest, e.g. ./test.sh --quick -- -R clock
#
# Most tests only wait (on X servers, a screen reader's speech, timers, the
# Debian mirror), so each build's tests run side by side: twice as many at
# once as the machine has cores, or what `-- -jN` or CTEST_PARALLEL_LEVEL
# says. While one build's tests run, the next build compiles at the lowest
# priority. The tests in Debian roots (label debian: the roots, the packages
# built, linted and installed in them) start as soon as build/ is configured
# and run beside everything else at a low priority; their output comes at the
# end. The run ends with a table of its phases and their wall times.
#
# Without a usable DISPLAY the tests run on a private Xvfb display that is
# stopped at the end. Exits non-zero as soon as a build or a test fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

quick=0
own_display=0
ctest_args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --quick) quick=1 ;;
    --xvfb) own_display=1 ;;
    --) shift && ctest_args=("$@") && break ;;
    -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" && exit 0 ;;
    *) echo "test: unknown option $1 (see ./test.sh --help)" >&2 && exit 2 ;;
  esac
  shift
done

build_dir=${CHRONETTA_BUILD_DIR:-build}
gtk3_dir=${CHRONETTA_GTK3_BUILD_DIR:-build-gtk3}
asan_dir=${CHRONETTA_ASAN_BUILD_DIR:-build-asan}
asan_gtk3_dir=${CHRONETTA_ASAN_GTK3_BUILD_DIR:-build-asan-gtk3}

# shellcheck source=scripts/test-phases.sh
source scripts/test-phases.sh
logs=$(mktemp -d "${TMPDIR:-/tmp}/chronetta-test.XXXXXX")
phases_dir=$logs/phases
mkdir "$phases_dir"
background=()
finish() {
  local status=$?
  phases_stop_background "${background[@]}"
  [[ $(type -t xvfb_stop) == function ]] && xvfb_stop
  rm -rf -- "$logs"
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

step() { printf '\n==> %s\n' "$*"; }

# The parallel level: the user's (-jN, --parallel, CTEST_PARALLEL_LEVEL), or
# twice the cores.
level=()
debian_level=()
own_level=0
[[ -n ${CTEST_PARALLEL_LEVEL:-} ]] && own_level=1
for arg in "${ctest_args[@]}"; do
  [[ $arg == -j* || $arg == --parallel* ]] && own_level=1
done
if [[ $own_level -eq 0 ]]; then
  cores=$(nproc)
  level=(-j "$((2 * cores))")
  # The tests in Debian roots wait on the mirror and on each other's roots.
  debian_level=(-j "$((2 * cores + 2))")
fi

step "Packages"
phase_begin packages "packages (scripts/deps.sh)"
scripts/deps.sh
phase_end packages

if [[ $own_display -eq 1 || -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  xvfb_start
  echo "test: tests use a private Xvfb display $DISPLAY"
else
  echo "test: tests use the display $DISPLAY"
fi

# The first builds' toolkit: GTK+ 2 where its development files are.
if pkg-config --exists gtk+-2.0; then
  toolkit=gtk2
else
  toolkit=gtk3
  echo "test: no GTK+ 2 here; everything is built and tested on GTK 3"
fi

# The builds after the first, in order: DIR, the label of its tests ("" for
# all), its cache settings.
trees=()
release=(-DCMAKE_BUILD_TYPE=Release -DCHRONETTA_WERROR=ON)
sanitized=(-DCMAKE_BUILD_TYPE=Debug -DCHRONETTA_SANITIZE=ON -DCHRONETTA_WERROR=ON)
[[ $toolkit == gtk2 ]] && trees+=("$gtk3_dir|gtk3|-DCHRONETTA_TOOLKIT=gtk3 ${release[*]}")
if [[ $quick -eq 0 ]]; then
  trees+=("$asan_dir||-DCHRONETTA_TOOLKIT=$toolkit ${sanitized[*]}")
  [[ $toolkit == gtk2 ]] && trees+=("$asan_gtk3_dir|gtk3|-DCHRONETTA_TOOLKIT=gtk3 ${sanitized[*]}")
fi

# Runs the tests of DIR: all, or those with the label SELECTION, but for the
# tests in Debian roots; its output is kept in LOG too, for the summary.
run_tests() {
  local dir=$1 selection=$2 log=$3
  shift 3
  local -a selected=()
  [[ -n $selection ]] && selected=(-L "$selection")
  "$@" ctest --test-dir "$dir" --output-on-failure --no-tests=ignore "${level[@]}" "${selected[@]}" \
    -LE '^debian$' "${ctest_args[@]}" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

step "Release build in $build_dir on $toolkit"
phase_begin build0 "build $build_dir ($toolkit, Release)"
cmake -S . -B "$build_dir" --log-level=WARNING -DCHRONETTA_TESTS=ON -DCHRONETTA_TOOLKIT=$toolkit \
  "${release[@]}"
# Beside everything else from now on: the tests in Debian roots, registered
# in the first build but built from the sources in roots of their own.
debian_log=$logs/debian.log
phase_background debian "tests in Debian roots (beside the rest)" "$debian_log" 10 \
  ctest --test-dir "$build_dir/tests/packaging" --output-on-failure --no-tests=ignore \
  "${debian_level[@]}" -L '^debian$' "${ctest_args[@]}"
background+=(debian)
cmake --build "$build_dir" -j2
phase_end build0

# The other builds, one after the other at the lowest priority, while the
# tests before them run.
if [[ ${#trees[@]} -gt 0 ]]; then
  phase_background_chain builds "$logs" "${trees[@]}"
  background+=(builds)
fi

step "Tests of $build_dir ($toolkit, Release); the tests in Debian roots and the next builds beside them"
phase_begin tests0 "tests of $build_dir ($toolkit, Release)"
run_tests "$build_dir" "" "$logs/tests0.log"
phase_end tests0

index=1
for tree in "${trees[@]}"; do
  IFS='|' read -r dir selection _ <<<"$tree"
  step "Tests of $dir${selection:+ (label $selection)}"
  phase_wait_built "$logs" "$dir"
  phase_begin "tests$index" "tests of $dir${selection:+ (label $selection)}"
  environment=()
  if [[ $dir == "$asan_dir" || $dir == "$asan_gtk3_dir" ]]; then
    environment=(env "UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
      "LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}")
  fi
  run_tests "$dir" "$selection" "$logs/tests$index.log" "${environment[@]}"
  phase_end "tests$index"
  index=$((index + 1))
done
[[ $quick -eq 1 ]] && step "Sanitizer builds skipped (--quick)"

step "Tests in Debian roots (they ran beside the others)"
debian_status=0
phase_wait debian || debian_status=$?
cat "$debian_log"
[[ $debian_status -eq 0 ]] || exit "$debian_status"

step "Where the time went"
phases_table "$logs"/tests*.log "$debian_log"
step "All builds and tests passed"
