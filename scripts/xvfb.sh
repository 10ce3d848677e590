# shellcheck shell=bash
# A private virtual X display for scripts that need one. Source this file, then:
#
#   xvfb_start   start Xvfb on a free display number and export DISPLAY
#   xvfb_stop    stop it again (safe to call twice, or when it never started)
#
# The screen is 1920x1080 with 24-bit colour. The server's log is shown only
# when it fails to start. The server also ends when the shell that started it
# ends without calling xvfb_stop (killed, for instance).

xvfb_pid=""
xvfb_dir=""

xvfb_start() {
  command -v Xvfb >/dev/null 2>&1 || {
    echo "xvfb: Xvfb is missing (Debian package xvfb)" >&2
    return 1
  }
  xvfb_dir=$(mktemp -d "${TMPDIR:-/tmp}/chronetta-xvfb.XXXXXX")
  : >"$xvfb_dir/display"
  # The server ends with the shell that started it, even one that is killed.
  local -a guard=()
  command -v setpriv >/dev/null 2>&1 && guard=(setpriv --pdeathsig TERM)
  # -displayfd: the server picks a free display and writes its number when ready.
  "${guard[@]}" Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
    3>"$xvfb_dir/display" >"$xvfb_dir/log" 2>&1 </dev/null &
  xvfb_pid=$!
  local number="" tries
  for ((tries = 0; tries < 200; tries++)); do
    if [[ $(<"$xvfb_dir/display") == *[0-9]* ]]; then
      read -r number <"$xvfb_dir/display"
      break
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [[ -z $number ]]; then
    echo "xvfb: Xvfb did not start; its log:" >&2
    cat "$xvfb_dir/log" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number"
  # Nothing to keep: the server holds its log open, and a killed shell leaves no folder.
  rm -rf -- "$xvfb_dir"
  xvfb_dir=""
}

xvfb_stop() {
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    local tries
    for ((tries = 0; tries < 100; tries++)); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -9 "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  if [[ -n $xvfb_dir ]]; then
    rm -rf -- "$xvfb_dir"
    xvfb_dir=""
  fi
}
