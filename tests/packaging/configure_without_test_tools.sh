#!/usr/bin/env bash
# The project configures and builds every program with GoogleTest and Python hidden from CMake,
# says that the tests are left out, and defines no test.
#
# Environment: CMAKE, CTEST, OSTRA_SOURCE_DIR, OSTRA_PROGRAMS (space-separated).
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$CMAKE" -S "$OSTRA_SOURCE_DIR" -B "$work/build" -DCMAKE_BUILD_TYPE=Debug \
         -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
         >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configuring"; }
grep -q "GoogleTest and Python 3 not found: the programs are built, the tests are not" "$work/configure.log" ||
  { cat "$work/configure.log"; fail "no message that the tests are left out"; }
"$CMAKE" --build "$work/build" -j4 >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "building"; }
for p in $OSTRA_PROGRAMS; do
  found="$(find "$work/build" -name "$p" -type f -perm -u+x)"
  [ -n "$found" ] || fail "$p was not built"
done
[ -z "$(find "$work/build" -name ostra_tests -type f)" ] || fail "the unit tests were built"
(cd "$work/build" && "$CTEST" -N) | grep -qx "Total Tests: 0" || fail "tests are defined"
echo "configured and built without GoogleTest and Python: $OSTRA_PROGRAMS"
