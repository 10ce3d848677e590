#!/usr/bin/env bash
# Makes the clean Debian root of SUITE that the package is installed into,
# unless the cache has it already (scripts/debian-root.sh), so that it is
# ready when the package is: roots of different suites are made side by side
# while the packages are built. With "orca", the root with the suite's screen
# reader that tests/packaging/orca_root_test.sh installs the package into.
#
# Usage: debian_root_test.sh SUITE [orca]
# Exit status 77 (skipped) without root or a private mount namespace, or
# when the mirror cannot be reached.
set -euo pipefail

readonly skip=77
suite=${1:?usage: debian_root_test.sh SUITE [orca]}
kind=${2:-clean}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/debian-root.sh
source "$here/../../scripts/debian-root.sh"

if ! why=$(debian_root_usable); then
  echo "debian_root: skipped: $why" >&2
  exit "$skip"
fi
status=0
if [[ $kind == orca ]]; then
  root=$(debian_orca_root debian_root "$suite") || status=$?
else
  root=$(debian_root debian_root "$suite-minbase" "$suite") || status=$?
fi
if [[ $status -eq $DEBIAN_ROOT_UNREACHABLE ]]; then
  echo "debian_root: skipped: the Debian mirror $debian_mirror cannot be reached for $suite" >&2
  exit "$skip"
elif [[ $status -ne 0 ]]; then
  echo "debian_root: FAIL: no $kind $suite root" >&2
  exit 1
fi
echo "debian_root: $kind $suite root ready: $root"
