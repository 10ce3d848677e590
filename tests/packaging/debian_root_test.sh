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

suite=${1:?usage: debian_root_test.sh SUITE [orca]}
kind=${2:-clean}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/debian-root.sh
source "$here/../../scripts/debian-root.sh"

debian_test_usable debian_root
if [[ $kind == orca ]]; then
  debian_test_root root debian_root "$suite with Orca" "$suite" debian_orca_root debian_root "$suite"
else
  debian_test_root root debian_root "clean $suite" "$suite" \
    debian_root debian_root "$suite-minbase" "$suite"
fi
echo "debian_root: $kind $suite root ready: $root"
