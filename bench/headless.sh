#!/usr/bin/env bash
# Headless speed of the real program: a processor-bound test monitor (tests/roms/busy_monitor)
# run for 5000 frames with --headless, three times; prints each run's frames per second and
# its multiple of the TO8's real time (50 frames per second), then the best run's.
#
#   bash bench/headless.sh [BUILD_DIR] [FRAMES]
#
# BUILD_DIR defaults to build/ of this checkout, which must hold ostra and roms/.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
frames="${2:-5000}"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/bios"
for name in b512_b0 b512_b1 basic1 fichier; do
  head -c 16384 /dev/zero | tr '\0' '\377' >"$folder/bios/$name.rom"
done
cp "$build/roms/busy_monitor.rom" "$folder/bios/to8mon1.rom"
cp "$build/roms/busy_monitor.rom" "$folder/bios/to8mon2.rom"

echo "program: busy_monitor, $frames frames, headless"
best=0
for run in 1 2 3; do
  start="$(date +%s.%N)"
  (cd "$folder" && env -u DISPLAY "$build/ostra" --headless --frames "$frames" >/dev/null)
  end="$(date +%s.%N)"
  rate="$(awk -v f="$frames" -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", f / (b - a) }')"
  awk -v r="$run" -v f="$frames" -v a="$start" -v b="$end" -v fps="$rate" \
    'BEGIN { printf "run %d: %d frames in %.3f s, %d frames per second, %.1f x real time\n", r, f, b - a, fps, fps / 50 }'
  [ "$rate" -gt "$best" ] && best="$rate"
done
echo "frames per second: $best"
awk -v fps="$best" 'BEGIN { printf "multiple of real time (50 frames per second): %.1f\n", fps / 50 }'
