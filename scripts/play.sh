#!/usr/bin/env bash
# Builds and starts Velmora. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The same configuration as scripts/test.sh, so running the tests after playing (or the other
# way round) reuses what is already built.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON >/dev/null
cmake --build build --target velmora -j "$(nproc 2>/dev/null || echo 2)"
# No arguments: the game in its window, against a game server started inside it.
exec build/bin/velmora "$@"
