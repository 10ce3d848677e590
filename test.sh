#!/usr/bin/env bash
# Installs what is missing, builds Chronetta and runs all its tests, twice:
#   build/       Release, warnings are errors
#   build-asan/  Debug with the address and undefined-behaviour sanitizers,
#                warnings are errors
#
# Usage: ./test.sh [--quick] [--xvfb] [-- CTEST_ARG...]
#   --quick  skip the sanitizer build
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
asan_dir=${CHRONETTA_ASAN_BUILD_DIR:-build-asan}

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

# Configures DIR with the given cache settings, builds everything, runs CTest.
build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" --log-level=WARNING -DCHRONETTA_TESTS=ON "$@"
  cmake --build "$dir" -j2
  ctest --test-dir "$dir" --output-on-failure --no-tests=error "${ctest_args[@]}"
}

step "Release build in $build_dir (warnings are errors) and its tests"
build_and_test "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCHRONETTA_WERROR=ON

if [[ $quick -eq 1 ]]; then
  step "Sanitizer build skipped (--quick)"
else
  step "Sanitizer build in $asan_dir (address, undefined behaviour) and its tests"
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}
  build_and_test "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DCHRONETTA_SANITIZE=ON \
    -DCHRONETTA_WERROR=ON
fi

step "All builds and tests passed"
