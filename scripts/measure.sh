#!/usr/bin/env bash
# Weighs the running game against the floor (build/floor: the least a program
# can do to show the same picture per frame the same way) in one run, and
# times the game's start-up. Headless unless DISPLAY is set.
#   bash scripts/measure.sh [SECONDS] [WINDOW_SCALE]
# Start-up: from exec to the first presented frame, and the CPU of a run that
# ends after that frame.
# Then the game untouched (its attract loop: title and ranking repeating) and
# the floor run side by side for SECONDS: CPU per 1/60 s frame of each, their
# ratio, and the resident size of each at the end; then the game's CPU and
# wake-ups per frame by thread (its own, the library's message thread, the
# sound thread) beside the floor's, since each wake-up of a thread costs CPU
# of its own and the floor has one thread that wakes once a frame.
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

# Nanoseconds of CPU of the living threads of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
# One line a thread: which (main, sound or other), CPU ns, voluntary switches.
threads() {
  for t in /proc/"$1"/task/*; do
    local tid=${t##*/} kind=other
    [ "$tid" = "$1" ] && kind=main
    case $(cat "$t/comm" 2>/dev/null) in SDLAudio*) kind=sound ;; esac
    echo "$tid $kind $(awk '{print $1}' "$t/schedstat" 2>/dev/null) $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)"
  done | sort
}
rss_kib() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
now_ns() { date +%s%N; }

# Start-up: the game's first frame (frame 1: the first pass of its loop) is
# saved as a picture as it is presented; the picture's file is written when
# the frame is shown, so its time stamp is the first frame's.
t0=$(now_ns)
ZUMBAT_SHOTS=1 ZUMBAT_SHOT_DIR="$work/shots" ZUMBAT_MAX_FRAMES=1 "$root/build/zumbat"
first_frame=$(stat -c %.9Y "$work/shots/frame_1.png" | tr -d .)
# Its CPU: a whole run that ends after frame 1, saving no picture (encoding
# one costs about a tenth of the start-up): start-up, the first frame and
# the shutdown, from the kernel's count of every thread, ended ones too.
TIMEFORMAT='%3U %3S'
startup_cpu=$({ time ZUMBAT_MAX_FRAMES=1 "$root/build/zumbat" > /dev/null 2>&1; } 2>&1 | awk '{printf "%.0f", ($1 + $2) * 1000}')
echo "start-up: first game frame after $(( (first_frame - t0) / 1000000 )) ms, ${startup_cpu} ms of CPU to the end of a run of one frame"

# The floor first: on an X server without a window manager the window shown
# last has the focus, and the game, like any program on the library, waits
# while its window is inactive.
"$root/build/floor" "$scale" &
floor=$!
sleep 0.5
"$root/build/zumbat" &
game=$!
sleep 2
g0=$(cpu_ns "$game"); f0=$(cpu_ns "$floor"); threads "$game" > "$work/game0"; threads "$floor" > "$work/floor0"; w0=$(now_ns)
sleep "$seconds"
g1=$(cpu_ns "$game"); f1=$(cpu_ns "$floor"); threads "$game" > "$work/game1"; threads "$floor" > "$work/floor1"; w1=$(now_ns)
grss=$(rss_kib "$game"); frss=$(rss_kib "$floor")
kill "$game" "$floor"; wait "$game" "$floor" 2>/dev/null || true
awk -v g="$((g1 - g0))" -v f="$((f1 - f0))" -v w="$((w1 - w0))" -v gr="$grss" -v fr="$frss" 'BEGIN {
  frames = w / 1e9 * 60
  printf "cpu per frame: game %.3f ms, floor %.3f ms, game/floor %.2f (over %.1f s)\n", g / frames / 1e6, f / frames / 1e6, g / f, w / 1e9
  printf "resident: game %d KiB, floor %d KiB\n", gr, fr }'
# Threads living through the whole window, summed by kind.
by_thread() {
  join "$work/$1"0 "$work/$1"1 | awk -v w="$((w1 - w0))" -v who="$1" '{
    cpu[$2] += $6 - $3; wakes[$2] += $7 - $4; seen[$2] = 1 }
    END {
      frames = w / 1e9 * 60
      line = who " by thread (CPU ms and wake-ups a frame):"
      n = split("main other sound", order, " ")
      for (i = 1; i <= n; ++i) if (seen[order[i]])
        line = line sprintf(" %s %.3f (%.2f)", order[i] == "other" ? "message" : order[i], cpu[order[i]] / frames / 1e6, wakes[order[i]] / frames)
      print line }'
}
by_thread game
by_thread floor
