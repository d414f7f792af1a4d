#!/usr/bin/env bash
# Builds ZARV32 and starts it: in a window when a display is there, else in
# this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
zarv_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARV_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ZARV32
exec build/src/app/ZARV32
