#!/usr/bin/env bash
# Runs an end-to-end script with a temporary folder and a tmux socket folder
# of its own, and fails if the script leaves anything in them: all that its
# processes make there belongs in its work folder, which goes at its end.
# Else the script's status is this one's.
# Usage: leaves_no_files.sh SCRIPT ARGS...
set -Eeuo pipefail
source "${0%"${0##*/}"}../../tools/procs.sh"
tmp=$zarv_work/t
mkdir "$tmp"
status=0
TMPDIR=$tmp TMUX_TMPDIR=$tmp bash "$@" || status=$?
left=$(zarv_left_in "$tmp")
if [ -n "$left" ]; then
  echo "FAIL: $1 left files: $left"
  exit 1
fi
exit "$status"
