#!/usr/bin/env bash
# Builds Ostra and starts it in the current folder: on the TO8 ROM images of its bios/ folder,
# or without one on the built-in firmware.
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
bash "$src/scripts/deps.sh"
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$src/build" -j"$(nproc)" --target ostra
exec "$src/build/ostra"
