# Starts, waits on and ends the processes of the end-to-end tests and the
# bench; sourced by them before anything else runs, by a path found with no
# command (`${0%"${0##*/}"}` is the script's folder with its slash, or
# nothing): until the traps below are set, a SIGINT to the script alone that
# comes while bash waits for a command is lost when the command outlives it.
#
#   zarv_work             a directory of the script's own, removed at its end;
#                         the temporary folder (TMPDIR, TMUX_TMPDIR) of all
#                         that the script starts
#   zarv_end_started      ends every process the script has started so far
#   zarv_marked MARK      the processes that carry MARK in `ZARV_RUNS`
#   zarv_running PID      PID exists and is not a zombie
#   zarv_poll COMMAND...  runs COMMAND until it succeeds, for up to 20 s
#   zarv_left_in DIR      what stands in DIR, comma-separated (nothing: empty)
#   zarv_tmux SOCKET SESSION COMMAND
#                         COMMAND in a new 80 x 25 tmux session
#   zarv_xvfb FILES ARGS...
#                         an Xvfb with ARGS; sets `zarv_display` and
#                         `zarv_xvfb_pid`
#   zarv_await_window PID LOG
#                         process PID's window is up; sets `zarv_wid`
#   zarv_failing          what the script prints from here on is its report
#                         of a failure, which the first process shows
#
# Every command that may fail does so inside a condition: the scripts' ERR
# traps report a failed test.
#
# The script runs in a child of the process its caller started. That first
# process only waits: once the child has ended, or a SIGINT, SIGTERM or
# SIGHUP has come, it ends every process the script started, then exits with
# the child's status or dies by the signal, as a caller's loop expects of an
# interrupted command. A failure's report is shown only once all those
# processes have ended, and only when no signal came: a failure that the
# signal brought about (Ctrl+C reaches the script's commands and its X
# server too) or the cleanup did must not follow, nor come before, the line
# that says the run was interrupted. The script's own traps could not do
# this: bash 5.2 runs a trap that falls due during a command substitution
# with its parser still inside the `$(`, where the trap's text fails to
# parse and the signal is lost or bash exits with status 2; and an ERR trap
# for the command the signal cut short can run, and exit, inside the
# signal's trap before that does anything. The first process runs no
# command substitution while its traps are set.
#
# What the script started is found by a mark in the environment: the first
# process adds one to `ZARV_RUNS` for the child, and every process the child
# starts inherits it, tmux servers and what runs in them too. So nothing
# needs recording before a signal can come, a game of the same build run
# elsewhere is left alone, and a process id the kernel has given to another
# process since is never signalled.

