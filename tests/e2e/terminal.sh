#!/usr/bin/env bash
# End to end in a terminal with no display, under tmux. One game answers the
# three questions and reaches the command prompt; a command line pasted in one
# write runs; a stop that cannot happen (the game's process group is orphaned
# under `sh -c`) leaves the game in charge of the terminal; shrinking the
# terminal shows the notice and keys typed behind it do nothing; the
# spreadsheet's "/" shell gets the terminal, survives signals sent to the game
# and gives the terminal back; QUIT ends the game with status 0. Further games
# end by a signal: at the prompt, while the shell runs, by a crash, and with a
# terminal that stopped reading. A game started by a job-control shell is
# stopped and continued. Started by the player's bash (an interactive one,
# in tmux or nested in another), a game whose "/" shell (dash, or bash)
# runs is stopped by that shell or from outside, with a job of the shell
# reading lines or single keys, twice in quick succession, by SIGSTOP and
# continued in the background, then brought back with one "fg"; or it ends
# held stopped or as the shell runs a job. The player's shell is never
# stopped, keeps the terminal and answers; nothing of the game's shell
# outlives the game. After every end the terminal must be sane.
# A line "part: NAME" marks the start of each part (interrupt.sh waits for it).
# Usage: terminal.sh path/to/ZARV32
set -Eeuo pipefail
source "${0%"${0##*/}"}../../tools/procs.sh"
zarv=$(realpath "$1")
work=$zarv_work
sock=e2e
frozen=frozen
frozen_server=""
t=""            # the tmux session the helpers act on
server=$sock    # and its server
tm() { tmux -L "$server" "$@"; }

screen_text() { tm capture-pane -p -t "$t"; }

fail() {
  zarv_failing
  echo "FAIL ($t): $*"
  echo "--- screen ---"
  [ -n "$frozen_server" ] && kill -CONT "$frozen_server" 2>/dev/null
  screen_text 2>/dev/null || true
  exit 1
}
trap 'fail "line $LINENO: $BASH_COMMAND"' ERR

poll() { zarv_poll "$@" 2>/dev/null; }
shows() { screen_text | grep -qF -- "$1"; }
wait_for() { poll shows "$1" || fail "no \"$1\" on the screen"; }
flag_is() { [ "$(tm display-message -p -t "$t" "#{$1}")" = "$2" ]; }
wait_flag() { poll flag_is "$1" "$2" || fail "$1 is not $2 $3"; }
pane_tty() { tm display-message -p -t "$t" '#{pane_tty}'; }
mode() { stty -F "$(pane_tty)" -a | grep -ow -- '-\?icanon'; }
mode_is() { [ "$(mode)" = "$1" ]; }
gone() { ! zarv_running "$1"; }
# Process $1's state letter is $2: T while stopped.
state_of() { awk '{print $3}' "/proc/$1/stat" 2>/dev/null || echo gone; }
parent_of() { awk '{print $4}' "/proc/$1/stat" 2>/dev/null || echo gone; }
state_is() { [ "$(state_of "$1")" = "$2" ]; }
# The bytes process $1 has read, from its terminal or anywhere else.
read_bytes() { awk '/^rchar:/{print $2}' "/proc/$1/io"; }
has_read() { [ "$(read_bytes "$1")" -ge "$2" ]; }

# A game in tmux session `$1` under `sh -c`, with a plain shell for the "/"
# command whose prompt reads the same anywhere; its status and the terminal's
# mode are written when it ends.
start() {
  t=$1
  zarv_tmux "$server" "$t" \
    "env -u DISPLAY SHELL=/bin/sh PS1='zarv-prompt\$ ' '$zarv'; echo \$? > '$work/$t.status'; stty -a > '$work/$t.stty'; sleep 600"
}
# Tmux session `$1` running the job-control shell `$2` as the player's shell,
# with the prompt "job-prompt$" and its history and rc files in the work
# folder; sets `player`. A shell that exits leaves its pane dead, not gone.
under() {
  t=$1
  zarv_tmux "$server" "$t" "env -u DISPLAY HOME='$work' PS1='job-prompt\$ ' $2"
  tm set-option -t "$t" remain-on-exit on
  player=$(tm display-message -p -t "$t" '#{pane_pid}')
  wait_for "job-prompt\$"
}
# A game started by the player's shell with the variables `$1`; sets `pid`.
start_game() {
  type_line "$1 '$zarv'"
  to_prompt
  pid=$(pgrep -P "$player")
}
# A game in tmux session `$1`, started with the variables `$3` from the
# job-control shell `$2`.
start_under() {
  under "$1" "$2"
  start_game "$3"
}
game_pid() { pgrep -P "$(tm display-message -p -t "$t" '#{pane_pid}')"; }
type_line() {
  tm send-keys -t "$t" -l "$1"
  tm send-keys -t "$t" Enter
}
last_line_is() { [ "$(screen_text | grep -v '^$' | tail -1)" = "$1" ]; }

orders_gone() {
  shows "Command ?" && return 0
  screen_text | grep -qi "any key" && tm send-keys -t "$t" Space
  return 1
}
to_prompt() {
  wait_for "Are you a beginner, intermediate or emeritus player (B, I, or E, <cr>=I) ?"
  tm send-keys -t "$t" B Enter
  wait_for "Is this a color monitor (Y or N, <cr>=Y) ?"
  tm send-keys -t "$t" Y Enter
  wait_for "or Next Generation Zarv (C or N, <cr>= computer chooses) ?"
  tm send-keys -t "$t" C Enter
  # The orders screen waits for a key before the main screen comes.
  poll orders_gone || fail "no command prompt after the orders"
}
to_shell() {
  tm send-keys -t "$t" F Enter
  wait_for "       A         B         C         D         E         F         G         H"
  tm send-keys -t "$t" /
  wait_flag alternate_on 0 "while the shell runs"
  # Keys typed before the shell starts are set aside for the game.
  poll pgrep -P "$pid" >/dev/null || fail "the game started no shell"
  shell=$(pgrep -P "$pid")
  poll last_line_is "zarv-prompt\$" || fail "no prompt of the game's shell"
}
# Shell `$1`, named `$2`, answers a line typed at the terminal: it runs the
# line, and no other shell took it.
asked=0
answered() {
  by=$(screen_text | sed -n "s/^zarv-answer-$asked-//p")
  [ -n "$by" ] || flag_is pane_dead 1
}
answers() {
  asked=$((asked + 1))
  type_line "echo zarv-answer-$asked-\$\$"
  poll answered || fail "no shell answered"
  [ -n "$by" ] || fail "the terminal's shell exited: it was left without the terminal"
  [ "$by" = "$1" ] || fail "$2 did not answer (state $(state_of "$1")), process $by did"
}
answers_then_exits() {
  answers "$1" "the game's shell"
  type_line exit
  wait_flag alternate_on 1 "after the shell"
  wait_for "       A         B         C         D         E         F         G         H"
  tm send-keys -t "$t" Tab
  wait_for "Command ?"
}
# Process $1 runs, in the terminal's foreground group.
in_front() {
  local stat
  stat=$(ps -o stat=,pgid=,tpgid= -p "$1") || return 1
  set -- $stat
  [ "${1#T}" = "$1" ] && [ "$2" = "$3" ]
}
# Signal number $2 no longer waits for process $1 to take it (or the
# process is gone).
taken() {
  local key value
  { while read -r key value; do
      [ "$key" != ShdPnd: ] || return $((0x$value >> ($2 - 1) & 1))
    done <"/proc/$1/status"; } 2>/dev/null
  return 0
}
# The game's shells; $SHELL is started with no arguments, so bash's comes
# through a script that keeps it from reading any rc file.
printf '#!/bin/sh\nexec bash --norc\n' >"$work/bash"
chmod +x "$work/bash"
declare -A shells=([dash]=$(command -v dash) [bash]=$work/bash)

# The game ended with `status`; the terminal is as the game found it.
ended_sane() {
  poll test -s "$work/$t.stty" || fail "the program did not end"
  local status
  status=$(cat "$work/$t.status")
  [ "$status" = "$1" ] || fail "exit status $status, not $1"
  grep -qw icanon "$work/$t.stty" && grep -qw echo "$work/$t.stty" || fail "terminal left in raw mode"
  flag_is alternate_on 0 || fail "alternate screen still on"
  flag_is cursor_flag 1 || fail "cursor left hidden"
}

echo "part: first"
start main
to_prompt
row25=$(screen_text | sed -n 25p)
[[ "$row25" == "Press ? <Enter> for command list, Press F1 for help"* ]] ||
  fail "row 25 is \"$row25\""
pid=$(game_pid)

# 40 bytes and Enter in one write: more than the game's key buffer holds. The
# blanks are read past; "0" asks for the warp factor.
line="W$(printf '%38s' '')0"
[ "${#line}" = 40 ]
tm send-keys -t "$t" -l "$line"$'\r'
wait_for "New warp setting (0-10) ?"
tm send-keys -t "$t" 6 Enter
wait_for "Command ?"

# Under `sh -c` in tmux the process group is orphaned: the kernel discards
# the stop, so the game keeps the terminal and answers keys at once.
kill -TSTP "$pid"
tm send-keys -t "$t" -l "W$(printf '%38s' '')0"$'\r'
wait_for "New warp setting (0-10) ?"
flag_is alternate_on 1 || fail "the terminal was given back for a stop that did not happen"
mode_is -icanon || fail "cooked mode after a stop that did not happen"
tm send-keys -t "$t" 6 Enter
! state_is "$pid" T || fail "the game stopped"

tm resize-window -t "$t" -x 60 -y 20
wait_for "this one is 60 x 20"
# The keys must have been read while the notice stands, before it goes.
read_before=$(read_bytes "$pid")
tm send-keys -t "$t" QUIT Enter
poll has_read "$pid" $((read_before + 5)) || fail "the game did not read the keys typed behind the notice"
tm resize-window -t "$t" -x 80 -y 25
wait_for "Command ?"
shows "QUIT" && fail "keys typed behind the notice reached the game"
[ "$(screen_text | sed -n 25p)" = "$row25" ] || fail "row 25 changed behind the notice"

echo "part: shell"
# The spreadsheet, then "/": the shell gets the normal screen, with the line
# that tells how to come back above its prompt, and the mode the terminal had
# before the game.
tm send-keys -t "$t" F Enter
wait_for "       A         B         C         D         E         F         G         H"
sheet=$(screen_text | sed -n 4,24p)
tm send-keys -t "$t" /
wait_flag alternate_on 0 "while the shell runs"
wait_for "zarv-prompt\$"
shell=$(pgrep -P "$pid")
[ "$(tr '\0' ' ' <"/proc/$shell/cmdline")" = "/bin/sh " ] ||
  fail "the shell was started as: $(tr '\0' ' ' <"/proc/$shell/cmdline")"
[ "$(screen_text | grep -v '^$')" = $'Type EXIT to return to program...\nzarv-prompt$' ] ||
  fail "the shell's prompt does not follow the line that says how to come back"
mode_is icanon || fail "the shell got the terminal in raw mode"
# Ctrl+C and SIGINT are the shell's business; a stop and continue of the game
# leave the shell its terminal.
tm send-keys -t "$t" C-c
kill -INT "$pid"
kill -TSTP "$pid"
kill -CONT "$pid"
tm send-keys -t "$t" -l 'echo zarv-shell-$$'
tm send-keys -t "$t" Enter
wait_for "zarv-shell-$shell"
gone "$pid" && fail "the game ended while the shell ran"
flag_is alternate_on 0 || fail "the game took the terminal from the shell"
mode_is icanon || fail "the shell lost its mode"
tm send-keys -t "$t" -l exit
tm send-keys -t "$t" Enter
wait_flag alternate_on 1 "after the shell"
wait_for "       A         B         C         D         E         F         G         H"
mode_is -icanon || fail "terminal not in raw mode after the shell"
[ "$(screen_text | sed -n 4,24p)" != "$sheet" ] || fail "the sheet after the shell is not a fresh one"
shows "zarv-" && fail "the shell's text is on the game's screen"
tm send-keys -t "$t" Tab
wait_for "Command ?"
[ "$(screen_text | sed -n 25p)" = "$row25" ] || fail "row 25 after the sheet is \"$(screen_text | sed -n 25p)\""

tm send-keys -t "$t" QUIT Enter
wait_for "Would you like to play another game (<cr>=Y) ?"
tm send-keys -t "$t" N Enter
wait_for "Press any key to continue"
tm send-keys -t "$t" x
ended_sane 0

echo "part: signals"
# Signals that end the game: at the prompt, while the shell runs, a crash.
for case in INT:prompt:130 TERM:prompt:143 TERM:shell:143 SEGV:prompt:139 ABRT:prompt:134; do
  IFS=: read -r signal where status <<<"$case"
  start "$signal-$where"
  to_prompt
  pid=$(game_pid)
  [ "$where" = shell ] && to_shell
  kill "-$signal" "$pid"
  ended_sane "$status"
done

echo "part: job-control"
# A stop from a job-control shell: the terminal goes back to the shell, and
# "fg" gives it to the game again.
start_under job "/bin/sh -i" "SHELL=/bin/sh"
kill -TSTP "$pid"
wait_flag alternate_on 0 "while stopped"
mode_is icanon || fail "terminal left in raw mode while stopped"
poll state_is "$pid" T || fail "the game did not stop"
tm send-keys -t "$t" fg Enter
wait_flag alternate_on 1 "after fg"
wait_for "Command ?"
mode_is -icanon || fail "terminal not in raw mode after fg"
kill -TERM "$pid"
poll gone "$pid" || fail "SIGTERM did not end the game"
wait_flag alternate_on 0 "after the game"
mode_is icanon || fail "terminal left in raw mode"
flag_is cursor_flag 1 || fail "cursor left hidden"

echo "part: shell-stops"
# A stop while the spreadsheet's shell runs never strands the player, whose
# shell is a bash, with dash or bash as the game's shell. Under a job-control
# shell the game stops with a shell that stopped itself, and a game stopped
# from outside stops its shell, and the job the shell runs in the
# foreground, with any shell between them (a bash started in it): either
# way the player's shell gets its prompt, and one "fg"
# brings them back, also after two stops in quick succession. The job finds
# the terminal's mode it had: it reads the next line, or one key at once
# with no Enter. The shell answers the next command and "exit" brings the
# sheet back. A game that is ending does not stop with its shell, nor
# leaves the player's shell without the terminal. With none (under
# `sh -c`), a shell that stopped itself is continued at once.
tstp=$(kill -l TSTP)
declare -A stops_itself=([dash]='kill -STOP $$' [bash]=suspend)
for game_shell in dash bash; do
  start_under "stops-$game_shell" "bash --norc -i" "SHELL=${shells[$game_shell]} PS1='zarv-prompt\$ '"
  # Two stops in quick succession race with the game's handling of the
  # first: played twice, so that one at least comes while it does.
  for how in itself game job key twice twice nested; do
    to_shell
    job=""
    inner=""
    case $how in
      itself) type_line "${stops_itself[$game_shell]}" ;;
      game) kill -TSTP "$pid" ;;
      job | key | nested)
        parent=$shell
        if [ "$how" = nested ]; then
          # A shell started in the game's shell runs the job: it stops too.
          type_line "${shells[bash]}"
          poll pgrep -P "$shell" >/dev/null || fail "the game's shell started no shell"
          inner=$(pgrep -P "$shell")
          parent=$inner
        fi
        if [ "$how" != key ]; then
          type_line "sed -u 's/^/job-read: /'"
          name=sed
        else
          # Found running, it reads in the mode set before it started.
          type_line "stty -icanon min 1; dd bs=1 count=1 2>/dev/null | od -c; stty icanon"
          name=dd
        fi
        poll pgrep -x -P "$parent" "$name" >/dev/null || fail "the shell started no job"
        job=$(pgrep -x -P "$parent" "$name")
        kill -TSTP "$pid"
        ;;
      twice)
        # The second once the game has taken the first.
        kill -TSTP "$pid"
        end=$((SECONDS + 20))
        until taken "$pid" "$tstp" || [ "$SECONDS" -ge "$end" ]; do :; done
        kill -TSTP "$pid"
        ;;
    esac
    poll state_is "$pid" T || fail "the game did not stop when the shell stopped ($how)"
    poll state_is "$shell" T || fail "the shell did not stop with the game ($how)"
    [ -z "$job" ] || poll state_is "$job" T || fail "the shell's job did not stop with the game ($how)"
    [ -z "$inner" ] || poll state_is "$inner" T || fail "the shell in the game's shell did not stop with the game"
    poll last_line_is "job-prompt\$" || fail "no prompt of the job-control shell ($how)"
    type_line fg
    poll in_front "${job:-$shell}" || fail "one fg did not give the terminal back to the game's shell or its job ($how)"
    case $how in
      job | nested)
        type_line zarv-job-line
        wait_for "job-read: zarv-job-line"
        tm send-keys -t "$t" C-d
        ;;
      key)
        tm send-keys -t "$t" -l q
        poll shows "0000000   q" || fail "the job did not read a key without Enter: the terminal is in $(mode) mode"
        ;;
    esac
    [ -z "$job" ] || poll gone "$job" || fail "the shell's job did not end ($how)"
    if [ -n "$inner" ]; then
      answers "$inner" "the shell in the game's shell"
      type_line exit
      poll gone "$inner" || fail "the shell in the game's shell did not end"
    fi
    answers_then_exits "$shell"
  done
  # Ended while its shell stops itself, the game neither stops nor waits.
  to_shell
  type_line 'kill -TERM $PPID; kill -STOP $$'
  poll gone "$pid" || fail "the game did not end while its shell stopped itself"
  poll last_line_is "job-prompt\$" || fail "no prompt of the job-control shell after the end"
  answers "$player" "the player's shell"
