#!/usr/bin/env bash
# Sets up the machine, builds, and starts the game from the repository's data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "$root"
exec "$root/build/zumbat" "$@"
