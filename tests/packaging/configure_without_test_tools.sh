#!/usr/bin/env bash
# The project configures and builds every program when a tool that only the tests use is
# missing: each one hidden on its own, the others present, CMake names it, says that the tests
# are left out and defines no test. The build is made once (libsndfile hidden, the case that
# once stopped the run command); the others are configured only. Every program lands in the
# build folder itself.
#
# Environment: CMAKE, CTEST, OSTRA_SOURCE_DIR, OSTRA_PROGRAMS (space-separated).
set -euo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# pkg-config's own folders with every module but libsndfile's.
no_sndfile="$work/pkgconfig-without-sndfile"
mkdir -p "$no_sndfile"
IFS=: read -r -a pc_dirs <<<"$(pkg-config --variable pc_path pkg-config)"
for d in "${pc_dirs[@]}"; do
  for pc in "$d"/*.pc; do
    [ -e "$pc" ] && [ "$(basename "$pc")" != sndfile.pc ] && ln -sf "$pc" "$no_sndfile/"
  done
done

# configure NAME WHAT-IS-MISSING [ENV...] -- [CMAKE ARGS...]
configure() {
  local name="$1" missing="$2"; shift 2
  local envs=()
  while [ "$1" != -- ]; do envs+=("$1"); shift; done
  shift
  local build="$work/$name"
  env "${envs[@]}" "$CMAKE" -S "$OSTRA_SOURCE_DIR" -B "$build" -DCMAKE_BUILD_TYPE=Debug "$@" \
      >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "configuring without $missing"; }
  grep -q "$missing not found: the programs are built, the tests are not" "$work/$name.log" ||
    { cat "$work/$name.log"; fail "no message that $missing is missing and the tests are left out"; }
  (cd "$build" && "$CTEST" -N) | grep -qx "Total Tests: 0" || fail "tests are defined without $missing"
}

configure no-gtest GoogleTest -- -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
configure no-python "Python 3" -- -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON
configure no-x11 "X11's headers" -- -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON
configure no-sndfile libsndfile "PKG_CONFIG_LIBDIR=$no_sndfile" --
configure none "GoogleTest, Python 3, libsndfile and X11's headers" "PKG_CONFIG_LIBDIR=$no_sndfile" -- \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON

# The test command's configuration asks for them all: a missing one stops it.
if PKG_CONFIG_LIBDIR="$no_sndfile" "$CMAKE" -S "$OSTRA_SOURCE_DIR" -B "$work/required" \
     -DOSTRA_REQUIRE_TEST_TOOLS=ON >"$work/required.log" 2>&1; then
  fail "the test command's configuration went on without libsndfile"
fi
grep -q "libsndfile not found: the tests cannot be built" "$work/required.log" ||
  { cat "$work/required.log"; fail "no message naming libsndfile"; }

PKG_CONFIG_LIBDIR="$no_sndfile" "$CMAKE" --build "$work/no-sndfile" -j4 >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log"; fail "building without libsndfile"; }
for p in $OSTRA_PROGRAMS; do
  [ -x "$work/no-sndfile/$p" ] || fail "$p was not built into the build folder"
done
[ -z "$(find "$work/no-sndfile" -name ostra_tests -type f)" ] || fail "the unit tests were built"
echo "configured without each test tool, built without libsndfile: $OSTRA_PROGRAMS"