done

start stops-orphaned
to_prompt
pid=$(game_pid)
to_shell
type_line 'kill -STOP $$'
answers_then_exits "$shell"
! state_is "$pid" T || fail "the game stopped"
kill -TERM "$pid"
ended_sane 143

# The player's shell a bash nested in another, which, unlike tmux with the
# process it runs, does not continue it at once if it stops: a game stopped
# by SIGSTOP while its shell runs, continued in the background and stopped
# again does not stop the player's shell, and one "fg" brings it back.
under nested "bash --norc -i"
type_line "PS1='nested-prompt\$ ' bash --norc -i"
poll last_line_is "nested-prompt\$" || fail "no prompt of the nested bash"
player=$(pgrep -P "$player")
start_game "SHELL=${shells[bash]} PS1='zarv-prompt\$ '"
to_shell
kill -STOP "$pid"
poll last_line_is "nested-prompt\$" || fail "the player's shell did not get its prompt when the game stopped"
kill -CONT "$pid"
poll taken "$pid" "$(kill -l CONT)" || fail "the game did not take the continue"
kill -TSTP "$pid"
poll state_is "$pid" T || fail "the game did not stop"
answers "$player" "the player's shell"
type_line fg
poll in_front "$shell" || fail "fg did not give the terminal back to the game's shell"
answers_then_exits "$shell"

