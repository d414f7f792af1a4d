# Starts, waits on and ends the processes of the end-to-end tests and the
# bench; sourced by them. Every process started is ended by process id when
# the script exits: a game that ignores the hang-up of its terminal would
# otherwise spin on after a failed test.
#
#   zarv_at_exit FUNC     FUNC runs when the script exits, however it does
#   zarv_started PID...   keep PID and, at the end, whatever runs under it
#   zarv_end_started      SIGTERM to all of them, then SIGKILL to any left;
#                         the tmux servers started go too
#   zarv_running PID      PID exists and is not a zombie
#   zarv_poll COMMAND...  runs COMMAND until it succeeds, for up to 20 s
#   zarv_tmux SOCKET SESSION COMMAND
#                         COMMAND in a new tmux session, its processes kept
#   zarv_xvfb FILES ARGS...
#                         an Xvfb with ARGS, kept; sets `zarv_display` and
#                         `zarv_xvfb_pid`
#   zarv_await_window PID LOG
#                         process PID's window is up; sets `zarv_wid`
#
# A process is kept with its start time, so that an id the kernel has since
# given to another process is left alone. Every command that may fail does so
# inside a condition: the scripts' ERR traps report a failed test. Sourcing
# this sets the traps for INT, TERM and HUP.

zarv_kept=()
zarv_sockets=()

# An interrupt (Ctrl+C), a hang-up or a termination ends the script as a
# failure: the cleanup given to zarv_at_exit runs to its end, and the script
# then dies by the signal, as a caller's loop expects of an interrupted
# command. Without these traps bash carries on when the command it waited for
# outlives the signal, and a test interrupted midway could pass.
zarv_signal=""
zarv_signalled() {
  trap '' INT TERM HUP
  zarv_signal=$1
  echo "FAIL: interrupted by SIG$1"
  exit 1
}
trap 'zarv_signalled INT' INT
trap 'zarv_signalled TERM' TERM
trap 'zarv_signalled HUP' HUP

zarv_at_exit() {
  trap "zarv_exiting $1" EXIT
}
# The cleanup runs in a subshell that ignores the signals, as do the commands
# it starts, so that none cuts it short; a signal that comes meanwhile is kept
# here and ends the script once the cleanup is done.
zarv_exiting() {
  trap 'zarv_signal=${zarv_signal:-INT}' INT
  trap 'zarv_signal=${zarv_signal:-TERM}' TERM
  trap 'zarv_signal=${zarv_signal:-HUP}' HUP
  (
    trap '' INT TERM HUP
    "$1"
  )
  if [ -n "$zarv_signal" ]; then
    trap - EXIT "$zarv_signal"
    kill -s "$zarv_signal" $$
  fi
}

# Sets `zarv_start` to the start time of process $1 (clock ticks since boot),
# or to nothing when it is gone or a zombie.
zarv_start_time() {
  local stat fields
  zarv_start=""
  [[ "$1" =~ ^[0-9]+$ ]] || return 0
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  # The name in parentheses may hold blanks; the fields after it do not.
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" = Z ] || zarv_start=${fields[19]}
}

zarv_running() {
  zarv_start_time "$1"
  [ -n "$zarv_start" ]
}

zarv_started() {
  local pid entry
  for pid; do
    zarv_start_time "$pid"
    [ -n "$zarv_start" ] || continue
    for entry in "${zarv_kept[@]}"; do
      [ "$entry" = "$pid:$zarv_start" ] && continue 2
    done
    zarv_kept+=("$pid:$zarv_start")
  done
}

# Entry $1 ("pid:start") is still that process, and not a zombie.
zarv_alive() {
  zarv_start_time "${1%%:*}"
  [ "$zarv_start" = "${1#*:}" ]
}

# Adds process $1's descendants to `zarv_tree`.
zarv_descendants() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null || true); do
    zarv_start_time "$child"
    [ -z "$zarv_start" ] || zarv_tree+=("$child:$zarv_start")
    zarv_descendants "$child"
  done
}

zarv_end_started() {
  local entry zarv_tree=() left=()
  # The whole tree first: once a parent ends, its children are no longer
  # found under it.
  for entry in "${zarv_kept[@]}"; do
    zarv_alive "$entry" || continue
    zarv_tree+=("$entry")
    zarv_descendants "${entry%%:*}"
  done
  # Kept until they are gone: a signal meanwhile leaves them to the cleanup.
  zarv_kept=("${zarv_tree[@]}")
  for entry in "${zarv_tree[@]}"; do
    kill -TERM "${entry%%:*}" 2>/dev/null || true
    kill -CONT "${entry%%:*}" 2>/dev/null || true  # a stopped process acts on it only when continued
  done
  for _ in $(seq 20); do
    left=()
    for entry in "${zarv_tree[@]}"; do
      zarv_alive "$entry" && left+=("$entry")
    done
    [ ${#left[@]} -gt 0 ] || break
    sleep 0.05
  done
  for entry in "${left[@]}"; do
    kill -KILL "${entry%%:*}" 2>/dev/null || true
  done
  zarv_kept=()
  # A server whose processes were not kept yet (a signal came between its
  # start and their record) goes with its socket.
  for entry in "${zarv_sockets[@]}"; do
    tmux -L "$entry" kill-server 2>/dev/null || true
  done
  zarv_sockets=()
}

# Every wait polls up to this deadline: a busy machine is slow, not broken.
zarv_poll() {
  local end=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# An 80 x 25 session with no configuration and none of the caller's display;
# the tmux server and the pane's first process are kept.
zarv_tmux() {
  zarv_sockets+=("$1")
  env -u DISPLAY tmux -L "$1" -f /dev/null new-session -d -s "$2" -x 80 -y 25 "$3"
  zarv_started "$(tmux -L "$1" display-message -p '#{pid}')" \
    "$(tmux -L "$1" display-message -p -t "$2" '#{pane_pid}')"
}

# Xvfb picks a free display itself and writes its number to FILES.display
# once it listens; its output, with a line for every connection and
# disconnection, goes to FILES.log. Unless ARGS hold -noreset, it resets
# whenever its last client leaves, as Xvfb does by default.
zarv_xvfb() {
  local files=$1
  shift
  : >"$files.display"
  Xvfb -displayfd 3 -nolisten tcp -audit 4 "$@" 3>"$files.display" >"$files.log" 2>&1 &
  zarv_xvfb_pid=$!
  zarv_started "$zarv_xvfb_pid"
  zarv_poll test -s "$files.display" || return 1
  zarv_display=":$(head -1 "$files.display")"
}

# Waits until process $1 owns a window on $DISPLAY (found by _NET_WM_PID) and
# sets `zarv_wid`; fails when the process ends first, or after 20 s. $2 is
# the server's log. Until the game's second connection (freeglut's, after
# its first look at the display) stands, this asks the display nothing: a
# client of ours coming and going would hold off, or set off, the reset of a
# server that resets when its last client leaves.
zarv_await_window() {
  local end=$((SECONDS + 20))
  zarv_wid=""
  until [ "$(grep -c " connected from .* pid=$1 )" "$2")" -ge 2 ]; do
    zarv_running "$1" && [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.01
  done
  until zarv_wid=$(xdotool search --pid "$1" 2>/dev/null | head -1) && [ -n "$zarv_wid" ]; do
    zarv_running "$1" && [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}
