#!/usr/bin/env bash
# The long-game transcript: a key script of three whole games played on the
# headless front end, every screen printed. After an intended change to what
# the game shows, regenerate it on purpose and review the diff:
#
#   bash tools/replay.sh                 (builds, then rewrites the transcript)
#   bash tools/replay.sh --check REPLAY  (ctest: compares, shows the first differences)
set -euo pipefail
cd "$(dirname "$0")/.."
keys=tests/replay/long_game.keys
transcript=tests/replay/long_game.transcript
time_of_day=43200
if [ "${1:-}" = "--check" ]; then
  out=$(mktemp)
  trap 'rm -f "$out"' EXIT
  "$2" "$keys" "$time_of_day" >"$out"
  if ! diff -u "$transcript" "$out" | head -60; then :; fi
  cmp -s "$transcript" "$out" || { echo "transcript differs: run tools/replay.sh if the change is intended"; exit 1; }
  echo "transcript matches"
  exit 0
fi
build="${1:-build}"
cmake -S . -B "$build" -DZARV_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarv_replay >/dev/null
"$build/tests/replay/zarv_replay" "$keys" "$time_of_day" >"$transcript"
echo "wrote $transcript"
