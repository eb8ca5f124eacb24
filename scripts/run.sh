#!/usr/bin/env bash
# Installs what is needed, builds Tessaroll, installs it into its own
# application folder (TESSAROLL_HOME, default ~/Tessaroll) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
home=${TESSAROLL_HOME:-$HOME/Tessaroll}
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAROLL_TESTS=OFF -DTESSAROLL_BENCH=OFF
cmake --build "$top/build-release"
cmake --install "$top/build-release" --prefix "$home"
exec "$home/tessaroll"