# The processes that carry MARK $1. Not this shell, nor the subshell and the
# grep of this search, which carry it too when this shell does.
zarv_marked() {
  local file pid
  for file in $(grep -lzE "^ZARV_RUNS=(.* )?$1( |\$)" /proc/[0-9]*/environ 2>/dev/null || true); do
    pid=${file#/proc/}
    pid=${pid%/environ}
    if [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && zarv_running "$pid"; then
      echo "$pid"
    fi
  done
}

# SIGTERM to every process that carries MARK $1, again to any that a dying
# one starts, then SIGKILL to any left after a second, and a wait for those
# to be gone: none may write in the work folder once it is being removed.
zarv_end_marked() {
  local pids
  for _ in $(seq 20); do
    pids=$(zarv_marked "$1")
    [ -n "$pids" ] || return 0
    kill -TERM $pids 2>/dev/null || true
    kill -CONT $pids 2>/dev/null || true  # a stopped process acts on it only when continued
    sleep 0.05
  done
  for _ in $(seq 20); do
    pids=$(zarv_marked "$1")
    [ -n "$pids" ] || return 0
    kill -KILL $pids 2>/dev/null || true
    sleep 0.05
  done
}

zarv_end_started() { zarv_end_marked "${ZARV_RUNS##* }"; }

zarv_running() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # The name in parentheses may hold blanks; the state letter follows it.
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Every wait polls up to this deadline: a busy machine is slow, not broken.
zarv_poll() {
  local end=$((SECONDS + 20))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

zarv_left_in() {
  local left
  left=$(find "$1" -mindepth 1 -maxdepth 3 -printf '%P\n')
  echo "${left//$'\n'/, }"
}

# A session with no configuration and none of the caller's display.
zarv_tmux() {
  env -u DISPLAY tmux -L "$1" -f /dev/null new-session -d -s "$2" -x 80 -y 25 "$3"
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

# A failing script calls this before it says why: its output goes to the
# report, which waits in the work folder for the first process.
zarv_failing() { exec >>"$zarv_work/failure" 2>&1; }

# The first process: see the top of this file.
if [ "${ZARV_PARENT:-}" != "$PPID" ]; then
  # The child runs with the options bash was given (`bash -x SCRIPT` traces
  # the script), but not those that make it read commands from elsewhere, nor
  # those of an interactive shell (`bash -i SCRIPT`): with job control, a
  # child in a process group of its own would be stopped as it took the
  # terminal. This process has no job control either, so that Ctrl+C reaches
  # all, and its own polling is not worth a trace.
  { zarv_option=${-//[cimsH]/}; set +xvm; } 2>/dev/null
  zarv_options=()
  [ -z "$zarv_option" ] || zarv_options=("-$zarv_option")
  for zarv_option in pipefail posix; do
    ! shopt -qo "$zarv_option" || zarv_options+=(-o "$zarv_option")
  done
  # An interactive shell (`bash -i SCRIPT`) has its own handling of Ctrl+C:
  # it can miss a trapped one, and once the trap is gone it exits, with
  # status 130 or even 0, rather than die by it. So this process becomes a
  # plain shell first, in the same process group.
  case $- in *i*) exec bash "${zarv_options[@]}" "$0" "$@" ;; esac
  set +e  # a `sleep` cut short by the signal must not end this process
  zarv_signal=""
  trap 'zarv_signal=${zarv_signal:-INT}' INT
  trap 'zarv_signal=${zarv_signal:-TERM}' TERM
  trap 'zarv_signal=${zarv_signal:-HUP}' HUP
  # Short: tmux's sockets, `$zarv_work/tmux-UID/NAME`, must fit in a socket
  # address (107 bytes), and a script run by another has its work folder in
  # that one's. The scripts' socket names have up to 16 bytes.
  zarv_mark=zarv-$$-$RANDOM
  zarv_work=${TMPDIR:-/tmp}/$zarv_mark
  if [ $((${#zarv_work} + ${#UID} + 23)) -gt 107 ]; then
    echo "FAIL: the temporary folder's path, ${TMPDIR:-/tmp}, is too long for a tmux socket in it"
    exit 1
  fi
  mkdir -m 700 "$zarv_work"
  zarv_child=""
  if [ -z "$zarv_signal" ]; then
    # What the processes make in the temporary folder lands in the work
    # folder, and goes with it however the script ends: tmux leaves its
    # socket when its server ends, and a program cut short what it had made.
    ZARV_PARENT=$$ ZARV_WORK=$zarv_work ZARV_RUNS="${ZARV_RUNS:-} $zarv_mark" \
      TMPDIR=$zarv_work TMUX_TMPDIR=$zarv_work bash "${zarv_options[@]}" "$0" "$@" &
    zarv_child=$!
  fi
  # A reader that Ctrl+C ended too (`| tee`) must not end this process
  # before its cleanup; the child, started before this, keeps SIGPIPE.
  trap '' PIPE
  # Polled: a signal just before `wait` started would leave it waiting for
  # the whole run.
  while [ -z "$zarv_signal" ] && kill -0 "$zarv_child" 2>/dev/null; do sleep 0.1; done
  zarv_status=0
  [ -n "$zarv_signal" ] || wait "$zarv_child" || zarv_status=$?
  zarv_said=""
  if [ -n "$zarv_signal" ]; then
    echo "FAIL: interrupted by SIG$zarv_signal"
    zarv_said=yes
    # The child is ended below by SIGKILL, which bash would report.
    [ -z "$zarv_child" ] || disown "$zarv_child" 2>/dev/null
  fi
  # The cleanup ignores the signals, as do the commands it starts, so that
  # none cuts it short; one that comes meanwhile ends this process after it.
  (
    trap '' INT TERM HUP
    # Between its fork and its exec the child does not carry the mark yet,
    # and takes a SIGTERM with this process's trap: SIGKILL, which none takes.
    [ -z "$zarv_signal" ] || [ -z "$zarv_child" ] || kill -KILL "$zarv_child" 2>/dev/null
    zarv_end_marked "$zarv_mark"
  ) &
  # `wait` returns early when a signal comes: wait again while it runs.
  until wait $! || ! kill -0 $! 2>/dev/null; do :; done
  # By now a signal that came before the child ended has run its trap here.
  if [ -z "$zarv_signal" ]; then
    [ ! -e "$zarv_work/failure" ] || cat "$zarv_work/failure"
  elif [ -z "$zarv_said" ]; then
    echo "FAIL: interrupted by SIG$zarv_signal"
  fi
  (
    trap '' INT TERM HUP
    rm -rf "$zarv_work"
  ) &
  until wait $! || ! kill -0 $! 2>/dev/null; do :; done
  if [ -n "$zarv_signal" ]; then
    trap - "$zarv_signal"
    kill -s "$zarv_signal" $$
  fi
  exit "$zarv_status"
fi
zarv_work=$ZARV_WORK
