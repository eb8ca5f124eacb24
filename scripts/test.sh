#!/usr/bin/env bash
# Installs what is needed, builds Tessaroll with its tests and benchmarks,
# and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${TESSAROLL_BUILD:-$top/build}
jobs=${TESSAROLL_JOBS:-$(nproc)}
# TESSAROLL_WERROR=ON (as CI sets it) makes compiler warnings errors.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSAROLL_WERROR="${TESSAROLL_WERROR:-OFF}"
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs"
