#!/usr/bin/env bash
# The real game in a real X window (Xvfb), driven by real key events
# (xdotool): the title, the menu, the option screen's 640 x 480 choice
# resizing the window, a second copy refused, Escape ending the game.
set -u
game=$1
data=$2
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb "$data"

ZUMBAT_RECORD="$work/play.tape" ZUMBAT_SHOTS=10 ZUMBAT_SHOT_DIR="$work" "$game" > out.txt 2>&1 &
game_pid=$!
size() { find_window; xdotool getwindowgeometry "$win" 2>/dev/null | awk '/Geometry/ {print $2}'; }
find_window
wait_for_file "$work/frame_10.png"
[ "$(size)" = "320x240" ] || fail "window is $(size), not 320x240"
xdotool windowfocus --sync "$win"
key() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.35; }

sleep 1
key z            # title -> menu
key Down         # OPTION
key z            # fade to the option screen
sleep 1.5
key Down
key Down         # WINDOW 640x480
key z
sleep 1
[ "$(size)" = "640x480" ] || fail "after choosing 640x480 the window is $(size)"
import -window root "$work/screen.png" 2>/dev/null || true

"$game" > second.txt 2>&1
second=$?
[ "$second" = 255 ] || fail "a second copy started (exit $second)"

find_window
xdotool windowfocus --sync "$win"
key Escape
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Escape did not end the game"
wait "$game_pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
grep -q 'k=2c' play.tape || fail "the Z presses never reached the game"
[ "$(od -An -tx1 config.ini | tr -d ' ')" = "02000000" ] || fail "config.ini holds $(od -An -tx1 config.ini)"
echo "passed: window 320x240 then 640x480, second copy refused, Escape ends with 0"
