#!/usr/bin/env bash
# The real game in a real X window (Xvfb), driven by real key events
# (xdotool): the title, the menu, the option screen's 640 x 480 choice
# resizing the window, a second copy refused, Escape ending the game.
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
start_xvfb "$data"
source "$here/game_frames.sh"

ZUMBAT_RECORD="$work/play.tape" ZUMBAT_SHOTS="$every_frame" ZUMBAT_SHOT_DIR="$shot_dir" "$game" > out.txt 2>&1 &
game_pid=$!
size() { find_window; xdotool getwindowgeometry "$win" 2>/dev/null | awk '/Geometry/ {print $2}'; }
# Waits until the window has a size (within five seconds).
wait_size() {
  for _ in $(seq 50); do [ "$(size)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2 the window is $(size), not $1"
}
find_window
wait_frames 10
[ "$(size)" = "320x240" ] || fail "window is $(size), not 320x240"
xdotool windowfocus --sync "$win"

wait_frames 60   # the title fades in
press z          # title -> menu
press Down       # OPTION
press z          # fade to the option screen
wait_frames 90
press Down
press Down       # WINDOW 640x480
press z
wait_size 640x480 "after choosing 640x480"
import -window root "$work/screen.png" 2>/dev/null || true

"$game" > second.txt 2>&1
second=$?
[ "$second" = 255 ] || fail "a second copy started (exit $second)"

find_window
xdotool windowfocus --sync "$win"
quit_game
wait "$game_pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
grep -q 'k=2c' play.tape || fail "the Z presses never reached the game"
[ "$(od -An -tx1 config.ini | tr -d ' ')" = "02000000" ] || fail "config.ini holds $(od -An -tx1 config.ini)"
echo "passed: window 320x240 then 640x480, second copy refused, Escape ends with 0"
