#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
cd "$root"
bash "$root/scripts/package_test.sh" "$root/build"
bash "$root/scripts/web_test.sh"
bash "$root/scripts/fuzz.sh" 15
