#!/usr/bin/env bash
# Counts the window's failed starts on X servers that reset when their last
# client leaves (Xvfb's default, xvfb-run, an xinit session with the game
# alone): each start gets a fresh Xvfb, and the game is its only client until
# its window is up. A start fails when the game ends, or has no window after
# 20 s; each failure's exit status and first line on stderr are counted.
# Usage: bench/starts.sh path/to/ZARV32 [starts]   (300 starts by default)
# Prints "STARTS starts, FAILED failed" last.
set -euo pipefail
source "${0%"${0##*/}"}../tools/procs.sh"
zarv=$(realpath "$1")
starts=${2:-300}
work=$zarv_work
# Graphics drivers keep memory to the end; that is not the game's to report.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

failed=0
: >"$work/failures"
for ((i = 1; i <= starts; i++)); do
  zarv_xvfb "$work/xvfb" -screen 0 1024x768x24 || { echo "Xvfb did not start" >&2; exit 1; }
  # No terminal: a refused window ends the game instead of sending it there.
  DISPLAY=$zarv_display "$zarv" </dev/null >/dev/null 2>"$work/stderr" &
  zpid=$!
  if ! DISPLAY=$zarv_display zarv_await_window "$zpid" "$work/xvfb.log"; then
    failed=$((failed + 1))
    if zarv_running "$zpid"; then
      echo "no window after 20 s" >>"$work/failures"
    else
      status=0
      wait "$zpid" || status=$?
      echo "status $status: $(head -1 "$work/stderr")" >>"$work/failures"
    fi
  fi
  zarv_end_started
  wait "$zpid" 2>/dev/null || true
  wait "$zarv_xvfb_pid" 2>/dev/null || true
done
sort "$work/failures" | uniq -c | sort -rn
echo "$starts starts, $failed failed"
