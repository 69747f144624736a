#!/usr/bin/env bash
# Sets up the machine, builds the game and its data only (no tests, no
# benchmarks) into build-play/, and starts it from the repository's data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$root/build-play
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
  -DZUMBAT_TESTS=OFF -DZUMBAT_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target zumbat zumbat_data
cd "$root"
exec "$build_dir/zumbat" "$@"
