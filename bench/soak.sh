#!/usr/bin/env bash
# The long random-play soak: many more games than the test suite plays, on
# every level and both variants, in a Release build. Each batch runs the six
# level-and-variant cases side by side. It stops after the first batch with a
# failure; the log shows its time of day and the key script that replays it
# with BUILD/tests/replay/zarv_replay SCRIPT SECONDS.
# Usage: bench/soak.sh [batches] [games-per-batch] [commands-per-game] [build-dir]
set -euo pipefail
source "${0%"${0##*/}"}../tools/procs.sh"
cd "$(dirname "$0")/.."
batches="${1:-25}"
games="${2:-40}"
commands="${3:-3000}"
build="${4:-build-soak}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZARV_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarv_tests zarv_replay >/dev/null
logs="$build/soak-logs"
mkdir -p "$logs"
for ((batch = 0; batch < batches; batch++)); do
  first=$((batch * games))
  echo "games $first to $((first + games - 1)), $commands commands each"
  pids=()
  for shard in 0 1 2 3 4 5; do
    ZARV_SOAK_FIRST_GAME=$first ZARV_SOAK_GAMES=$games ZARV_SOAK_COMMANDS=$commands \
      GTEST_TOTAL_SHARDS=6 GTEST_SHARD_INDEX=$shard \
      "$build/zarv_tests" --gtest_filter='*Soak*' >"$logs/batch$batch-shard$shard.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for shard in 0 1 2 3 4 5; do
    if ! wait "${pids[$shard]}"; then
      failed=1
      echo "FAILED: $logs/batch$batch-shard$shard.log"
      grep -m1 -A1 "Which is" "$logs/batch$batch-shard$shard.log" || true
    fi
  done
  [ "$failed" = 0 ] || exit 1
done
echo "all $((batches * games)) games of each case passed"
