#!/usr/bin/env bash
# Builds ZARV32 and starts it: in a window when a display is there, else in
# this terminal. Its build folder is its own, so the tests' build is not
# rebuilt without them.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
zarv_install_deps
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARV_TESTS=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target ZARV32
exec build-play/src/app/ZARV32
