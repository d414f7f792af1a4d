#!/usr/bin/env bash
# End to end in the window under Xvfb: the window opens with its class and
# is found by the game's process id, keys typed with xdotool reach the game,
# a screenshot matches the window's own picture of the screen; the main
# screen is saved as a PNG; "/" on the spreadsheet opens a shell in an xterm,
# and the sheet comes back when it exits; the process ends with status 0 when
# its window is closed or destroyed from outside, and with a message and
# status 1 when its X connection is killed. On servers that reset when their
# last client leaves, the window opens at every start. A display that answers
# but refuses OpenGL sends the game to the terminal, or, with none, ends it in
# one line.
# Every wait polls up to a generous deadline, and every failure says where.
# A line "part: NAME" marks the start of each part (interrupt.sh waits for it).
# Usage: window.sh path/to/ZARV32 path/to/zarv_window_tool
# The PNG goes to $ZARV_SCREENSHOT, else beside the window tool.
set -Eeuo pipefail
source "${0%"${0##*/}"}../../tools/procs.sh"
zarv=$(realpath "$1")
tool=$(realpath "$2")
work=$zarv_work
screenshot=${ZARV_SCREENSHOT:-$(dirname "$tool")/window.png}
sock=window
zpid=""
show_stderr() {
  if [ -s "$work/stderr" ]; then
    echo "--- the game's stderr ---"
    cat "$work/stderr"
  fi
}
fail() {
  zarv_failing
  echo "FAIL: $*"
  show_stderr
  exit 1
}
# A command that fails outside a condition stops the test: say which.
trap 'status=$?; zarv_failing; echo "FAIL: line $LINENO: \`$BASH_COMMAND\` exited with status $status"; show_stderr' ERR
# Graphics drivers keep memory to the end; that is not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Polls `command...` until it succeeds, for up to 20 s, else fails with
# `what` and what the command last left in $work/why.
# Usage: wait_for WHAT COMMAND...
wait_for() {
  local what=$1
  shift
  rm -f "$work/why"
  zarv_poll "$@" || fail "$what$(cat "$work/why" 2>/dev/null) (waited 20 s)"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts an Xvfb with `args...`, its files named `name`, and sets `display`.
start_xvfb() {
  local name=$1
  shift
  zarv_xvfb "$work/$name" "$@" || fail "Xvfb $* did not start: $(cat "$work/$name.log")"
  display=$zarv_display
}
# The screen holds the window at its smaller size with room for an xterm
# beside it. The server outlives the games, so none starts on a server that is
# resetting because the one before has left it.
start_xvfb xvfb -noreset -screen 0 1280x768x24
export DISPLAY=$display

# Starts the game and sets `wid` to its window, found by the process that
# owns it (_NET_WM_PID). The shell is a plain one in xterm, whatever the
# machine prefers.
start_game() {
  TERMINAL=xterm SHELL=/bin/sh "$zarv" >"$work/stdout" 2>"$work/stderr" &
  zpid=$!
  zarv_await_window "$zpid" "$work/xvfb.log" || fail "no window owned by the game's process (waited up to 20 s)"
  wid=$zarv_wid
}

ended() { ! zarv_running "$zpid"; }
# Waits for the game to end after `what` happened at `since` (ms); sets
# `status`. It must end within a second; bench/run.sh measures that, and
# here only a far longer wait is a failure.
expect_end() {
  local what=$1 since=$2
  zarv_poll ended || fail "the program did not end within 20 s when $what"
  echo "ended $(($(now_ms) - since)) ms after $what"
  status=0
  wait "$zpid" || status=$?
  zpid=""
}

echo "part: first"
start_game
xprop -id "$wid" WM_CLASS | grep -qF '"zarv32", "ZARV32"' ||
  fail "window class is $(xprop -id "$wid" WM_CLASS)"
# No window manager places it: put it where the whole window is on screen.
xdotool windowmove --sync "$wid" 0 0
xdotool windowfocus --sync "$wid"
read -r width height < <(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')

# The level question, answered; the colour question follows.
xdotool type --delay 50 "B"
xdotool key Return

# The screenshot matches the window's own picture of the colour question.
shot_matches() {
  xwd -silent -id "$wid" >"$work/shot.xwd" &&
    "$tool" expect "$width" "$height" "B|" "$work/shot.xwd" "$work/expected.ppm" >"$work/why" 2>&1
}
wait_for "the screenshot differs from the expected picture: " shot_matches

# The window's text screen, read back from a screenshot, into `text`.
read_screen() {
  xwd -silent -id "$wid" >"$work/text.xwd" && text=$("$tool" text "$work/text.xwd")
}
shows() { read_screen && grep -qF -- "$1" <<<"$text"; }
wait_text() {
  zarv_poll shows "$1" || fail "no \"$1\" in the window after 20 s; it shows:
$text"
}

xdotool type --delay 50 "Y"
xdotool key Return
xdotool type --delay 50 "C"
xdotool key Return
wait_text "Strike any key to begin your mission..."
xdotool key space
wait_text "Command ?"
xwd -silent -id "$wid" >"$work/main.xwd"
"$tool" png "$work/main.xwd" "$screenshot" || fail "no PNG of the main screen"

echo "part: shell"
# The spreadsheet, then "/": an xterm runs the shell, started as a program
# with its arguments and given nothing but what is typed into it.
header="       A         B         C         D         E         F         G         H"
xdotool type --delay 50 "F"
xdotool key Return
wait_text "$header"
sheet=$(sed -n 4,24p <<<"$text")
xdotool type "/"
child_of() { pgrep -P "$1" | head -1; }
found_xterm() { xterm=$(child_of "$zpid") && [ -n "$xterm" ]; }
wait_for "no terminal emulator started" found_xterm
[ "$(tr '\0' ' ' <"/proc/$xterm/cmdline")" = "$(command -v xterm) -e /bin/sh " ] ||
  fail "the terminal emulator was started as: $(tr '\0' ' ' <"/proc/$xterm/cmdline")"
found_xterm_window() { xwin=$(xdotool search --pid "$xterm" 2>/dev/null | head -1) && [ -n "$xwin" ]; }
wait_for "no window of the xterm" found_xterm_window
xdotool windowmove --sync "$xwin" 700 0  # off the game's window
# The shell is started by the xterm once its window is up: wait for it.
found_shell() {
  shell=$(child_of "$xterm") && [ -n "$shell" ] &&
    tr '\0' ' ' <"/proc/$shell/cmdline" >"$work/why" 2>/dev/null &&
    [ "$(cat "$work/why")" = "/bin/sh " ]
}
wait_for "no /bin/sh under the xterm; its child runs: " found_shell
wait_text "Type EXIT to return to program..."
xdotool windowfocus --sync "$xwin"
xdotool type --delay 20 "echo zarv-shell-\$\$ >$work/shell.out"
xdotool key Return
wait_for "the shell's first command did not run" test -s "$work/shell.out"
[ "$(cat "$work/shell.out")" = "zarv-shell-$shell" ] ||
  fail "the shell's first command did not run as typed: $(cat "$work/shell.out")"
xdotool type --delay 20 "exit"
xdotool key Return
xterm_gone() { ! zarv_running "$xterm"; }
wait_for "the xterm stayed after the shell's exit" xterm_gone
wait_text "$header"
[ "$(sed -n 4,24p <<<"$text")" != "$sheet" ] || fail "the sheet after the shell is not a fresh one"
xdotool windowfocus --sync "$wid"
xdotool key Tab
wait_text "Command ?"

echo "part: ends"
"$tool" close "$wid"
expect_end "its window closed" "$(now_ms)"
[ "$status" = 0 ] || fail "exit status $status after a close"

start_game
"$tool" destroy "$wid"
expect_end "its window was destroyed" "$(now_ms)"
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed"

start_game
xdotool windowkill "$wid"  # closes the program's X connection
expect_end "its X connection was killed" "$(now_ms)"
[ "$status" != 0 ] || fail "exit status 0 after the X connection was lost"
[ "$(wc -l <"$work/stderr")" = 1 ] && grep -q "lost the connection" "$work/stderr" ||
  fail "no one-line message about the lost connection"

echo "part: reset"
# Servers that reset when their last client leaves (Xvfb's default, xvfb-run,
# an xinit session with the game alone): the game, a fresh server's only
# client while it starts, gets its window every time. A reset between two
# of its connections refuses the second only now and then; the server's log
# of connections shows every such gap.
# Usage: connection_held LOG PID: PID connected, and always had a connection
# open in LOG from its first on.
connection_held() {
  awk -v pid="$2" '
    !match($0, /client [0-9]+ /) { next }
    { client = substr($0, RSTART + 7, RLENGTH - 8) }
    / connected from / && index($0, "pid=" pid " ") { mine[client] = 1; open++; seen = 1 }
    / disconnected$/ && (client in mine) { delete mine[client]; if (--open == 0) gap = 1 }
    END { exit gap || !seen }' "$1"
}
for start in $(seq 10); do
  start_xvfb "reset$start" -screen 0 1024x768x24
  DISPLAY=$display "$zarv" </dev/null >"$work/stdout" 2>"$work/stderr" &
  zpid=$!
  DISPLAY=$display zarv_await_window "$zpid" "$work/reset$start.log" ||
    fail "start $start on a server that resets: no window (waited up to 20 s)"
  connection_held "$work/reset$start.log" "$zpid" ||
    fail "start $start: the game left the display with no connection open before its window was up:
$(cat "$work/reset$start.log")"
  DISPLAY=$display "$tool" close "$zarv_wid"
  expect_end "its window closed, on a server that resets" "$(now_ms)"
  [ "$status" = 0 ] || fail "exit status $status after a close, on a server that resets"
  kill "$zarv_xvfb_pid"
done

echo "part: no-glx"
# A display that answers but has no OpenGL: freeglut cannot open the window
# after the first look said yes.
start_xvfb nogl -noreset -extension GLX -screen 0 1024x768x24
# With no terminal: one line of our own on stderr and status 1.
DISPLAY=$display "$zarv" </dev/null >"$work/stdout" 2>"$work/stderr" &
zpid=$!
expect_end "the display refused the window" "$(now_ms)"
[ "$status" = 1 ] || fail "exit status $status when the display refused the window"
[ "$(wc -l <"$work/stderr")" = 1 ] && grep -q "^ZARV32: .*no terminal to play in" "$work/stderr" ||
  fail "not one line of our own about the refused window"
# In a terminal: the game is played there.
zarv_tmux "$sock" zarv "DISPLAY=$display '$zarv' 2>'$work/stderr'"
pane_shows() { tmux -L "$sock" capture-pane -p -t zarv | grep -qF -- "$1"; }
wait_for "the terminal shows no first question after the refused window" \
  pane_shows "emeritus player"
[ ! -s "$work/stderr" ] || fail "the terminal game printed on stderr"
echo "PASS"
