#!/usr/bin/env bash
# Installs the build into a staging directory with the prefix /usr, as a
# package would, and checks the installed tree.
#
# Usage: installed_tree_test.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: installed_tree_test.sh BUILD_DIR}
stage=$(mktemp -d "${TMPDIR:-/tmp}/chronetta-stage.XXXXXX")
trap 'rm -rf -- "$stage"' EXIT

# The usual umask of an administrator (CMake's folders follow the umask).
(umask 022 && DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null)
bash "$(dirname "${BASH_SOURCE[0]}")/check_tree.sh" "$stage"
