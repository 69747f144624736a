#!/usr/bin/env bash
# Weighs the running game against the floor (build/floor: the least a program
# can do to show the same picture per frame the same way) in one run, and
# times the game's start-up. Headless unless DISPLAY is set.
#   bash scripts/measure.sh [SECONDS] [WINDOW_SCALE]
# Start-up: from exec to the first presented frame, and the CPU spent by then.
# Then the game untouched (its attract loop: title and ranking repeating) and
# the floor run side by side for SECONDS: CPU per 1/60 s frame of each, their
# ratio, and the resident size of each at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
scale=${2:-1}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
ln -s "$root/zumbat" "$work/zumbat"
mkdir "$work/shots"
# config.ini: 1 plays in a 320 x 240 window, 2 in a 640 x 480 one.
printf "\\x${scale}\\x00\\x00\\x00" > "$work/config.ini"
cd "$work"
if [ -z "${DISPLAY:-}" ]; then export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy; fi
export XDG_RUNTIME_DIR="$work"

# Nanoseconds of CPU of every thread of a process, living or ended, in
# clock ticks (10 ms); and of its living threads to the nanosecond, for the
# side-by-side window (ticks are a few per cent of a 20 s run there), whose
# threads all live from before the window to its end.
tick_ns=$((1000000000 / $(getconf CLK_TCK)))
cpu_ns_all() { awk -v t="$tick_ns" '{print ($14 + $15) * t}' "/proc/$1/stat"; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
now_ns() { date +%s%N; }

# Start-up: the game's first frame (frame 1: the first pass of its loop) is
# saved as a picture as it is presented. Its file is complete once the next
# one is there, so the CPU read then includes one frame more.
t0=$(now_ns)
ZUMBAT_SHOTS=1,2 ZUMBAT_SHOT_DIR="$work/shots" "$root/build/zumbat" &
pid=$!
while [ ! -e "$work/shots/frame_2.png" ]; do sleep 0.002; done
startup_cpu=$(cpu_ns_all "$pid")
first_frame=$(stat -c %.9Y "$work/shots/frame_1.png" | tr -d .)
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "start-up: first game frame after $(( (first_frame - t0) / 1000000 )) ms, $(( startup_cpu / 1000000 )) ms of CPU by then"

"$root/build/zumbat" &
game=$!
"$root/build/floor" "$scale" &
floor=$!
sleep 2
g0=$(cpu_ns "$game"); f0=$(cpu_ns "$floor"); w0=$(now_ns)
sleep "$seconds"
g1=$(cpu_ns "$game"); f1=$(cpu_ns "$floor"); w1=$(now_ns)
grss=$(rss_kib "$game"); frss=$(rss_kib "$floor")
kill "$game" "$floor"; wait "$game" "$floor" 2>/dev/null || true
awk -v g="$((g1 - g0))" -v f="$((f1 - f0))" -v w="$((w1 - w0))" -v gr="$grss" -v fr="$frss" 'BEGIN {
  frames = w / 1e9 * 60
  printf "cpu per frame: game %.3f ms, floor %.3f ms, game/floor %.2f (over %.1f s)\n", g / frames / 1e6, f / frames / 1e6, g / f, w / 1e9
  printf "resident: game %d KiB, floor %d KiB\n", gr, fr }'
