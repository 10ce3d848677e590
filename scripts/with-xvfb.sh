#!/usr/bin/env bash
# Runs a command on a private virtual X display (1920x1080x24) and stops the
# display afterwards, whatever DISPLAY was before.
#
# Usage: scripts/with-xvfb.sh COMMAND [ARG...]
# Exit status: COMMAND's own, or 1 when Xvfb could not be started.
set -euo pipefail

if [[ $# -eq 0 ]]; then
  sed -n '2,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
fi

# shellcheck source=scripts/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
trap xvfb_stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
xvfb_start
status=0
"$@" || status=$?
exit "$status"
