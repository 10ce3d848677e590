# shellcheck shell=bash
# The phases of test.sh: when each began and ended, some of them in the
# background beside the others, and the table that says where the time went.
# Source this file, then set phases_dir to an empty folder (test.sh's logs).
#
#   phase_begin ID LABEL, phase_end ID      a phase in the foreground
#   phase_background ID LABEL LOG NICE CMD...
#                                           CMD beside the rest at niceness NICE,
#                                           its output in LOG
#   phase_background_chain ID LOGS TREE...  the builds TREE ("DIR|LABEL|SETTINGS"),
#                                           one after the other, at the lowest
#                                           priority; each one's output in LOGS
#   phase_wait_built LOGS DIR               waits for the build of DIR
#   phase_wait ID                           waits for a background phase, returns
#                                           its status
#   phases_stop_background ID...            stops those still running
#   phases_table CTEST_LOG...               the table, and the tests' count
#
# Each phase is a few files in phases_dir: ID.label, ID.begin, ID.end and,
# for background ones, ID.pid and ID.status.

phases_dir=${phases_dir:-}

_phase_mark() {
  local id=$1 what=$2
  printf '%s\n' "${EPOCHREALTIME/,/.}" >"$phases_dir/$id.$what"
}

phase_begin() {
  printf '%s\n' "$2" >"$phases_dir/$1.label"
  _phase_mark "$1" begin
}

phase_end() {
  _phase_mark "$1" end
}

# A command in a session of its own, so that stopping it stops all it started,
# at niceness NICE. A new session is a new scheduling group of its own where
# the kernel groups sessions (autogroup), weighed against the others by the
# group's own niceness and not its processes': it gets NICE too.
#
# Usage: _phase_spawn ID NICE CMD...
_phase_spawn() {
  local id=$1 nice=$2
  shift 2
  export phases_dir
  export -f _phase_mark phase_begin phase_end _phase_build_chain
  # shellcheck disable=SC2016 # expanded by the inner shell
  setsid bash -c 'nice=$1; shift
    [[ -w /proc/self/autogroup ]] && echo "$nice" >/proc/self/autogroup 2>/dev/null
    exec nice -n "$nice" "$@"' spawn "$nice" "$@" &
  printf '%s\n' "$!" >"$phases_dir/$id.pid"
}

phase_background() {
  local id=$1 label=$2 log=$3 nice=$4
  shift 4
  phase_begin "$id" "$label"
  # shellcheck disable=SC2016 # expanded by the inner shell
  _phase_spawn "$id" "$nice" bash -c 'id=$1 log=$2; shift 2; status=0
    "$@" >"$log" 2>&1 || status=$?
    phase_end "$id"; echo "$status" >"$phases_dir/$id.status"; exit "$status"' \
    phase "$id" "$log" "$@"
}

# Builds each tree in turn; DIR's phase is "build:N" for its place N. Stops at
# the first that fails.
_phase_build_chain() {
  local id=$1 logs=$2 index=0 tree dir selection settings status
  shift 2
  for tree in "$@"; do
    IFS='|' read -r dir selection settings <<<"$tree"
    index=$((index + 1))
    phase_begin "build$index" "build $dir (beside the tests)"
    status=0
    # A build whose tests are those of the real toolkit needs nothing else.
    local -a target=()
    [[ -n $selection ]] && target=(--target chronetta_toolkit_tests)
    # shellcheck disable=SC2086 # the settings are words
    {
      cmake -S . -B "$dir" --log-level=WARNING -DCHRONETTA_TESTS=ON $settings &&
        cmake --build "$dir" -j2 "${target[@]}"
    } >"$logs/build$index.log" 2>&1 || status=$?
    phase_end "build$index"
    echo "$status" >"$phases_dir/build$index.status"
    [[ $status -eq 0 ]] || break
  done
  echo "$status" >"$phases_dir/$id.status"
  return "$status"
}

phase_background_chain() {
  local id=$1 logs=$2
  shift 2
  local tree index=0
  for tree in "$@"; do
    index=$((index + 1))
    printf '%s\n' "${tree%%|*}" >"$phases_dir/build$index.dir"
  done
  _phase_spawn "$id" 19 bash -c '_phase_build_chain "$@"' chain "$id" "$logs" "$@"
}

