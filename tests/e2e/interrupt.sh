#!/usr/bin/env bash
# The end-to-end scripts interrupted: each is started in a process group of
# its own and given SIGINT at a moment drawn at random from a span of its run
# (start-up, the first game, later ones to its end), either as Ctrl+C gives
# it (to the whole group) or to the script alone. It must die by the signal
# within 20 s and leave nothing it started running: none of the processes
# that carry the run's mark, whatever their group (tmux servers and the games
# in them too). A moment after the script's end finds it passed. Either way
# it must leave no file in the temporary folder, nor a tmux socket: each run
# has its own of both, which must be empty at its end.
# Each run prints its moment; a failed one can be run again alone:
# Usage: interrupt.sh path/to/ZARV32 path/to/zarv_window_tool [SCRIPT TARGET MS]
set -Eeuo pipefail
source "${0%"${0##*/}"}../../tools/procs.sh"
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

# Usage: interrupted SCRIPT TARGET MS; TARGET is "group" or "script".
interrupted() {
  local name=$1 target=$2 ms=$3 run=interrupt-$$-$RANDOM spid status=0 secs left words args=("$zarv")
  local what="$name, SIGINT to the $target at $ms ms" signalled="" result
  [ "$name" = terminal.sh ] || args+=("$tool")
  mkdir "$work/tmp"  # the run's temporary and tmux socket folder
  # A background job of a script has SIGINT ignored, and bash cannot trap a
  # signal it was started with ignored: the script gets it back.
  ZARV_RUNS="$ZARV_RUNS $run" TMPDIR=$work/tmp TMUX_TMPDIR=$work/tmp setsid env --default-signal=INT \
    bash "$here/$name" "${args[@]}" >"$work/out" 2>&1 &
  spid=$!
  # The moment counts from the script's start: until env has made way for
  # bash and the script, SIGINT is ignored there, as in any background job
  # of a script.
  until mapfile -d '' -t words <"/proc/$spid/cmdline" && [ "${words[1]:-}" = "$here/$name" ]; do
    zarv_running "$spid" || fail "$what: the script did not start"
  done
  printf -v secs %d.%03d $((ms / 1000)) $((ms % 1000))
  sleep "$secs"
  if zarv_running "$spid"; then
    if [ "$target" = group ]; then kill -INT -- "-$spid"; else kill -INT "$spid"; fi
    # Still there after the signal came: it must die by it.
    ! zarv_running "$spid" || signalled=yes
  fi
  ended() { ! zarv_running "$spid"; }
  zarv_poll ended || fail "$what: the script went on for 20 s"
  wait "$spid" || status=$?
  if [ -z "$signalled" ] && [ "$status" = 0 ] && [ "$(tail -1 "$work/out")" = PASS ]; then
    result="the script had passed by then"
  else
    # Dead by the signal, as a caller's loop expects (bash shows it as 130).
    [ "$status" = 130 ] || fail "$what: status $status"
    result="status $status"
  fi
  nothing_left() { left=$(zarv_marked "$run") && [ -z "$left" ]; }
  zarv_poll nothing_left || fail "$what: processes left: $(ps -o pid=,args= -p "${left//$'\n'/,}" || true)"
  left=$(find "$work/tmp" -mindepth 1 -maxdepth 3 -printf '%P\n')
  [ -z "$left" ] || fail "$what: files left: ${left//$'\n'/, }"
  rmdir "$work/tmp"
  echo "$what: $result, nothing left"
}

# Spans in milliseconds: start-up (the first tmux or Xvfb), the first game,
# later games to the end. Both scripts take about 9 s on an idle machine, and
# longer on a busy one: the last span ends after that. The targets alternate,
# from a random first one.
spans="terminal.sh 0 300
terminal.sh 300 4000
terminal.sh 4000 11000
window.sh 0 300
window.sh 300 4000
window.sh 4000 11000"
targets=(group script)
turn=$RANDOM
if [ $# -ge 5 ]; then
  interrupted "$3" "$4" "$5"
else
  while read -r name from to; do
    turn=$((turn + 1))
    interrupted "$name" "${targets[turn % 2]}" $((from + RANDOM % (to - from)))
  done <<<"$spans"
fi
echo "PASS"
