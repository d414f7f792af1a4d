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
# The script first runs whole, and must pass: that run gives each part's span
# on this machine as loaded as it is now, from the script's start or the line
# that starts the part to the next such line or the script's end. Then it is
# interrupted three times: at start-up, in one of its early parts (the first
# half of those after start-up) and in one of its late ones, drawn at random,
# each at a moment drawn over its part's whole span, with the targets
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
  zarv_failing
  echo "FAIL: $*"
  [ ! -s "$work/out" ] || { echo "--- the script's output ---"; cat "$work/out"; }
  exit 1
}
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

now_us() { now=${EPOCHREALTIME//[!0-9]/}; }

# Follows the whole run of process `spid` until it ends, and sets `parts`,
# the names of its parts in order, start-up first, and `spans`, the length of
# each in ms. Each line that starts a part is timed when it is first seen.
time_parts() {
  local line seen alive starts i
  now_us
  parts=(start)
  starts=("$now")
  while :; do
    now_us
    alive=yes
    zarv_running "$spid" || alive=""
    seen=1
    # The last line counts once it is whole.
    while IFS= read -r line; do
      [[ $line == "part: "* ]] || continue
      if [ "$seen" = "${#parts[@]}" ]; then
        parts+=("${line#part: }")
        starts+=("$now")
      fi
      seen=$((seen + 1))
    done <"$work/out"
    [ -n "$alive" ] || break
    sleep 0.02
  done
  starts+=("$now")
  spans=()
  for i in "${!parts[@]}"; do
    spans+=($(((starts[i + 1] - starts[i]) / 1000)))
  done
}

# Usage: interrupted SCRIPT TARGET PART MS; TARGET is "group" or "script", or
# "none" for a whole run (PART and MS unused), which must pass, and which
# sets `parts` and `spans` (see time_parts).
interrupted() {
  local name=$1 target=$2 part=$3 ms=$4 run=interrupt-$$-$RANDOM spid status=0 end left secs words args=("$zarv")
  local what="$name, SIGINT to the $target $ms ms into $part" signalled="" result said i
  [ "$target" != none ] || what="$name, run whole"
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
  if [ "$target" = none ]; then
    time_parts
  elif [ "$part" != start ]; then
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
  if [ "$target" != none ] && zarv_running "$spid"; then
    if [ "$target" = group ]; then kill -INT -- "-$spid"; else kill -INT "$spid"; fi
    # Still there after the signal came: it must die by it.
    ! zarv_running "$spid" || signalled=yes
  fi
  ended() { ! zarv_running "$spid"; }
  zarv_poll ended || fail "$what: the script went on for 20 s"
  wait "$spid" || status=$?
  if [ -z "$signalled" ] && [ "$status" = 0 ] && [ "$(tail -1 "$work/out")" = PASS ]; then
    result="the script had passed by then"
    if [ "$target" = none ]; then
      result=passed
      for i in "${!parts[@]}"; do result+=", ${parts[i]} ${spans[i]} ms"; done
    fi
  else
    [ "$target" != none ] || fail "$what: status $status"
    # Dead by the signal, as a caller's loop expects (bash shows it as 130).
    [ "$status" = 130 ] || fail "$what: status $status"
    result="status $status"
  fi
  # Nothing more: a failure that the signal brought about is none of the
  # script's.
  said=$(grep '^FAIL' "$work/out" || true)
  [ -z "$said" ] || [ "$said" = "FAIL: interrupted by SIGINT" ] || fail "$what: it said: $said"
  nothing_left() { left=$(zarv_marked "$run") && [ -z "$left" ]; }
  zarv_poll nothing_left || fail "$what: processes left: $(ps -o pid=,args= -p "${left//$'\n'/,}" || true)"
  left=$(zarv_left_in "$work/t")
  [ -z "$left" ] || fail "$what: files left: $left"
  rmdir "$work/t"
  echo "$what: $result, nothing left"
}

case ${3:-} in
  terminal.sh | window.sh) ;;
  *) fail "no script ${3:-} (terminal.sh or window.sh)" ;;
esac
if [ $# -ge 6 ]; then
  interrupted "$3" "$4" "$5" "$6"
else
  interrupted "$3" none - 0
  [ "${#parts[@]}" -ge 3 ] || fail "$3 marked fewer than two parts: ${parts[*]:1}"
  # Of the parts after start-up, the first half are early ones, the rest late.
  count=$((${#parts[@]} - 1))
  half=$(((count + 1) / 2))
  early=$((1 + RANDOM % half))
  late=$((1 + half + RANDOM % (count - half)))
  targets=(group script)
  turn=$RANDOM
  for i in 0 "$early" "$late"; do
    turn=$((turn + 1))
    # Anywhere in the part, to its end (30 random bits).
    interrupted "$3" "${targets[turn % 2]}" "${parts[i]}" $(((RANDOM << 15 | RANDOM) % (spans[i] + 1)))
  done
fi
echo "PASS"
