#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for a bounded time
# (seconds, 30 by default), several at once, from its seed corpus in tests/fuzz/corpus.
# Fails when any target finds a crash, a sanitizer report, a broken check, a leak or a hang;
# the input that shows it is kept in build-fuzz/findings/. A longer run:
#
#     bash scripts/fuzz.sh 3600
#
# New inputs found on the way are kept in build-fuzz/corpus/ (the repository's seeds are not
# changed), so a later run goes on from them.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$src/build-fuzz"
targets=(sap k7 m7 rom asm frame state)
bash "$src/scripts/deps.sh" test

cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRA_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

mkdir -p "$build/findings" "$build/logs"
run_one() {
    local t="$1" seconds="$2" src="$3" build="$4"
    mkdir -p "$build/corpus/$t"
    # -max_len keeps the assembler's recursion and the disk requests within realistic sizes;
    # a run longer than 10 s on one input is a hang.
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$build/tests/fuzz/fuzz_$t" "$build/corpus/$t" "$src/tests/fuzz/corpus/$t" \
        -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
        >"$build/logs/$t.log" 2>&1
    echo $? >"$build/logs/$t.status"
}
export -f run_one
jobs="$(nproc)"
[ "$jobs" -gt ${#targets[@]} ] && jobs=${#targets[@]}
rm -f "$build"/logs/*.status
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$src" "$build"

failed=0
for t in "${targets[@]}"; do
    log="$build/logs/$t.log"
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    if [ "$(cat "$build/logs/$t.status" 2>/dev/null)" = 0 ] &&
       ! grep -qE '==ERROR|SUMMARY: |deadly signal|ostra fuzz:' "$log"; then
        echo "fuzz_$t: ${runs:-?} inputs in ${seconds} s, no finding"
    else
        failed=1
        echo "fuzz_$t: FINDING (log $log, input in $build/findings/):"
        tail -40 "$log"
    fi
done
[ "$failed" -eq 0 ]
