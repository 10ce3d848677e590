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

step() { printf '\n==> %s\n' "$*"; }

step "Packages"
scripts/deps.sh

if [[ $own_display -eq 1 || -z ${DISPLAY:-} ]] || ! xdpyinfo >/dev/null 2>&1; then
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  trap xvfb_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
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

# Configures DIR with the given cache settings, builds everything, runs CTest:
# all the tests, or those with the label SELECTION.
build_and_test() {
  local dir=$1 selection=$2
  shift 2
  local -a selected=()
  [[ -n $selection ]] && selected=(-L "$selection")
  cmake -S . -B "$dir" --log-level=WARNING -DCHRONETTA_TESTS=ON "$@"
  cmake --build "$dir" -j2
  ctest --test-dir "$dir" --output-on-failure --no-tests=error "${selected[@]}" "${ctest_args[@]}"
}

step "Release build in $build_dir on $toolkit and its tests"
build_and_test "$build_dir" "" -DCHRONETTA_TOOLKIT=$toolkit -DCMAKE_BUILD_TYPE=Release \
  -DCHRONETTA_WERROR=ON
if [[ $toolkit == gtk2 ]]; then
  step "Release build in $gtk3_dir on GTK 3 and the tests of the real toolkit"
  build_and_test "$gtk3_dir" gtk3 -DCHRONETTA_TOOLKIT=gtk3 -DCMAKE_BUILD_TYPE=Release \
    -DCHRONETTA_WERROR=ON
fi

if [[ $quick -eq 1 ]]; then
  step "Sanitizer builds skipped (--quick)"
else
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
  step "Sanitizer build in $asan_dir (address, undefined behaviour) on $toolkit and its tests"
  build_and_test "$asan_dir" "" -DCHRONETTA_TOOLKIT=$toolkit -DCMAKE_BUILD_TYPE=Debug \
    -DCHRONETTA_SANITIZE=ON -DCHRONETTA_WERROR=ON
  if [[ $toolkit == gtk2 ]]; then
    step "Sanitizer build in $asan_gtk3_dir on GTK 3 and the tests of the real toolkit"
    build_and_test "$asan_gtk3_dir" gtk3 -DCHRONETTA_TOOLKIT=gtk3 -DCMAKE_BUILD_TYPE=Debug \
      -DCHRONETTA_SANITIZE=ON -DCHRONETTA_WERROR=ON
  fi
fi

step "All builds and tests passed"
