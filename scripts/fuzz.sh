#!/usr/bin/env bash
# Runs each fuzz target for the given number of seconds (default 60) from its
# seed corpus in fuzz/corpus/<target>, with the address and undefined-
# behaviour sanitizers. New inputs and findings stay in the build folder
# (build-fuzz/runs/<target>). A finding in the project's own code fails the
# run; one whose first frame outside the sanitizer, fuzzer and C runtimes
# lies in a system library is reported only (to pass on to that library),
# and that target fuzzes on for the rest of its time.
#
#   scripts/fuzz.sh [seconds] [target ...]   targets: docdat ini tiffpages tiffpagedata imageload pdfpagewriter
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(docdat ini tiffpages tiffpagedata imageload pdfpagewriter)
"$top/scripts/deps.sh"
build=${TESSAROLL_FUZZ_BUILD:-$top/build-fuzz}
jobs=${TESSAROLL_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSAROLL_FUZZ=ON -DTESSAROLL_TESTS=OFF -DTESSAROLL_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target $(printf 'fuzz_%s ' "${targets[@]}")
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$top/scripts/sanitizers/lsan.supp"
export UBSAN_OPTIONS="suppressions=$top/scripts/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# "project" or "system": where the first frame of a finding's stack lies once
# the sanitizer, fuzzer and C library frames are set aside.
blame() {
  awk '
    /^ *#[0-9]+ 0x/ {
      if ($0 ~ / in (__interceptor_|__asan|__sanitizer|__ubsan|__lsan|fuzzer::|LLVMFuzzer|main )/ ||
          $0 ~ /\((\/usr)?\/lib\/x86_64-linux-gnu\/(libc|libm|libstdc\+\+|libgcc_s)\.so/ ||
          $0 ~ / in (malloc|calloc|realloc|free|operator new|operator delete|abort|raise|__libc_|_start)/)
        next
      if ($0 ~ /\((\/usr)?\/lib\//) print "system"; else print "project"
      exit
    }' "$1"
}

status=0
for t in "${targets[@]}"; do
  run=$build/runs/$t
  mkdir -p "$run/corpus" "$run/findings"
  echo "== $t: ${seconds}s"
  # A finding in a system library is reported and the target goes on for
  # the rest of its time; one in the project's own code ends it and fails
  # the run.
  end=$((SECONDS + seconds))
  part=0
  while [ $SECONDS -lt $end ]; do
    part=$((part + 1))
    log=$run/fuzz-$part.log
    if "$build/fuzz/fuzz_$t" -max_total_time=$((end - SECONDS)) -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$run/findings/" "$run/corpus" "$top/fuzz/corpus/$t" >"$log" 2>&1; then
      grep -E "^(#[0-9]+.*DONE|Done)" "$log" | tail -1 || true
      break
    fi
    where=$(blame "$log")
    echo "finding in $t ($where code); log: $log; input: $(ls -t "$run/findings" | head -1)"
    grep -m1 -E "ERROR:|invariant broken|SUMMARY" "$log" || true
    if [ "$where" != system ]; then
      status=1
      break
    fi
  done
done
exit $status
