#!/usr/bin/env bash
# Builds a release package with packaging/build-deb.sh and checks it: its
# control fields, dependencies computed from the binary on its toolkit, its
# needs against the oldest system it must install on (Debian 10's figures in
# packaging/oldest-system.txt: the Depends field and the ELF symbol
# versions), its hardening, and its files (the same tree as an install).
# Leaves it as OUT_DIR/chronetta.deb for the tests that lint and install it.
#
# Usage: build_deb.sh TOOLKIT BUILD_DIR OUT_DIR
#   TOOLKIT    gtk2 or gtk3 (both packages are built in Debian 11)
#   BUILD_DIR  where build-deb.sh builds (kept for the next run)
# Exit status 77 (skipped) when the build root cannot be made here: no root,
# no private mount namespace, or no Debian mirror within reach.
set -euo pipefail

usage="usage: build_deb.sh gtk2|gtk3 BUILD_DIR OUT_DIR"
target=${1:?$usage}
build=${2:?$usage}
out=${3:?$usage}
here=$(dirname "${BASH_SOURCE[0]}")
readonly skip=77
# What each package must depend on and must not.
case $target in
  gtk2) toolkit='libgtk2\.0-0' foreign='libgtk-3' ;;
  gtk3) toolkit='libgtk-3-0' foreign='libgtk2' ;;
  *) echo "$usage" >&2 && exit 2 ;;
esac
system="Debian 11"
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
CHRONETTA_DEB_BUILD_DIR=$build "$here/../../packaging/build-deb.sh" --toolkit "$target" \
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

# Debian 10's libraries meet every need of the package and of its program.
program=$work/root/usr/bin/chronetta
mapfile -t symbol_versions < <(readelf -W -V "$program" |
  sed -n '/Version needs section/,$s/.*Name: \([^ ]*\).*/\1/p' | sort -uV)
echo "build_deb: Depends: $(field Depends)"
echo "build_deb: symbol versions the program needs, newest of each family:" \
  "$(printf '%s\n' "${symbol_versions[@]}" | sort -t_ -k1,1 -k2V | awk -F_ '{n[$1]=$0} END {for (f in n) printf "%s ", n[f]}')"
bash "$here/check_oldest_system.sh" "$here/../../packaging/oldest-system.txt" "$(field Depends)" \
  "${symbol_versions[@]}" || {
  echo "FAIL: the package needs more than Debian 10 has (packaging/oldest-system.txt)" >&2
  failures=$((failures + 1))
}
# The C++ library and its unwinder are linked in.
dynamic=$(readelf -W -d "$program")
if grep -qE 'NEEDED.*(libstdc\+\+|libgcc_s)' <<<"$dynamic"; then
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
