#!/usr/bin/env bash
# How fast the real game runs on monitors of 60, 75 and 144 Hz, in a window
# and in full screen (on a SCREEN of 1280x1024 unless told), under a virtual
# X server of its own.
#   bash scripts/frame_rate.sh [FRAMES] [GAME] [SCREEN]
# The game asks for a 60 Hz screen mode and counts all motion in frames, so
# every case should show FRAMES frames in FRAMES / 60 seconds. Xvfb keeps no
# refresh rate of its own (and RandR cannot add one to it): ZUMBAT_MONITOR_HZ
# makes the display service report the monitor's rate instead.
# Each case saves the back buffer of frame 60 and of frame 60 + FRAMES; the
# time between the two files is the figure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-600}
game=$(realpath "${2:-$root/build/zumbat}")
screen=${3:-1280x1024}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (bash scripts/setup.sh installs it)"; exit 1; }
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 ${screen}x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
ln -s "$root/zumbat" "$work/zumbat"
cd "$work"
first=60
last=$((first + frames))
for mode in window full; do
  for hz in 60 75 144; do
    rm -rf shots && mkdir shots
    if [ "$mode" = window ]; then printf '\x01\x00\x00\x00' > config.ini; else printf '\x00\x00\x00\x00' > config.ini; fi
    ZUMBAT_MONITOR_HZ=$hz ZUMBAT_SHOTS=$first,$last ZUMBAT_SHOT_DIR=shots ZUMBAT_MAX_FRAMES=$((last + 1)) "$game" >/dev/null 2>&1
    t0=$(stat -c %.9Y "shots/frame_$first.png")
    t1=$(stat -c %.9Y "shots/frame_$last.png")
    awk -v m="$mode" -v hz="$hz" -v n="$frames" -v a="$t0" -v b="$t1" \
      'BEGIN { s = b - a; printf "%s %d Hz: %d frames in %.3f s, %.2f frames a second\n", m, hz, n, s, n / s }'
  done
done
