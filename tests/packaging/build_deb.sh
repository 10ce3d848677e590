#!/usr/bin/env bash
# Builds the Debian package from the build directory with CPack and checks it:
# its control fields, dependencies computed from the binary, and its files
# (the same tree as an install). Leaves it as OUT_DIR/chronetta.deb for the
# tests that lint and install it.
#
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=${1:?usage: build_deb.sh BUILD_DIR OUT_DIR}
out=${2:?usage: build_deb.sh BUILD_DIR OUT_DIR}
here=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d "${TMPDIR:-/tmp}/chronetta-deb.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

rm -rf -- "$out" && mkdir -p "$out"
(cd "$build" && umask 077 && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  echo "build_deb: cpack failed" >&2
  exit 1
}
debs=("$work"/cpack/chronetta_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || {
  echo "build_deb: expected one chronetta_*.deb, got: ${debs[*]}" >&2
  exit 1
}
deb=${debs[0]}
echo "build_deb: ${deb##*/}"
dpkg-deb --field "$deb"

failures=0
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
  local name=$1 pattern=$2 value
  value=$(field "$name")
  [[ $value =~ $pattern ]] || {
    echo "FAIL: $name is '$value', expected to match '$pattern'" >&2
    failures=$((failures + 1))
  }
}
expect_field Package '^chronetta$'
expect_field Architecture "^$(dpkg --print-architecture)\$"
expect_field Version '^[0-9]+\.[0-9]+\.[0-9]+$'
expect_field Section '^education$'
expect_field Priority '^optional$'
expect_field Maintainer '^[^<>]+ <[^@<>]+@[^@<>]+>$'
expect_field Homepage '^https?://'
# Computed from the binary's needs, with minimal versions.
expect_field Depends '(^|, )libgtk2\.0-0 \(>= [0-9.]+\)'
expect_field Depends '(^|, )libc6 \(>= [0-9.]+\)'
expect_field Description $'\n'

dpkg-deb --extract "$deb" "$work/root"
bash "$here/check_tree.sh" "$work/root" || failures=$((failures + 1))
file_type=$(file -b "$work/root/usr/bin/chronetta" 2>/dev/null || true)
if [[ -n $file_type && $file_type != *stripped* ]] || [[ $file_type == *"not stripped"* ]]; then
  echo "FAIL: the packaged program is not stripped: $file_type" >&2
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] || exit 1
cp -- "$deb" "$out/chronetta.deb"
