#!/usr/bin/env bash
# Checks a package's needs against the oldest system it must install on
# (packaging/oldest-system.txt): each Depends entry must be met by a package
# that system has, at the version it has; each ELF symbol version the program
# needs must belong to a family that system's libraries define, no newer than
# the newest they do. Prints every need it cannot meet.
#
# The data keeps upstream versions, Debian's revision left off, which are
# never newer than what the system has: enough to show that >= and >> are
# met, not that =, << or <= are. A Depends entry that only such a relation
# could meet is refused, saying so.
#
# Usage: check_oldest_system.sh DATA DEPENDS SYMBOL_VERSION...
#   DEPENDS         the Depends field, e.g. 'libc6 (>= 2.28), libx11-6'
#   SYMBOL_VERSION  e.g. GLIBC_2.2.5, as readelf -V names them
# Exit status 0 when all are met, 1 when one is not, 2 on a bad call.
set -euo pipefail

usage="usage: check_oldest_system.sh DATA DEPENDS SYMBOL_VERSION..."
data=${1:?$usage}
depends=${2?$usage}
shift 2
[[ -r $data ]] || {
  echo "check_oldest_system: cannot read $data" >&2
  exit 2
}

declare -A package_version=() symbol_newest=()
while read -r kind name value _; do
  case $kind in
    package) package_version[$name]=$value ;;
    symbol) symbol_newest[$name]=$value ;;
  esac
done < <(grep -v '^[[:space:]]*#' "$data")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Whether the oldest system has a package that meets one alternative,
# e.g. 'libc6 (>= 2.28)': status 0 when it does, 1 when it does not, 3 when
# the data cannot tell.
alternative_met() {
  local name relation version have
  local pattern='^([a-z0-9][a-z0-9.+-]+)(:[a-z0-9]+)?([[:space:]]*\(([<>=]+)[[:space:]]*([^)[:space:]]+)\))?$'
  if [[ $1 =~ $pattern ]]; then
    name=${BASH_REMATCH[1]} relation=${BASH_REMATCH[4]} version=${BASH_REMATCH[5]}
  else
    return 1
  fi
  have=${package_version[$name]:-}
  [[ -n $have ]] || return 1
  [[ -n $relation ]] || return 0
  case $relation in
    # A bare > is Debian's old spelling of >=, a bare < of <=.
    '>=' | '>') relation=ge ;;
    '>>') relation=gt ;;
    '=' | '<<' | '<=' | '<') return 3 ;;
    *) return 1 ;;
  esac
  dpkg --compare-versions "$have" "$relation" "$version"
}

IFS=',' read -r -a entries <<<"$depends"
for entry in "${entries[@]}"; do
  entry=$(echo "$entry" | xargs)
  [[ -n $entry ]] || continue
  met=1
  IFS='|' read -r -a alternatives <<<"$entry"
  for alternative in "${alternatives[@]}"; do
    status=0
    alternative_met "$(echo "$alternative" | xargs)" || status=$?
    [[ $status -eq 0 ]] && met=0 && break
    [[ $status -eq 3 ]] && met=3
  done
  case $met in
    0) ;;
    3) fail "Depends: '$entry' cannot be checked: the oldest system's versions leave Debian's revision off, so =, << and <= relations are refused" ;;
    *) fail "Depends: '$entry' is not met by the oldest system's packages" ;;
  esac
done

for needed in "$@"; do
  family=${needed%_*} version=${needed##*_}
  newest=${symbol_newest[$family]:-}
  if [[ $family == "$needed" || -z $newest || ! $version =~ ^[0-9] ]]; then
    fail "the program needs $needed, a symbol version the oldest system's libraries do not define"
  elif ! dpkg --compare-versions "$version" le "$newest"; then
    fail "the program needs $needed, newer than the oldest system's ${family}_$newest"
  fi
done

[[ $failures -eq 0 ]]
