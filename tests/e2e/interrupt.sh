#!/usr/bin/env bash
# The end-to-end scripts interrupted: each is started in a process group of
# its own and given SIGINT at a moment drawn at random from a span of its run
# (start-up, the first game, later), either as Ctrl+C gives it (to the whole
# group) or to the script alone. It must die by the signal within 20 s and
# leave nothing it started running: none of the processes that carry the
# run's mark, whatever their group (tmux servers and the games in them too).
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
  local what="$name, SIGINT to the $target at $ms ms"
  [ "$name" = terminal.sh ] || args+=("$tool")
  # A background job of a script has SIGINT ignored, and bash cannot trap a
  # signal it was started with ignored: the script gets it back.
  ZARV_RUNS="$ZARV_RUNS $run" setsid env --default-signal=INT \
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
  zarv_running "$spid" || fail "$what: the script had ended before the signal"
  if [ "$target" = group ]; then kill -INT -- "-$spid"; else kill -INT "$spid"; fi
  ended() { ! zarv_running "$spid"; }
  zarv_poll ended || fail "$what: the script went on for 20 s"
  wait "$spid" || status=$?
  # Dead by the signal, as a caller's loop expects (bash shows it as 130).
  [ "$status" = 130 ] || fail "$what: status $status"
  nothing_left() { left=$(zarv_marked "$run") && [ -z "$left" ]; }
  zarv_poll nothing_left || fail "$what: processes left: $(ps -o pid=,args= -p "${left//$'\n'/,}" || true)"
  echo "$what: status $status, nothing left"
}

# Spans in milliseconds: start-up (the first tmux or Xvfb), the first game,
# later games. Both scripts take about 9 s on an idle machine: the last span
# ends well before, for a faster one.
spans="terminal.sh group 0 300
terminal.sh script 300 3000
terminal.sh group 3000 5500
window.sh script 0 300
window.sh group 300 3500
window.sh script 3500 6000"
[ $# -lt 5 ] || spans="$3 $4 $5 $(($5 + 1))"
while read -r name target from to; do
  interrupted "$name" "$target" $((from + RANDOM % (to - from)))
done <<<"$spans"
echo "PASS"