echo "part: shell-ends"
# A game that ends while its shell runs leaves the player's shell (a bash)
# answering at the terminal, and none of its own shell's processes running.
# Each case: the game's shell, a job it runs, how the game is held, how it
# ends. A step is the names of signals sent to the game, or a line typed at
# the terminal: in the game's shell to hold the game (stopped, then maybe
# continued in the background), in the player's to end it ("kill %1" sends
# SIGTERM, then SIGCONT).
ends=(
  'bash||suspend|kill %1'
  'dash||kill -STOP $$|kill %1'
  'bash||TSTP|TERM CONT'
  'dash||TSTP CONT|kill %1'
  'dash|sleep 300||TERM'
)
# Signal $2 is taken or waits for a continue, with process $1 stopped.
settled() { taken "$1" "$2" || state_is "$1" T; }
# Sends the signals named $@ to the game, each once it is taken: a stop
# once the game has stopped.
signal_game() {
  for name; do
    kill "-$name" "$pid"
    if [ "$name" = TSTP ]; then
      poll state_is "$pid" T || fail "the game did not stop"
    else
      poll settled "$pid" "$(kill -l "$name")" || fail "the game did not take SIG$name"
    fi
  done
}
step() {
  if [[ $1 =~ ^[A-Z\ ]+$ ]]; then signal_game $1; else type_line "$1"; fi
}
under ends "bash --norc -i"
for case in "${ends[@]}"; do
  IFS='|' read -r game_shell job hold end <<<"$case"
  start_game "SHELL=${shells[$game_shell]} PS1='zarv-prompt\$ '"
  to_shell
  started=$shell
  if [ -n "$job" ]; then
    type_line "$job"
    poll pgrep -x -P "$shell" "${job%% *}" >/dev/null || fail "the shell started no job"
    started+=" $(pgrep -x -P "$shell" "${job%% *}")"
  fi
  if [ -n "$hold" ]; then
    step "$hold"
    poll last_line_is "job-prompt\$" || fail "no prompt of the player's shell while the game is held ($case)"
  fi
  step "$end"
  poll gone "$pid" || fail "the game did not end ($case)"
  for process in $started; do
    poll gone "$process" ||
      fail "$(tr '\0' ' ' <"/proc/$process/cmdline" || true)is left running, under process $(parent_of "$process") ($case)"
  done
  answers "$player" "the player's shell"
done

echo "part: frozen"
# A terminal that stopped reading (a frozen ssh link; here a stopped tmux):
# SIGTERM still ends the game. bench/run.sh measures how fast.
server=$frozen
start frozen
to_prompt
pid=$(game_pid)
frozen_server=$(tm display-message -p '#{pid}')
kill -STOP "$frozen_server"
# Each resize redraws the whole screen, until the terminal's buffer is full.
for _ in $(seq 60); do
  kill -WINCH "$pid"
  sleep 0.02
done
kill -TERM "$pid"
poll gone "$pid" || fail "SIGTERM did not end a game whose terminal stopped reading"
kill -CONT "$frozen_server"
frozen_server=""
ended_sane 143
echo "PASS"
