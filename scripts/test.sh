#!/usr/bin/env bash
# Builds everything and runs every test: the unit and machine tests, the same unit tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for 30 seconds
# each, and the end-to-end tests in a real window on an Xvfb server that this script starts
# and stops.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$src/scripts/deps.sh" test
# The tests are on, and configuring fails rather than leaving them out if a tool is missing.
tests=(-DOSTRA_TESTS=ON -DOSTRA_REQUIRE_TEST_TOOLS=ON)

cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
cmake --build "$src/build" -j"$jobs"

echo "== unit tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$src" -B "$src/build-asan" -DCMAKE_BUILD_TYPE=Debug -DOSTRA_SANITIZE=ON \
      -DOSTRA_UNIT_ONLY=ON "${tests[@]}" >/dev/null
cmake --build "$src/build-asan" -j"$jobs" --target ostra_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$src/build-asan/tests/ostra_tests" --gtest_brief=1

echo "== fuzz targets (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)"
bash "$src/scripts/fuzz.sh" "${OSTRA_FUZZ_SECONDS:-30}"

echo "== all tests (unit, machine, end-to-end on Xvfb)"
xvfb_log="$(mktemp)"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$xvfb_log")
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$xvfb_log"' EXIT
read -r -t 30 display <&3 || { echo "Xvfb did not start:"; cat "$xvfb_log"; exit 1; }
export DISPLAY=":$display"
cd "$src/build"
ctest --output-on-failure -j"$jobs"
