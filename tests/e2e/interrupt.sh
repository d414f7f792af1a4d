#!/usr/bin/env bash
# The end-to-end scripts interrupted midway: each is started in a process
# group of its own and, once its first game runs, given SIGINT, either as
# Ctrl+C gives it (to the whole group) or to the script alone. It must die by
# the signal within 20 s, print no PASS, and leave nothing it started
# running: none of the processes that carry the run's mark, whatever their
# group (tmux servers and the games in them too).
# Usage: interrupt.sh path/to/ZARV32 path/to/zarv_window_tool
set -Eeuo pipefail
source "$(dirname "$0")/../../tools/procs.sh"
zarv=$(realpath "$1")
tool=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
work=$zarv_work
fail() {
  echo "FAIL: $*"
  [ ! -s "$work/out" ] || { echo "--- the script's output ---"; cat "$work/out"; }
  exit 1
}
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

# Usage: interrupted NAME TARGET SCRIPT ARGS...; TARGET is "group" or "script".
interrupted() {
  local name=$1 target=$2 run=interrupt-$$-$RANDOM spid status=0 left
  shift 2
  # A background job of a script has SIGINT ignored, and bash cannot trap a
  # signal it was started with ignored: the script gets it back.
  ZARV_RUNS="$ZARV_RUNS $run" setsid env --default-signal=INT bash "$@" >"$work/out" 2>&1 &
  spid=$!
  # A game of this run, by the program it runs.
  game_runs() {
    local pid
    for pid in $(zarv_marked "$run"); do
      [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$zarv" ] || return 0
    done
    return 1
  }
  zarv_poll game_runs || fail "$name: no game started within 20 s"
  if [ "$target" = group ]; then kill -INT -- "-$spid"; else kill -INT "$spid"; fi
  ended() { ! zarv_running "$spid"; }
  zarv_poll ended || fail "$name: the script went on for 20 s after SIGINT to the $target"
  wait "$spid" || status=$?
  # Dead by the signal, as a caller's loop expects (bash shows it as 130).
  [ "$status" = 130 ] || fail "$name: status $status after SIGINT to the $target"
  ! grep -q PASS "$work/out" || fail "$name: PASS after SIGINT to the $target"
  nothing_left() { left=$(zarv_marked "$run") && [ -z "$left" ]; }
  zarv_poll nothing_left || fail "$name: processes left after SIGINT to the $target: $(ps -o pid=,args= -p "${left//$'\n'/,}" || true)"
  echo "$name, SIGINT to the $target: status $status, nothing left"
}

for target in group script; do
  interrupted terminal.sh "$target" "$here/terminal.sh" "$zarv"
  interrupted window.sh "$target" "$here/window.sh" "$zarv" "$tool"
done
echo "PASS"
