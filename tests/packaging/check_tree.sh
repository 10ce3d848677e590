#!/usr/bin/env bash
# Checks an installed tree of Chronetta (a staging directory or an unpacked
# package): exactly the expected files with their modes and world-readable
# directories, a desktop entry, AppStream metadata and a manual page that their
# validators accept, and theme icons of the sizes their folders name.
#
# Usage: check_tree.sh ROOT
set -euo pipefail

root=${1:?usage: check_tree.sh ROOT}
export LC_ALL=C.UTF-8
here=$(dirname "${BASH_SOURCE[0]}")
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Files and modes.
expected=$(grep -v '^#' "$here/expected_tree.txt" | sort -k2)
actual=$(cd "$root" && find . -type f -printf '%m %P\n' | sort -k2)
if [[ $actual != "$expected" ]]; then
  fail "installed files differ from expected_tree.txt:"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi
bad_dirs=$(cd "$root" && find . -mindepth 1 -type d ! -perm 755 -printf '%m %P\n')
[[ -z $bad_dirs ]] || fail "directories without mode 755: $bad_dirs"
[[ -z $(find "$root" ! -type f ! -type d) ]] || fail "entries that are neither files nor folders"

# Desktop entry: the validator's hints are fine, its warnings and errors not.
desktop=$root/usr/share/applications/chronetta.desktop
if out=$(desktop-file-validate "$desktop" 2>&1); then
  if grep -E ': (error|warning):' <<<"$out" >&2; then fail "desktop-file-validate complains"; fi
else
  echo "$out" >&2 && fail "desktop-file-validate rejects the desktop entry"
fi
for line in 'Name=Хронетта' 'Exec=chronetta' 'Icon=chronetta' 'Terminal=false' \
  'Categories=Education;Utility;' 'Type=Application'; do
  grep -qxF -- "$line" "$desktop" || fail "desktop entry lacks $line"
done
grep -qP '^Comment=.*\p{Cyrillic}' "$desktop" || fail "desktop entry lacks a Russian comment"

# AppStream metadata: no warning or error (infos are fine), and it launches
# the desktop entry above.
metainfo=$root/usr/share/metainfo/example.chronetta.Chronetta.metainfo.xml
if out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1); then
  if grep -E '^(W|E): ' <<<"$out" >&2; then fail "appstreamcli reports warnings"; fi
else
  echo "$out" >&2 && fail "appstreamcli validate rejects the metainfo"
fi
grep -qF '<launchable type="desktop-id">chronetta.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch chronetta.desktop"

# Manual page: formats without a warning and says what an administrator needs.
man_page=$root/usr/share/man/man1/chronetta.1.gz
[[ $(gzip -l "$man_page" | awk 'NR == 2 { print $2 }') -gt 0 ]] || fail "manual page is empty"
if ! warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null); then
  fail "man cannot format the manual page"
fi
[[ -z $warnings ]] || fail "man warns about the manual page: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$man_page" 2>/dev/null | sed 's/.\x08//g')
for needle in 'chronetta - ' '/etc/astra_version' '/usr/bin/chromium' '/usr/bin/firefox' \
  'КОД ВОЗВРАТА' 'не записывает ни одного файла'; do
  grep -qF -- "$needle" <<<"$text" || fail "manual page does not mention '$needle'"
done

# Theme icons: PNGs of the size their folder names.
for png in "$root"/usr/share/icons/hicolor/*/apps/chronetta.png; do
  size=${png%/apps/*}
  size=${size##*/}
  read -r -d '' -a header < <(od -An -tu1 -N24 "$png") || true
  signature="${header[*]:0:8}"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  [[ $signature == '137 80 78 71 13 10 26 10' ]] || fail "$png is not a PNG"
  [[ ${width}x$height == "$size" ]] || fail "$png is ${width}x$height, not $size"
done

# Package documents.
copyright=$root/usr/share/doc/chronetta/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "copyright is not in the machine-readable format"
zcat "$root/usr/share/doc/chronetta/changelog.gz" | head -1 | grep -qE '^chronetta \([0-9.]+\) ' ||
  fail "changelog does not start with a chronetta entry"

if [[ $failures -gt 0 ]]; then
  echo "check_tree: $failures check(s) failed in $root" >&2
  exit 1
fi
echo "check_tree: $root is a complete Chronetta installation"