# Waits for the build of DIR from the chain; on failure shows its log.
phase_wait_built() {
  local logs=$1 dir=$2 file index
  for file in "$phases_dir"/build*.dir; do
    [[ $(<"$file") == "$dir" ]] && index=${file##*/build} && index=${index%.dir}
  done
  local chain
  chain=$(<"$phases_dir/builds.pid")
  while [[ ! -e $phases_dir/build$index.status ]]; do
    if ! kill -0 "$chain" 2>/dev/null && [[ ! -e $phases_dir/build$index.status ]]; then
      echo "test: the build of $dir stopped without a word" >&2
      return 1
    fi
    sleep 1
  done
  if [[ $(<"$phases_dir/build$index.status") -ne 0 ]]; then
    cat "$logs/build$index.log"
    echo "test: the build of $dir failed" >&2
    return 1
  fi
  echo "test: $dir was built beside the tests before, in" \
    "$(_phase_seconds "build$index") s"
}

phase_wait() {
  local id=$1 status=0
  wait "$(<"$phases_dir/$id.pid")" || status=$?
  return "$status"
}

phases_stop_background() {
  local id pid
  for id in "$@"; do
    [[ -e $phases_dir/$id.pid && ! -e $phases_dir/$id.status ]] || continue
    pid=$(<"$phases_dir/$id.pid")
    kill -TERM -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

_phase_seconds() {
  local begin end
  begin=$(<"$phases_dir/$1.begin")
  end=$(<"$phases_dir/$1.end")
  awk -v b="$begin" -v e="$end" 'BEGIN { printf "%.0f", e - b }'
}

_phase_clock() {
  local seconds=$1
  printf '%d:%02d' $((seconds / 60)) $((seconds % 60))
}

# The phases in the order they began, each with the time it began (from the
# start of the run) and its wall time; the Debian roots and packages from the
# packaging tests' own timings; then the tests' count over all runs, in
# ctest's words and in one line.
phases_table() {
  local first file id begin
  local -a rows=()
  for file in "$phases_dir"/*.begin; do
    id=${file##*/}
    id=${id%.begin}
    [[ -e $phases_dir/$id.end ]] || continue
    begin=$(<"$file")
    rows+=("$begin $id")
  done
  mapfile -t rows < <(printf '%s\n' "${rows[@]}" | sort -n)
  first=${rows[0]%% *}
  printf '%-58s %8s %8s\n' phase began took
  local row seconds at
  for row in "${rows[@]}"; do
    id=${row#* }
    seconds=$(_phase_seconds "$id")
    at=$(awk -v b="${row%% *}" -v f="$first" 'BEGIN { printf "%.0f", b - f }')
    printf '%-58s %8s %8s\n' "$(<"$phases_dir/$id.label")" "$(_phase_clock "$at")" \
      "$(_phase_clock "$seconds")"
  done
  local last_end=0 end
  for row in "${rows[@]}"; do
    end=$(<"$phases_dir/${row#* }.end")
    last_end=$(awk -v a="$last_end" -v b="$end" 'BEGIN { print (b > a) ? b : a }')
  done
  printf '%-58s %8s %8s\n' "all" "0:00" \
    "$(_phase_clock "$(awk -v b="$first" -v e="$last_end" 'BEGIN { printf "%.0f", e - b }')")"
  # Within the packaging tests: the Debian roots and the packages.
  local log
  for log in "$@"; do
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: (packaging\.(debian_root|deb_build)[^ ]*) \.+ *(\*\*\*)?([A-Za-z]+).* ([0-9.]+) sec$/\1 \4 \5/p' "$log" |
      while read -r name result secs; do
        printf '%-58s %8s %8s\n' "  $name ($result)" "" "$(_phase_clock "${secs%.*}")"
      done
  done
  local passed=0 failed=0 total=0 line
  for log in "$@"; do
    line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1) || continue
    [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]] || continue
    failed=$((failed + BASH_REMATCH[1]))
    total=$((total + BASH_REMATCH[2]))
  done
  passed=$((total - failed))
  echo
  echo "Tests: $passed passed, $failed failed"
  [[ $total -gt 0 ]] || {
    echo "test: no test ran" >&2
    return 1
  }
}
