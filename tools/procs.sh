# Ends, when a script exits, every process it started, by process id: a game
# that ignores the hang-up of its terminal would otherwise spin on after a
# failed test. Sourced by the end-to-end tests and the bench scripts.
#
#   zarv_started PID...   keep PID and, at the end, whatever runs under it
#   zarv_end_started      SIGTERM to all of them, then SIGKILL to any left
#
# A process is kept with its start time, so that an id the kernel has since
# given to another process is left alone. Every command that may fail does so
# inside a condition: the scripts' ERR traps report a failed test.

zarv_kept=()

# Sets `zarv_start` to the start time of process $1 (clock ticks since boot),
# or to nothing when it is gone or a zombie.
zarv_start_time() {
  local stat fields
  zarv_start=""
  [[ "$1" =~ ^[0-9]+$ ]] || return 0
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  # The name in parentheses may hold blanks; the fields after it do not.
  read -ra fields <<<"${stat##*) }"
  [ "${fields[0]}" = Z ] || zarv_start=${fields[19]}
}

zarv_started() {
  local pid entry
  for pid; do
    zarv_start_time "$pid"
    [ -n "$zarv_start" ] || continue
    for entry in "${zarv_kept[@]}"; do
      [ "$entry" = "$pid:$zarv_start" ] && continue 2
    done
    zarv_kept+=("$pid:$zarv_start")
  done
}

# Entry $1 ("pid:start") is still that process, and not a zombie.
zarv_alive() {
  zarv_start_time "${1%%:*}"
  [ "$zarv_start" = "${1#*:}" ]
}

# Adds process $1's descendants to `zarv_tree`.
zarv_descendants() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null || true); do
    zarv_start_time "$child"
    [ -z "$zarv_start" ] || zarv_tree+=("$child:$zarv_start")
    zarv_descendants "$child"
  done
}

zarv_end_started() {
  local entry zarv_tree=() left=()
  # The whole tree first: once a parent ends, its children are no longer
  # found under it.
  for entry in "${zarv_kept[@]}"; do
    zarv_alive "$entry" || continue
    zarv_tree+=("$entry")
    zarv_descendants "${entry%%:*}"
  done
  zarv_kept=()
  [ ${#zarv_tree[@]} -gt 0 ] || return 0
  for entry in "${zarv_tree[@]}"; do
    kill -TERM "${entry%%:*}" 2>/dev/null || true
    kill -CONT "${entry%%:*}" 2>/dev/null || true  # a stopped process acts on it only when continued
  done
  for _ in $(seq 20); do
    left=()
    for entry in "${zarv_tree[@]}"; do
      zarv_alive "$entry" && left+=("$entry")
    done
    [ ${#left[@]} -gt 0 ] || return 0
    sleep 0.05
  done
  for entry in "${left[@]}"; do
    kill -KILL "${entry%%:*}" 2>/dev/null || true
  done
}
