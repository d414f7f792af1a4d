#!/usr/bin/env bash
# End to end in the window under Xvfb: the window opens with its class, keys
# typed with xdotool reach the game, a screenshot matches the window's own
# picture of the screen; the main screen is saved as a PNG; "/" on the
# spreadsheet opens a shell in an xterm, and the sheet comes back when it
# exits; the process ends with status 0 when its window is closed or
# destroyed from outside, and with a message and status 1 when its X
# connection is killed.
# Usage: window.sh path/to/ZARV32 path/to/zarv_window_tool
# The PNG goes to $ZARV_SCREENSHOT, else beside the window tool.
set -euo pipefail
zarv=$(realpath "$1")
tool=$(realpath "$2")
work=$(mktemp -d)
screenshot=${ZARV_SCREENSHOT:-$(dirname "$tool")/window.png}
xvfb=""
zpid=""
cleanup() {
  [ -n "$zpid" ] && kill "$zpid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -s "$work/stderr" ] && { echo "--- stderr ---"; cat "$work/stderr"; }
  exit 1
}
# Graphics drivers keep memory to the end; that is not ours to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Xvfb picks a free display itself and writes its number once it listens; it
# must not reset when the display probe, its only client, disconnects. The
# screen holds the window at its smaller size with room for an xterm beside it.
Xvfb -displayfd 3 -noreset -screen 0 1280x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# Starts the game and sets `wid` to its window.
# The shell is a plain one in xterm, whatever the machine prefers.
start_game() {
  TERMINAL=xterm SHELL=/bin/sh "$zarv" >"$work/stdout" 2>"$work/stderr" &
  zpid=$!
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --name ZARV32 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window"
}

# Waits up to a second for the game to end; sets `status`.
expect_end() {
  for _ in $(seq 10); do
    kill -0 "$zpid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$zpid" 2>/dev/null && fail "the program did not end within a second when $1"
  status=0
  wait "$zpid" || status=$?
  zpid=""
}

start_game
xprop -id "$wid" WM_CLASS | grep -qF '"zarv32", "ZARV32"' ||
  fail "window class is $(xprop -id "$wid" WM_CLASS)"
# No window manager places it: put it where the whole window is on screen.
xdotool windowmove --sync "$wid" 0 0
xdotool windowfocus --sync "$wid"
read -r width height < <(xwininfo -id "$wid" 2>/dev/null | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}' ||
  xdotool getwindowgeometry "$wid" | awk '/Geometry/{split($2, g, "x"); print g[1], g[2]}')

# The level question, answered; the colour question follows.
xdotool type --delay 50 "B"
xdotool key Return

matched=""
for _ in $(seq 50); do
  xwd -silent -id "$wid" >"$work/shot.xwd"
  if "$tool" expect "$width" "$height" "B|" "$work/shot.xwd" "$work/expected.ppm" >"$work/compare.log" 2>&1; then
    matched=1
    break
  fi
  sleep 0.2
done
[ -n "$matched" ] || fail "screenshot differs from the expected picture: $(cat "$work/compare.log")"

# The window's text screen, read back from a screenshot.
screen_text() {
  xwd -silent -id "$wid" >"$work/text.xwd"
  "$tool" text "$work/text.xwd"
}
# Waits up to 15 s for `text` on the window's screen.
wait_text() {
  for _ in $(seq 150); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "no \"$1\" in the window; it shows:
$(screen_text)"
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

# The spreadsheet, then "/": an xterm runs the shell, started as a program
# with its arguments and given nothing but what is typed into it.
header="       A         B         C         D         E         F         G         H"
xdotool type --delay 50 "F"
xdotool key Return
wait_text "$header"
sheet=$(screen_text | sed -n 4,24p)
xdotool type "/"
xterm=""
for _ in $(seq 100); do
  xterm=$(pgrep -P "$zpid" || true)
  [ -n "$xterm" ] && break
  sleep 0.1
done
[ -n "$xterm" ] || fail "no terminal emulator started"
[ "$(tr '\0' ' ' <"/proc/$xterm/cmdline")" = "$(command -v xterm) -e /bin/sh " ] ||
  fail "the terminal emulator was started as: $(tr '\0' ' ' <"/proc/$xterm/cmdline")"
xwin=$(xdotool search --sync --pid "$xterm" | head -1)
xdotool windowmove --sync "$xwin" 700 0  # off the game's window
shell=$(pgrep -P "$xterm")
[ "$(tr '\0' ' ' <"/proc/$shell/cmdline")" = "/bin/sh " ] ||
  fail "the shell was started as: $(tr '\0' ' ' <"/proc/$shell/cmdline")"
wait_text "Type EXIT to return to program..."
xdotool windowfocus --sync "$xwin"
xdotool type --delay 20 "echo zarv-shell-\$\$ >$work/shell.out"
xdotool key Return
for _ in $(seq 50); do
  [ -s "$work/shell.out" ] && break
  sleep 0.1
done
[ "$(cat "$work/shell.out" 2>/dev/null)" = "zarv-shell-$shell" ] ||
  fail "the shell's first command did not run as typed"
xdotool type --delay 20 "exit"
xdotool key Return
for _ in $(seq 50); do
  kill -0 "$xterm" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$xterm" 2>/dev/null && fail "the xterm stayed after the shell's exit"
wait_text "$header"
[ "$(screen_text | sed -n 4,24p)" != "$sheet" ] || fail "the sheet after the shell is not a fresh one"
xdotool windowfocus --sync "$wid"
xdotool key Tab
wait_text "Command ?"

"$tool" close "$wid"
expect_end "its window closed"
[ "$status" = 0 ] || fail "exit status $status after a close"

start_game
"$tool" destroy "$wid"
expect_end "its window was destroyed"
[ "$status" = 0 ] || fail "exit status $status after the window was destroyed"

start_game
xdotool windowkill "$wid"  # closes the program's X connection
expect_end "its X connection was killed"
[ "$status" != 0 ] || fail "exit status 0 after the X connection was lost"
[ "$(wc -l <"$work/stderr")" = 1 ] && grep -q "lost the connection" "$work/stderr" ||
  fail "no one-line message about the lost connection"
echo "PASS"
