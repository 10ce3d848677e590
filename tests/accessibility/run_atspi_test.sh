#!/usr/bin/env bash
# Runs one test of the real program as assistive technology sees it: the
# program on a private Xvfb display, with a private D-Bus session, GTK+ 2's
# accessibility modules (gail, atk-bridge) and the platform marker present;
# the Python test reads and drives it through AT-SPI and the keyboard.
#
# Usage: run_atspi_test.sh PROGRAM TEST.py
# Exit status: the test's, or 77 (skipped) where the platform marker cannot
# be set on this machine.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scripts=$here/../../scripts

if [[ ${1:-} != --session ]]; then
  [[ $# -eq 2 ]] || {
    sed -n '2,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
    exit 2
  }
  status=0
  "$scripts/with-marker.sh" present -- true || status=$?
  if [[ $status -eq 77 ]]; then
    echo "run_atspi_test: skipped, the platform marker cannot be set here" >&2
    exit 77
  fi
  exec "$scripts/with-xvfb.sh" dbus-run-session -- bash "${BASH_SOURCE[0]}" --session "$@"
fi

# On the private display, inside the private D-Bus session.
program=$2
test=$3
log=$(mktemp "${TMPDIR:-/tmp}/chronetta-atspi.XXXXXX")
export GTK_MODULES=gail:atk-bridge
unset NO_AT_BRIDGE
"$scripts/with-marker.sh" present -- "$program" >"$log" 2>&1 &
pid=$!
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -f -- "$log"
}
trap cleanup EXIT

status=0
PYTHONPATH=$here PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$test" || status=$?
if [[ $status -ne 0 ]]; then
  echo "--- the program's output:" >&2
  cat "$log" >&2
fi
exit "$status"
