#!/usr/bin/env bash
# Speed of the real program in a window, at every scale, with and without the border: frames
# per second with --unpaced on an Xvfb of its own, for two test monitors: busy_monitor (a
# processor-bound program that changes a few rows of the picture) and flip_monitor (the
# display mode switched every frame, so every row changes: the most the window hands to the
# X server). Real time is 50 frames per second.
#
#   bash bench/window.sh [BUILD_DIR] [FRAMES]
#
# BUILD_DIR defaults to build/ of this checkout, which must hold ostra and roms/.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
frames="${2:-1000}"
folder="$(mktemp -d)"
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$folder"' EXIT
mkdir "$folder/bios" "$folder/config"
for name in b512_b0 b512_b1 basic1 fichier; do
  head -c 16384 /dev/zero | tr '\0' '\377' >"$folder/bios/$name.rom"
done
exec 3< <(Xvfb -displayfd 1 -screen 0 2200x1400x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 30 display <&3

echo "frames per second in a window, $frames frames each (real time: 50)"
for program in busy_monitor flip_monitor; do
  cp "$build/roms/$program.rom" "$folder/bios/to8mon1.rom"
  cp "$build/roms/$program.rom" "$folder/bios/to8mon2.rom"
  for view in "--scale 1" "--scale 1 --border" "--scale 2" "--scale 2 --border" "--scale 3" "--scale 3 --border"; do
    start="$(date +%s.%N)"
    # shellcheck disable=SC2086
    (cd "$folder" && DISPLAY=":$display" XDG_CONFIG_HOME="$folder/config" \
      "$build/ostra" --unpaced --no-sound --frames "$frames" $view >/dev/null 2>&1)
    end="$(date +%s.%N)"
    awk -v p="$program" -v v="$view" -v f="$frames" -v a="$start" -v b="$end" \
      'BEGIN { printf "%-13s %-19s %6.0f\n", p, v, f / (b - a) }'
  done
done
