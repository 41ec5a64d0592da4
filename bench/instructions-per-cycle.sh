#!/usr/bin/env bash
# Host instructions per emulated cycle: ostra-bench's processor-bound program (cpu) and its
# video program (video) under valgrind's callgrind, which counts instructions exactly, so the
# figure does not move with the host's load. Each program runs twice, a short and a long run;
# the difference in instructions over the difference in emulated cycles leaves out start-up
# (the assembler, Allegro, the banks).
#
#   bash bench/instructions-per-cycle.sh [BUILD_DIR] [SHORT_CYCLES] [LONG_CYCLES]
#
# BUILD_DIR defaults to build/ of this checkout, which must hold ostra-bench. valgrind
# is installed from Debian's packages when missing (with sudo when not root).
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
short="${2:-1000000}"
long="${3:-11000000}"
bench="$build/ostra-bench"
[ -x "$bench" ] || { echo "no ostra-bench in $build: build it first" >&2; exit 1; }

if ! command -v valgrind >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends valgrind
fi

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

# Runs one program for a number of cycles; prints "CYCLES INSTRUCTIONS".
measure() {
  local program="$1" cycles="$2" out="$folder/$1.$2"
  valgrind --tool=callgrind --callgrind-out-file="$out.cg" \
    "$bench" --program "$program" --cycles "$cycles" --runs 1 >"$out.txt" 2>"$out.err" ||
    { cat "$out.err" >&2; exit 1; }
  local ran instructions
  ran="$(awk '/^run 1:/ { print $3 }' "$out.txt")"
  instructions="$(awk '/^summary:/ { print $2 }' "$out.cg")"
  echo "$ran $instructions"
}

for program in cpu video; do
  read -r c1 i1 < <(measure "$program" "$short")
  read -r c2 i2 < <(measure "$program" "$long")
  awk -v p="$program" -v c1="$c1" -v i1="$i1" -v c2="$c2" -v i2="$i2" 'BEGIN {
    printf "%s: %d host instructions over %d emulated cycles: %.2f host instructions per emulated cycle\n",
           p, i2 - i1, c2 - c1, (i2 - i1) / (c2 - c1) }'
done
