#!/usr/bin/env bash
# Builds Ostra and starts it in the current folder (which holds bios/ with the ROM images).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
bash "$src/scripts/deps.sh"
cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$src/build" -j"$(nproc)" --target ostra
exec "$src/build/ostra"
