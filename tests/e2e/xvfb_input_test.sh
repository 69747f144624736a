#!/usr/bin/env bash
# A GameLib program in a real X window (Xvfb) reads xdotool's clicks in its
# picture's own pixels, at window scale 2 and after the window was resized
# (the picture then crisp and centred between black bars), and sees a key tap
# of no length as a press in one frame and a release in a later one.
set -u
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
start_xvfb "$here"

"$probe" > out.txt 2>&1 &
game_pid=$!
find_window_named '^InputProbe$'
wait_line '^ready$'
xdotool windowfocus --sync "$win"

# At scale 2 the 640 x 480 client area shows the picture pixel for pixel doubled.
xdotool mousemove --window "$win" 201 101 click 1
wait_line '^frame [0-9]+ click 100 50$'

# 1000 x 500: the picture at scale 2 (640 x 480) from 180, 10.
xdotool windowsize --sync "$win" 1000 500
sleep 0.5
xdotool mousemove --window "$win" 241 91 click 1
wait_line '^frame [0-9]+ click 30 40$'
xdotool mousemove --window "$win" 170 91 click 1
wait_line '^frame [0-9]+ click -5 40$'

# A tap: press and release sent back to back, well within one frame.
xdotool key z
wait_line '^frame [0-9]+ released z$'
pressed=$(sed -n 's/^frame \([0-9]*\) pressed z$/\1/p' out.txt)
released=$(sed -n 's/^frame \([0-9]*\) released z$/\1/p' out.txt)
[ -n "$pressed" ] || fail "the tap was not seen as a press"
[ "$(echo "$pressed" | wc -l)" = 1 ] && [ "$(echo "$released" | wc -l)" = 1 ] || fail "one tap, more edges: $(cat out.txt)"
[ "$released" -gt "$pressed" ] || fail "released in frame $released, pressed in frame $pressed"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$game_pid" 2>/dev/null || fail "Escape did not end the program"
wait "$game_pid" || fail "the program ended with $?"
echo "passed: $(grep -c click out.txt) clicks and a tap read as the picture saw them"
