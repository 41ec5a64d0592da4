#!/usr/bin/env bash
# Installs, from Debian's packages, what is missing:
#
#     bash scripts/deps.sh run    what building and running the programs need (scripts/run.sh)
#     bash scripts/deps.sh test   that and what every test needs (the default; scripts/test.sh)
#
# with sudo when not run as root.
set -euo pipefail
mode="${1:-test}"

# Building and running every program.
run_packages=(
  g++ cmake make pkg-config                 # compiler and build tools
  liballegro4-dev libloadpng4-dev           # Allegro 4 (window, input, sound) and its PNG add-on
  libasound2-dev                            # ALSA, to keep its probe quiet without a sound card
  libcli11-dev nlohmann-json3-dev           # command lines; the vector runner's JSON
  nettle-dev zlib1g-dev                     # save states: SHA-256 of the ROM images, CRC-32 of the file
)
# The tests, on top of those.
test_packages=(
  googletest libgtest-dev libsndfile1-dev   # unit and machine tests; the WAV capture read back
  python3 python3-pil                       # end-to-end tests, PNG and PPM pictures
  xvfb xdotool imagemagick x11-utils        # the window under a real X server, keys, screenshots
  clang libclang-rt-14-dev                  # the fuzz targets (libFuzzer, sanitizers)
  man-db desktop-file-utils dpkg-dev file   # install and package checks: man pages, desktop entry, .deb
)

case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: bash scripts/deps.sh [run|test]" >&2; exit 2 ;;
esac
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
