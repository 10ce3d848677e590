#!/usr/bin/env bash
# Runs lintian on the Debian package: no error, no warning, and none of the
# infos that tell of a program built without Debian's hardening or with the
# compilers' notes left in. Every tag is shown, infos included.
#
# Usage: deb_lintian_test.sh DEB
set -euo pipefail

deb=${1:?usage: deb_lintian_test.sh DEB}
readonly skip=77
readonly forbidden_infos=(hardening-no-bindnow hardening-no-fortify-functions
  binary-has-unneeded-section)
[[ -f $deb ]] || {
  echo "deb_lintian: skipped: no package (its build was skipped)" >&2
  exit "$skip"
}
report=$(mktemp "${TMPDIR:-/tmp}/chronetta-lintian.XXXXXX")
trap 'rm -f -- "$report"' EXIT

# lintian warns when it runs as root; it only reads the package.
status=0
lintian --fail-on error,warning --tag-display-limit 0 --display-info --pedantic "$deb" \
  >"$report" 2> >(grep -v 'running with root privileges is not recommended' >&2) || status=$?
cat "$report"
if [[ $status -ne 0 ]]; then
  echo "deb_lintian: FAIL: lintian reports errors or warnings (status $status)" >&2
  exit 1
fi
for tag in "${forbidden_infos[@]}"; do
  if grep -q ": $tag\\b" "$report"; then
    echo "deb_lintian: FAIL: lintian reports $tag" >&2
    exit 1
  fi
done
echo "deb_lintian: no errors, no warnings, none of: ${forbidden_infos[*]}"
