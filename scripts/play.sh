#!/usr/bin/env bash
# Builds and starts Velmora. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target velmora -j "$(nproc 2>/dev/null || echo 2)"
if [ $# -eq 0 ]; then
  # Until the game's window exists, the main job is checking the balance document.
  set -- balance validate assets/spec/balance.json
fi
exec build/bin/velmora "$@"
