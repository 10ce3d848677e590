#!/usr/bin/env bash
# Measures Chronetta beside a plain GTK program that draws the same first
# window (see bench/README.md), on each toolkit whose development files are
# installed: builds Chronetta and the reference programs on GTK+ 2 (Release,
# in build-bench/) and on GTK 3 (build-bench-gtk3/), starts a private virtual
# X display, runs every measurement under each condition (idle, one core,
# loaded, an unprivileged user) and prints the table.
#
# Usage: bench/run.sh [--short | --build-only]
#   (no option)  the full run, about 40 minutes; writes bench/results.md
#   --short      a few runs of each measurement, a few minutes after the
#                build; the figures are rough; writes build-bench/bench/results-short.md
#   --build-only the builds alone, measuring nothing (CI makes them while the
#                tests run, so that the run after it only measures)
#
# Needs root (or user namespaces) for the platform marker, see
# scripts/with-marker.sh. Exits non-zero when the benchmark itself breaks (a
# build, a tool or a program fails); goals that are missed show in the table.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [[ ${1:-} == --inside ]]; then
  # Inside the namespaces: a display of our own (the benchmark clicks into it).
  isolated=$2 out=$3
  shift 3
  if [[ $isolated == yes ]]; then
    mount -t tmpfs -o mode=1777,size=1m bench-x11 /tmp/.X11-unix
  fi
  # shellcheck source=scripts/xvfb.sh
  source scripts/xvfb.sh
  trap xvfb_stop EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  xvfb_start
  echo "bench: measuring on a private Xvfb display $DISPLAY" >&2
  # The display must be open to the unprivileged user of condition (d).
  chmod 1777 /tmp/.X11-unix 2>/dev/null || true
  # The windows' layouts come from the build's export (tests/support/xdrive).
  PYTHONPATH=tests/support python3 -B bench/bench.py --out "$out" --xvfb-pid "$xvfb_pid" "$@"
  exit
fi

short=()
build_only=0
case ${1:-} in
  "") ;;
  --short) short=(--short) ;;
  --build-only) build_only=1 ;;
  -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" && exit 0 ;;
  *) echo "bench: unknown option $1 (see bench/run.sh --help)" >&2 && exit 2 ;;
esac

build_dir=${CHRONETTA_BENCH_BUILD_DIR:-build-bench}
gtk3_build_dir=${CHRONETTA_BENCH_GTK3_BUILD_DIR:-build-bench-gtk3}
if [[ ${#short[@]} -eq 0 ]]; then out=bench/results.md; else out=$build_dir/bench/results-short.md; fi

scripts/deps.sh
# One build per toolkit that is installed here, each with its own references.
builds=()
for toolkit in gtk2 gtk3; do
  case $toolkit in
    gtk2) module=gtk+-2.0 dir=$build_dir ;;
    gtk3) module=gtk+-3.0 dir=$gtk3_build_dir ;;
  esac
  if ! pkg-config --exists "$module"; then
    echo "bench: no $module here; its build is left out" >&2
    continue
  fi
  cmake -S . -B "$dir" --log-level=WARNING -DCMAKE_BUILD_TYPE=Release -DCHRONETTA_TOOLKIT=$toolkit \
    -DCHRONETTA_WERROR=ON -DCHRONETTA_SANITIZE=OFF -DCHRONETTA_TESTS=OFF -DCHRONETTA_BENCH=ON
  cmake --build "$dir" -j2 --target chronetta chronetta_layout bare_window label_window \
    same_look_window xprobe timer_floor tick_probe headless_rate
  builds+=(--build "$toolkit=$dir")
done
[[ ${#builds[@]} -gt 0 ]] || {
  echo "bench: neither GTK+ 2 nor GTK 3 is installed (scripts/deps.sh installs them)" >&2
  exit 1
}
[[ $build_only -eq 0 ]] || exit 0
mkdir -p "$(dirname "$out")"

# The measurements run in namespaces of their own: the platform marker present
# (scripts/with-marker.sh), a private network namespace and a private
# /tmp/.X11-unix, so that the benchmark's X server can neither be reached nor
# disturbed by any other on this machine.
isolated=yes
if unshare -mn --propagation private true 2>/dev/null; then
  isolate=(unshare -mn --propagation private --)
elif unshare -rmn --propagation private true 2>/dev/null; then
  isolate=(unshare -rmn --propagation private --)
else
  isolate=() isolated=no
  echo "bench: no private namespaces here; the X server's socket is shared with this machine" >&2
fi
exec scripts/with-marker.sh present -- "${isolate[@]}" \
  bash bench/run.sh --inside "$isolated" "$out" "${builds[@]}" "${short[@]}"
