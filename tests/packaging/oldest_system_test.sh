#!/usr/bin/env bash
# The check of a package against the oldest system it must install on
# (check_oldest_system.sh with packaging/oldest-system.txt), on packages'
# needs that Debian 10 meets and on those it does not: the check must tell
# them apart, and name each need that is not met.
#
# Usage: oldest_system_test.sh
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
data=$here/../../packaging/oldest-system.txt
check() { bash "$here/check_oldest_system.sh" "$data" "$@"; }
failures=0

# EXPECTED;DEPENDS;SYMBOL VERSIONS;WHAT THE FAILURES MUST NAME (, between)
cases=(
  "met;libc6 (>= 2.28), libglib2.0-0 (>= 2.35.8), libgtk2.0-0 (>= 2.24.0), libx11-6;GLIBC_2.2.5 GLIBC_2.28;"
  "met;libgtk-3-0 (>= 3.21.4), libcairo2 (>= 1.2.4), libx11-6 (>= 2:1.4.99.1);GLIBC_2.14 GLIBCXX_3.4.25 CXXABI_1.3.11;"
  "met;libgcc-s1 (>= 3.0) | libgcc1 (>= 1:3.0);;"
  "unmet;libc6 (>= 2.29), libpango-1.0-0 (>= 1.44.3), libatk1.0-0 (>= 1.12.4);GLIBC_2.2.5 GLIBC_2.29;libc6 (>= 2.29),libpango-1.0-0 (>= 1.44.3),GLIBC_2.29"
  "unmet;libgcc-s1 (>= 3.0), libgtk-3-0t64 (>= 3.24.0);;libgcc-s1,libgtk-3-0t64"
  "unmet;libx11-6 (>= 2:1.6.8), libgtk-3-0 (>= 3.24.6);;libx11-6 (>= 2:1.6.8),libgtk-3-0 (>= 3.24.6)"
  "unmet;;GLIBCXX_3.4.26 CXXABI_1.3.12 GCC_3.0 GLIBC_PRIVATE;GLIBCXX_3.4.26,CXXABI_1.3.12,GCC_3.0,GLIBC_PRIVATE"
  # Debian 10 has libc6 2.28-10+deb10u2 and libgtk2.0-0 2.24.32-3: the first
  # three are not met there; the data, without the revision, cannot tell
  # any =, << or <= (nor the old bare <), and refuses them.
  "unmet;libc6 (<< 2.28-5);;libc6 (<< 2.28-5)' cannot be checked"
  "unmet;libc6 (= 2.28);;libc6 (= 2.28)' cannot be checked"
  "unmet;libgtk2.0-0 (= 2.24.32);;libgtk2.0-0 (= 2.24.32)' cannot be checked"
  "unmet;libc6 (<= 2.30), libx11-6 (< 2:1.7);;libc6 (<= 2.30)' cannot be checked,libx11-6 (< 2:1.7)' cannot be checked"
  # Another alternative that is met is enough; one that is not stays unmet.
  "met;libc6 (= 2.28) | libc6 (>= 2.24);;"
  "unmet;libgtk2.0-0 (= 2.24.32) | libgtk2.0-0 (>= 2.24.33);;libgtk2.0-0 (>= 2.24.33)' cannot be checked"
  # The old bare > is >=.
  "met;libc6 (> 2.28);;"
)
for row in "${cases[@]}"; do
  IFS=';' read -r expected depends symbols named <<<"$row"
  status=0
  # shellcheck disable=SC2086 # one argument per symbol version
  output=$(check "$depends" $symbols 2>&1) || status=$?
  if [[ $expected == met && $status -ne 0 ]] || [[ $expected == unmet && $status -ne 1 ]]; then
    echo "FAIL: expected $expected (status $status) for Depends '$depends', symbols '$symbols':" >&2
    echo "$output" >&2
    failures=$((failures + 1))
    continue
  fi
  IFS=',' read -r -a needs <<<"$named"
  for need in "${needs[@]}"; do
    grep -qF -- "$need" <<<"$output" || {
      echo "FAIL: the check does not name '$need' for '$depends' '$symbols': $output" >&2
      failures=$((failures + 1))
    }
  done
done

# The data itself: only package and symbol lines, each with its two fields.
bad=$(grep -vE '^[[:space:]]*(#|$)' "$data" | grep -vE '^(package [a-z0-9.+-]+|symbol [A-Z]+) [0-9][^ ]*$' || true)
[[ -z $bad ]] || {
  echo "FAIL: lines of $data that are not 'package NAME VERSION' or 'symbol FAMILY VERSION': $bad" >&2
  failures=$((failures + 1))
}
[[ $failures -eq 0 ]] && echo "oldest_system: all cases as expected"
[[ $failures -eq 0 ]]
