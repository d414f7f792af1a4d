#!/usr/bin/env bash
# End to end in the window under Xvfb: the window opens, keys typed with
# xdotool reach the game, a screenshot matches the window's own picture of the
# screen, and closing the window ends the process with status 0.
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

for n in $(seq 90 190); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

"$zarv" >"$work/stdout" 2>"$work/stderr" &
zpid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name ZARV32 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window"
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
for _ in $(seq 100); do
  kill -0 "$zpid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$zpid" 2>/dev/null && fail "the program did not end when its window closed"
status=0
wait "$zpid" || status=$?
zpid=""
[ "$status" = 0 ] || fail "exit status $status"
echo "PASS"
