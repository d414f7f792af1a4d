#!/usr/bin/env bash
# End to end in a terminal with no display, under tmux: answer the three
# questions, reach the command prompt; stop and continue the process (the
# terminal is given back and taken again); shrink the terminal, type a command
# behind the notice, grow it back (nothing happened); open the spreadsheet, run
# a shell from it in the same terminal and come back to the game; quit, and
# check that the program exits 0 and leaves the terminal as it found it.
# Usage: terminal.sh path/to/ZARV32
set -euo pipefail
zarv=$(realpath "$1")
work=$(mktemp -d)
sock="zarv-e2e-$$"
tm() { tmux -L "$sock" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  tm capture-pane -p -t zarv 2>/dev/null || true
  exit 1
}

screen_text() { tm capture-pane -p -t zarv; }

# Waits up to 15 s for `text` on the screen (tmux drops trailing blanks).
wait_for() {
  local text=$1
  for _ in $(seq 150); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  fail "no \"$text\" on the screen"
}

# A plain shell with a prompt of its own, so its screen reads the same anywhere.
env -u DISPLAY tmux -L "$sock" -f /dev/null new-session -d -s zarv -x 80 -y 25 \
  "env -u DISPLAY SHELL=/bin/sh PS1='zarv-prompt\$ ' '$zarv'; echo \$? > '$work/status'; stty -a > '$work/stty'; sleep 600"

wait_for "Are you a beginner, intermediate or emeritus player (B, I, or E, <cr>=I) ?"
tm send-keys -t zarv B Enter
wait_for "Is this a color monitor (Y or N, <cr>=Y) ?"
tm send-keys -t zarv Y Enter
wait_for "or Next Generation Zarv (C or N, <cr>= computer chooses) ?"
tm send-keys -t zarv C Enter

# The orders screen waits for a key before the main screen comes.
for _ in $(seq 150); do
  screen_text | grep -qF "Command ?" && break
  if screen_text | grep -qi "press any key\|hit any key\|any key"; then tm send-keys -t zarv Space; fi
  sleep 0.1
done
wait_for "Command ?"
row25=$(screen_text | sed -n 25p)
[[ "$row25" == "Press ? <Enter> for command list, Press F1 for help"* ]] ||
  fail "row 25 is \"$row25\""

pid=$(pgrep -P "$(tm display-message -p -t zarv '#{pane_pid}')")
tty=$(tm display-message -p -t zarv '#{pane_tty}')
mode() { stty -F "$tty" -a | grep -ow -- '-\?icanon'; }
# Waits up to 5 s for tmux's `flag` to be `value`.
wait_flag() {
  for _ in $(seq 50); do
    [ "$(tm display-message -p -t zarv "#{$1}")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "$1 is not $2 $3"
}

kill -TSTP "$pid"
wait_flag alternate_on 0 "while stopped"
[ "$(mode)" = icanon ] || fail "terminal left in raw mode while stopped"
kill -CONT "$pid"
wait_flag alternate_on 1 "after continuing"
wait_for "Command ?"
[ "$(mode)" = -icanon ] || fail "terminal not in raw mode after continuing"

tm resize-window -t zarv -x 60 -y 20
wait_for "this one is 60 x 20"
tm send-keys -t zarv QUIT Enter
sleep 0.5
tm resize-window -t zarv -x 80 -y 25
wait_for "Command ?"
screen_text | grep -qF "QUIT" && fail "keys typed behind the notice reached the game"
[ "$(screen_text | sed -n 25p)" = "$row25" ] || fail "row 25 changed behind the notice"

# The spreadsheet, then "/": the shell gets the normal screen and the mode the
# terminal had before the game, and nothing but what is typed into it.
tm send-keys -t zarv F Enter
wait_for "       A         B         C         D         E         F         G         H"
sheet=$(screen_text | sed -n 4,24p)
tm send-keys -t zarv /
wait_flag alternate_on 0 "while the shell runs"
wait_for "zarv-prompt\$"
shell=$(pgrep -P "$pid")
[ "$(tr '\0' ' ' <"/proc/$shell/cmdline")" = "/bin/sh " ] ||
  fail "the shell was started as: $(tr '\0' ' ' <"/proc/$shell/cmdline")"
[ "$(screen_text | grep -v '^$')" = 'zarv-prompt$' ] || fail "the shell's first line is not a bare prompt"
[ "$(mode)" = icanon ] || fail "the shell got the terminal in raw mode"
# Ctrl+C in the shell is the shell's, not the game's.
tm send-keys -t zarv C-c
tm send-keys -t zarv -l 'echo zarv-shell-$$'
tm send-keys -t zarv Enter
wait_for "zarv-shell-$shell"
kill -0 "$pid" 2>/dev/null || fail "the game ended while the shell ran"
tm send-keys -t zarv -l exit
tm send-keys -t zarv Enter
wait_flag alternate_on 1 "after the shell"
wait_for "       A         B         C         D         E         F         G         H"
[ "$(mode)" = -icanon ] || fail "terminal not in raw mode after the shell"
[ "$(screen_text | sed -n 4,24p)" != "$sheet" ] || fail "the sheet after the shell is not a fresh one"
screen_text | grep -qF "zarv-" && fail "the shell's text is on the game's screen"
tm send-keys -t zarv Tab
wait_for "Command ?"
[ "$(screen_text | sed -n 25p)" = "$row25" ] || fail "row 25 after the sheet is \"$(screen_text | sed -n 25p)\""

tm send-keys -t zarv QUIT Enter
wait_for "Would you like to play another game (<cr>=Y) ?"
tm send-keys -t zarv N Enter
wait_for "Press any key to continue"
tm send-keys -t zarv x

for _ in $(seq 100); do
  [ -s "$work/stty" ] && break
  sleep 0.1
done
[ -s "$work/stty" ] || fail "the program did not end"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"
grep -qw icanon "$work/stty" && grep -qw echo "$work/stty" || fail "terminal left in raw mode"
[ "$(tm display-message -p -t zarv '#{alternate_on}')" = 0 ] || fail "alternate screen still on"
[ "$(tm display-message -p -t zarv '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
echo "PASS"
