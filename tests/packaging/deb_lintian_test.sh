#!/usr/bin/env bash
# Runs lintian on the Debian package: no error may be reported. Every tag is
# shown, infos included.
#
# Usage: deb_lintian_test.sh DEB
set -euo pipefail

deb=${1:?usage: deb_lintian_test.sh DEB}
# lintian warns when it runs as root; it only reads the package.
lintian --fail-on error --tag-display-limit 0 --display-info --pedantic "$deb" 2> >(
  grep -v 'running with root privileges is not recommended' >&2
)
echo "deb_lintian: no errors"
