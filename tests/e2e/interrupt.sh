#!/usr/bin/env bash
# An end-to-end script interrupted: it is started in a process group of its
# own and given SIGINT at a moment in one of its parts (start-up, or a delay
# after the line "part: NAME" with which it enters a later one), either as
# Ctrl+C gives it (to the whole group) or to the script alone. It must die by
# the signal within 20 s and leave nothing it started running: none of the
# processes that carry the run's mark, whatever their group (tmux servers and
# the games in them too). A moment after the script's end finds it passed.
# Either way it must leave no file in the temporary folder, nor a tmux
# socket: each run has its own of both, which must be empty at its end.
# The script is interrupted three times: at start-up, in one of its early
# parts and in one of its late ones, drawn at random, with the targets
# alternating from a random first one. Each run prints its moment; a failed
# one can be run again alone:
# Usage: interrupt.sh path/to/ZARV32 path/to/zarv_window_tool SCRIPT [TARGET PART MS]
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

# Usage: interrupted SCRIPT TARGET PART MS; TARGET is "group" or "script".
interrupted() {
  local name=$1 target=$2 part=$3 ms=$4 run=interrupt-$$-$RANDOM spid status=0 end left secs words args=("$zarv")
  local what="$name, SIGINT to the $target $ms ms into $part" signalled="" result
  [ "$name" = terminal.sh ] || args+=("$tool")
  mkdir "$work/t"  # the run's temporary and tmux socket folder
  # A background job of a script has SIGINT ignored, and bash cannot trap a
  # signal it was started with ignored: the script gets it back.
  ZARV_RUNS="$ZARV_RUNS $run" TMPDIR=$work/t TMUX_TMPDIR=$work/t setsid env --default-signal=INT \
    bash "$here/$name" "${args[@]}" >"$work/out" 2>&1 &
  spid=$!
  # Start-up counts from the script's start: until env has made way for bash
  # and the script, SIGINT is ignored there, as in any background job of a
  # script. A later part counts from the line that starts it.
  until mapfile -d '' -t words <"/proc/$spid/cmdline" && [ "${words[1]:-}" = "$here/$name" ]; do
    zarv_running "$spid" || fail "$what: the script did not start"
  done
  if [ "$part" != start ]; then
    until grep -qxF "part: $part" "$work/out"; do
      zarv_running "$spid" || grep -qxF "part: $part" "$work/out" || fail "$what: the script ended before that part"
      sleep 0.02
    done
  fi
  # Polled, so that a script that ends meanwhile ends the wait.
  end=$((${EPOCHREALTIME//[!0-9]/} + ms * 1000))
  while zarv_running "$spid" && left=$((end - ${EPOCHREALTIME//[!0-9]/})) && [ "$left" -gt 0 ]; do
    printf -v secs 0.%06d $((left < 100000 ? left : 100000))
    sleep "$secs"
  done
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
  left=$(zarv_left_in "$work/t")
  [ -z "$left" ] || fail "$what: files left: $left"
  rmdir "$work/t"
  echo "$what: $result, nothing left"
}

# The parts after start-up, early ones and late ones, each with the longest
# delay (ms) into it: about its length on an idle machine, at most 3 s.
case ${3:-} in
  terminal.sh) early="first:1500 shell:1500 signals:3000" late="job-control:2500 shell-stops:3000 frozen:3000" ;;
  window.sh) early="first:1300 shell:1600 ends:1000" late="reset:3000 no-glx:400" ;;
  *) fail "no script ${3:-} (terminal.sh or window.sh)" ;;
esac
targets=(group script)
turn=$RANDOM
if [ $# -ge 6 ]; then
  interrupted "$3" "$4" "$5" "$6"
else
  read -ra early <<<"$early"
  read -ra late <<<"$late"
  for part in start:300 "${early[RANDOM % ${#early[@]}]}" "${late[RANDOM % ${#late[@]}]}"; do
    turn=$((turn + 1))
    interrupted "$3" "${targets[turn % 2]}" "${part%:*}" $((RANDOM % ${part#*:}))
  done
fi
echo "PASS"
