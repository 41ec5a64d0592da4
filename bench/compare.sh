#!/usr/bin/env bash
# The working tree's speed against a revision's: both built alike (RelWithDebInfo, no tests),
# then run in alternating pairs on ostra-bench's cpu and video programs and on the headless
# benchmark (the real program on tests/roms/busy_monitor, as bench/headless.sh runs it). Each
# pair runs the two builds one after the other, the first of the pair taking turns, so that a
# change in the host's load weighs on both alike; a pair's ratio is the tree's time over the
# revision's, and the median of the pairs' ratios is printed for each program.
#
#   bash bench/compare.sh REV [PAIRS] [CYCLES] [FRAMES]
#
# REV is any revision git knows (a commit, a branch, HEAD~3); PAIRS runs of each (7 by
# default); CYCLES for ostra-bench's programs (a thousand million, about a second each today);
# FRAMES for the headless run (20000, about a second).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: bash bench/compare.sh REV [PAIRS] [CYCLES] [FRAMES]" >&2; exit 2; }
rev="$1"
pairs="${2:-7}"
cycles="${3:-1000000000}"
frames="${4:-20000}"
src="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$src" rev-parse --verify --quiet "$rev^{commit}")" ||
  { echo "compare.sh: $rev is not a revision of $src" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
jobs=8  # the host is shared: at most 8 compiles at once

# A build of a source folder into $work/build-NAME, with the headless run's folder beside it:
# bios/ holding busy_monitor as both monitor banks, assembled by that build's own ostra-asm.
build() {
  local name="$1" source="$2" b="$work/build-$1"
  echo "building $name ..." >&2
  cmake -S "$source" -B "$b" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRA_TESTS=OFF >"$work/$name.log" 2>&1
  cmake --build "$b" -j"$jobs" --target ostra ostra-bench ostra-asm >>"$work/$name.log" 2>&1 ||
    { tail -30 "$work/$name.log" >&2; echo "compare.sh: building $name failed" >&2; exit 1; }
  local folder="$work/run-$name" asm
  mkdir -p "$folder/bios"
  for n in b512_b0 b512_b1 basic1 fichier; do
    head -c 16384 /dev/zero | tr '\0' '\377' >"$folder/bios/$n.rom"
  done
  asm="$(program "$b" ostra-asm)"
  local args
  args="$(sed -n '1s/^;[[:space:]]*ostra-asm://p' "$source/tests/roms/busy_monitor.asm")"
  # shellcheck disable=SC2086
  (cd "$source/tests/roms" && "$asm" busy_monitor.asm $args -o "$folder/bios/to8mon1.rom" >/dev/null)
  cp "$folder/bios/to8mon1.rom" "$folder/bios/to8mon2.rom"
}

# A program of a build, wherever that revision put it (build/ itself, or a subfolder before).
program() { find "$1" -maxdepth 4 -name "$2" -type f -perm -u+x | head -n 1; }

# Seconds that one run of a command takes.
seconds() {
  local start end
  start="$(date +%s%N)"
  "$@" >/dev/null 2>&1
  end="$(date +%s%N)"
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", (b - a) / 1e9 }'
}

run_cpu() { seconds "$(program "$work/build-$1" ostra-bench)" --program cpu --cycles "$cycles" --runs 1; }
run_video() { seconds "$(program "$work/build-$1" ostra-bench)" --program video --cycles "$cycles" --runs 1; }
run_headless() {
  local exe
  exe="$(program "$work/build-$1" ostra)"
  (cd "$work/run-$1" && seconds env -u DISPLAY "$exe" --headless --frames "$frames")
}

mkdir -p "$work/rev"
git -C "$src" archive "$commit" | tar -x -C "$work/rev"
build rev "$work/rev"
build tree "$src"

echo "the working tree of $src against $rev ($(git -C "$src" log -1 --format='%h %s' "$commit" | cut -c1-60))"
for what in cpu video headless; do
  case "$what" in
    cpu) echo "cpu program: ostra-bench --program cpu --cycles $cycles" ;;
    video) echo "video program: ostra-bench --program video --cycles $cycles" ;;
    headless) echo "headless benchmark: ostra --headless --frames $frames on busy_monitor" ;;
  esac
  ratios=()
  for ((p = 1; p <= pairs; p++)); do
    if ((p % 2)); then
      t_rev="$("run_$what" rev)"; t_tree="$("run_$what" tree)"
    else
      t_tree="$("run_$what" tree)"; t_rev="$("run_$what" rev)"
    fi
    ratio="$(awk -v a="$t_tree" -v b="$t_rev" 'BEGIN { printf "%.3f", a / b }')"
    ratios+=("$ratio")
    echo "  pair $p: $rev ${t_rev} s, tree ${t_tree} s, ratio $ratio"
  done
  median="$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
  echo "  median time ratio (tree / $rev): $median"
done
