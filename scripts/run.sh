#!/usr/bin/env bash
# Installs what building and running need, builds every program (ostra and its tools, not the
# tests) and starts Ostra in the current folder, with the arguments given here: on the TO8 ROM
# images of its bios/ folder, or without one on the built-in firmware.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
bash "$src/scripts/deps.sh" run
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$src/build" -j"$(nproc)" --target programs
exec "$src/build/ostra" "$@"
