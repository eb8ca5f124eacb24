#!/usr/bin/env bash
# Builds Tessaroll with clang under AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer and runs every test; any finding fails the test
# that caused it. Kept lean: -O1, no benchmarks. Suppressions (third-party
# frames only, each with its reason) are in scripts/sanitizers/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build=${TESSAROLL_SANITIZE_BUILD:-$top/build-sanitize}
jobs=${TESSAROLL_JOBS:-$(nproc)}
supp=$top/scripts/sanitizers
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1" \
  -DTESSAROLL_SANITIZE=ON -DTESSAROLL_BENCH=OFF
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$supp/ubsan.supp:print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$jobs"
