#!/usr/bin/env bash
# The end-to-end scripts interrupted midway: each is started in a process
# group of its own and, once its first game runs, given SIGINT, either as
# Ctrl+C gives it (to the whole group) or to the script alone. It must end
# within 20 s with a failure, print no PASS, and leave nothing it started
# running: no game, no tmux server, nothing in its group.
# Usage: interrupt.sh path/to/ZARV32 path/to/zarv_window_tool
set -Eeuo pipefail
source "$(dirname "$0")/../../tools/procs.sh"
zarv=$(realpath "$1")
tool=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
work=$(mktemp -d)
spid=""
# Ends what a failed run left: the script's group, and its tmux servers with
# what runs in them.
cleanup() {
  local socket
  if [ -n "$spid" ]; then
    kill -KILL -- "-$spid" 2>/dev/null || true
    for socket in "zarv-e2e-$spid" "zarv-e2e-window-$spid"; do
      zarv_started $(tmux -L "$socket" display-message -p '#{pid}' 2>/dev/null || true) \
        $(tmux -L "$socket" list-panes -a -F '#{pane_pid}' 2>/dev/null || true)
    done
  fi
  zarv_end_started
  rm -rf "$work"
}
zarv_at_exit cleanup
fail() {
  echo "FAIL: $*"
  [ ! -s "$work/out" ] || { echo "--- the script's output ---"; cat "$work/out"; }
  exit 1
}
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

# The games of this build, by the program they run.
games() {
  local pid
  for pid in $(pgrep -x ZARV32 || true); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$zarv" ] || echo "$pid"
  done
}
game_runs() { [ -n "$(games)" ]; }
ended() { ! zarv_running "$spid"; }
# What the script started is gone: its process group, the tmux servers
# named after its process id, and the games.
all_gone() {
  ! pgrep -g "$spid" >/dev/null && ! pgrep -f -- "zarv-e2e(-window)?-$spid " >/dev/null &&
    ! game_runs
}

# Usage: interrupted NAME TARGET SCRIPT ARGS...; TARGET is "group" or "script".
interrupted() {
  local name=$1 target=$2 status=0
  shift 2
  # A background job of a script has SIGINT ignored, and bash cannot trap a
  # signal it was started with ignored: the script gets it back.
  setsid env --default-signal=INT,TERM,HUP bash "$@" >"$work/out" 2>&1 &
  spid=$!
  zarv_started "$spid"
  zarv_poll game_runs || fail "$name: no game started within 20 s"
  if [ "$target" = group ]; then kill -INT -- "-$spid"; else kill -INT "$spid"; fi
  zarv_poll ended || fail "$name: the script went on for 20 s after SIGINT to the $target"
  wait "$spid" || status=$?
  # Dead by the signal, as a caller's loop expects (bash shows it as 130).
  [ "$status" = 130 ] || fail "$name: status $status after SIGINT to the $target"
  ! grep -q PASS "$work/out" || fail "$name: PASS after SIGINT to the $target"
  zarv_poll all_gone || fail "$name: processes left after SIGINT to the $target: $({
    pgrep -a -g "$spid"
    pgrep -af -- "zarv-e2e(-window)?-$spid "
    games
  } || true)"
  echo "$name, SIGINT to the $target: status $status, nothing left"
  spid=""
}

for target in group script; do
  interrupted terminal.sh "$target" "$here/terminal.sh" "$zarv"
  interrupted window.sh "$target" "$here/window.sh" "$zarv" "$tool"
done
echo "PASS"
