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
# SANE's test backend can deadlock its reader thread now and then as a scan
# ends (its threads are cancelled asynchronously); a test caught in that
# stops after its time limit, and the tests that failed run once more, each
# named in the output.
ctest --output-on-failure -j "$jobs" || {
  echo "test.sh: running the tests that failed once more"
  ctest --rerun-failed --output-on-failure -j "$jobs"
}
