#!/usr/bin/env bash
# Builds a release package with packaging/build-deb.sh and checks it: its
# control fields, dependencies computed from the binary on its toolkit, the
# glibc symbol versions the program needs (the GTK+ 2 package: Debian 11 has
# glibc 2.31), its hardening, and its files (the same tree as an install).
# Leaves it as OUT_DIR/chronetta.deb for the tests that lint and install it.
#
# Usage: build_deb.sh TARGET BUILD_DIR OUT_DIR
#   TARGET     bullseye (the GTK+ 2 package, built in Debian 11) or forky
#              (the GTK 3 package, built in Debian 14)
#   BUILD_DIR  where build-deb.sh builds (kept for the next run)
# Exit status 77 (skipped) when the build root cannot be made here: no root,
# no private mount namespace, or no Debian mirror within reach.
set -euo pipefail

usage="usage: build_deb.sh bullseye|forky BUILD_DIR OUT_DIR"
target=${1:?$usage}
build=${2:?$usage}
out=${3:?$usage}
here=$(dirname "${BASH_SOURCE[0]}")
readonly skip=77
# What each package must depend on and must not, and the newest glibc its
# oldest system has (none: the package is for that one system only).
case $target in
  bullseye) toolkit='libgtk2\.0-0' foreign='libgtk-3' glibc_limit=2.31 system="Debian 11" ;;
  forky) toolkit='libgtk-3-0(t64)?' foreign='libgtk2' glibc_limit='' system="Debian 14" ;;
  *) echo "$usage" >&2 && exit 2 ;;
esac
work=$(mktemp -d "${TMPDIR:-/tmp}/chronetta-deb.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

rm -rf -- "$out" && mkdir -p "$out"
# shellcheck source=scripts/debian-root.sh
source "$here/../../scripts/debian-root.sh"
if ! why=$(debian_root_usable); then
  echo "build_deb: skipped: $why" >&2
  exit "$skip"
fi
status=0
CHRONETTA_DEB_BUILD_DIR=$build "$here/../../packaging/build-deb.sh" --target "$target" \
  >"$work/build.log" || status=$?
if [[ $status -eq $DEBIAN_ROOT_UNREACHABLE ]]; then
  echo "build_deb: skipped: the Debian mirror cannot be reached to make the $system root" >&2
  exit "$skip"
elif [[ $status -ne 0 ]]; then
  cat "$work/build.log"
  echo "build_deb: FAIL: packaging/build-deb.sh failed" >&2
  exit 1
fi
deb=$(tail -n 1 "$work/build.log")
[[ -f $deb && $deb == "$build"/chronetta_*.deb ]] || {
  cat "$work/build.log"
  echo "build_deb: FAIL: build-deb.sh's last line is not the package: $deb" >&2
  exit 1
}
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
expect_field Depends "(^|, )$toolkit \\(>= [0-9.]+\\)"
if field Depends | grep -q "$foreign"; then
  echo "FAIL: the package depends on the other toolkit: $(field Depends)" >&2
  failures=$((failures + 1))
fi
expect_field Depends '(^|, )libc6 \(>= [0-9.]+\)'
expect_field Recommends '(^|, )fonts-dejavu-extra($|,)'
expect_field Description $'\n'

dpkg-deb --extract "$deb" "$work/root"
bash "$here/check_tree.sh" "$work/root" || failures=$((failures + 1))
file_type=$(file -b "$work/root/usr/bin/chronetta" 2>/dev/null || true)
if [[ -n $file_type && $file_type != *stripped* ]] || [[ $file_type == *"not stripped"* ]]; then
  echo "FAIL: the packaged program is not stripped: $file_type" >&2
  failures=$((failures + 1))
fi

# The GTK+ 2 package runs on Debian 11, which has glibc 2.31: no symbol
# version above it, and Depends says so. The C++ library is linked in (no
# GLIBCXX versions, no libstdc++.so).
program=$work/root/usr/bin/chronetta
glibc=$(readelf -W -V "$program" | grep -o 'Name: GLIBC_[0-9.]*' | cut -d_ -f2 | sort -V | tail -n 1)
echo "build_deb: highest glibc symbol version the program needs: GLIBC_$glibc" \
  "(limit ${glibc_limit:-none: the package is for $system only})"
libc_depends=$(field Depends | grep -oP '(^|, )libc6 \(>= \K[0-9.]+')
for version in "$glibc" "$libc_depends"; do
  if [[ -z $version ]]; then
    echo "FAIL: no glibc version found (symbols: '$glibc', Depends: '$libc_depends')" >&2
    failures=$((failures + 1))
  elif [[ -n $glibc_limit && $(printf '%s\n' "$version" "$glibc_limit" | sort -V | tail -n 1) != "$glibc_limit" ]]; then
    echo "FAIL: the program needs glibc $version, newer than $system's $glibc_limit" >&2
    failures=$((failures + 1))
  fi
done
dynamic=$(readelf -W -d "$program")
if grep -q 'NEEDED.*libstdc++' <<<"$dynamic" || readelf -W -V "$program" | grep -q GLIBCXX_; then
  echo "FAIL: the program needs the shared C++ library" >&2
  failures=$((failures + 1))
fi

# Hardening: bound at start with read-only relocations, position-independent,
# a stack protector and fortified calls.
symbols=$(readelf -W --dyn-syms "$program")
hardening=(
  "bind now:$(grep -c 'FLAGS.*BIND_NOW' <<<"$dynamic")"
  "PIE:$(grep -c 'FLAGS_1.*PIE' <<<"$dynamic")"
  "RELRO:$(readelf -W -l "$program" | grep -c GNU_RELRO)"
  "stack protector:$(grep -c ' __stack_chk_fail' <<<"$symbols")"
  "fortified calls:$(grep -c ' __[a-z]*_chk@' <<<"$symbols")"
)
for check in "${hardening[@]}"; do
  if [[ ${check##*:} -eq 0 ]]; then
    echo "FAIL: the program is not hardened: no ${check%:*}" >&2
    failures=$((failures + 1))
  fi
done

[[ $failures -eq 0 ]] || exit 1
cp -- "$deb" "$out/chronetta.deb"
