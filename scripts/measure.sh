#!/usr/bin/env bash
# Runs the game untouched (its attract loop: title and ranking repeating) for
# SECONDS and reports the share of one core it used and its resident size at
# the start and at the end. Headless unless DISPLAY is set.
#   bash scripts/measure.sh [SECONDS] [WINDOW_SCALE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/zumbat" "$work/zumbat"
# config.ini: 1 plays in a 320 x 240 window, 2 in a 640 x 480 one.
printf "\\x${2:-1}\\x00\\x00\\x00" > "$work/config.ini"
cd "$work"
if [ -z "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy; fi
XDG_RUNTIME_DIR="$work" "$root/build/zumbat" &
pid=$!
sleep 2
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
cpu0=$(cpu); rss0=$(rss); t0=$(date +%s.%N)
sleep "$seconds"
cpu1=$(cpu); rss1=$(rss); t1=$(date +%s.%N)
kill "$pid"; wait "$pid" 2>/dev/null || true
awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v r0="$rss0" -v r1="$rss1" 'BEGIN {
  printf "cpu: %.1f%% of one core over %.1f s\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0
  printf "resident: %d KiB at the start, %d KiB at the end\n", r0, r1 }'
