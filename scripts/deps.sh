#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and is missing.
set -euo pipefail
# clang and its runtime libraries (libFuzzer, the sanitizers) build the fuzz targets.
packages=(g++ cmake make pkg-config python3 googletest libgtest-dev liballegro4-dev libcli11-dev
          libloadpng4-dev libsndfile1-dev nettle-dev zlib1g-dev python3-pil xvfb xdotool imagemagick x11-utils
          clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
