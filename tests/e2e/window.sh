#!/usr/bin/env bash
# End to end in the window under Xvfb: the window opens with its class, keys
# typed with xdotool reach the game, a screenshot matches the window's own
# picture of the screen, and the process ends with status 0 when its window
# is closed or destroyed from outside, and with a message and status 1 when
# its X connection is killed.
# Usage: window.sh path/to/ZARV32 path/to/zarv_window_tool
set -euo pipefail
zarv=$(realpath "$1")
tool=$(realpath "$2")
work=$(mktemp -d)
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
# must not reset when the display probe, its only client, disconnects.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# Starts the game and sets `wid` to its window.
start_game() {
  "$zarv" >"$work/stdout" 2>"$work/stderr" &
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
