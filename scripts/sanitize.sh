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
# Each test binary runs all of its tests in one process: the sanitizer
# runtime then starts once per binary instead of once per test, which keeps
# the pass within CI's time. A finding ends its binary and fails the pass; a
# leak is reported when the binary ends. The corpus replays run through ctest.
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 TESSAROLL_TEST_OUTPUT="$build/test-output"
logs="$build/sanitize-logs"
rm -rf "$logs" && mkdir -p "$logs" "$TESSAROLL_TEST_OUTPUT"
run_binary() {
  local exe=$1 log="$logs/$(basename "$1").log"
  if timeout 1800 "$exe" > "$log" 2>&1; then
    echo "$(basename "$exe"): passed"
  else
    echo "$(basename "$exe"): FAILED (exit $?)"
    grep -v -E '^\[ +(RUN|OK) +\]' "$log" | tail -n 200
    return 1
  fi
}
export -f run_binary
export logs
status=0
find tests -maxdepth 1 -name '*_tests' -type f -executable | sort \
  | xargs -P "$jobs" -I{} bash -c 'run_binary {}' || status=1
ctest --output-on-failure -j "$jobs" -R '^fuzz\.' || status=1
exit $status
