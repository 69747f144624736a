#!/usr/bin/env bash
# A program of sixty lines at the most, built against an installed GameLib
# (sixty_lines/game.cpp, with pkg-config): it draws every shape at 16 bits (full
# screen) and at 32 (a window), plays a streamed music, and under Xvfb reads
# xdotool's clicks in its picture's pixels at window scale 2 and after its
# window was resized (the picture then crisp and centred between black bars).
#   sixty_lines_test.sh PREFIX WORK_DIR
set -u
prefix=$1
build_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=installed_gamelib.sh
. "$here/installed_gamelib.sh"
# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
program=$here/sixty_lines/game.cpp
lines=$(wc -l <"$program")
[ "$lines" -le 60 ] || fail "$program has $lines lines, not sixty at the most"
mkdir -p "$build_dir"
# shellcheck disable=SC2046
c++ -std=c++17 -o "$build_dir/game" "$program" $(pkg-config --cflags --libs gamelib) >"$build_dir/build.txt" 2>&1 ||
  { sed 's/^/  /' "$build_dir/build.txt"; fail "the sixty-line program does not build against the install"; }
sox -q -n -r 44100 -c 2 "$work/music.wav" synth 2 sine 440 vol 0.3 || fail "sox made no music"

# Every shape at both depths, headless: frame 2 shows them over frame 1's sky.
for bits in 16 32; do
  shots=$work/shots$bits
  mkdir -p "$shots"
  : >"$work/none.tape"
  full=
  [ "$bits" = 16 ] && full=full
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy GAMELIB_REPLAY="$work/none.tape" GAMELIB_MAX_FRAMES=3 GAMELIB_SHOTS=1,2 \
     GAMELIB_SHOT_DIR="$shots" timeout 60 "$build_dir/game" "$bits" music.wav $full >"$shots/out.txt" 2>&1) ||
    fail "at $bits bits the program ended with $?: $(cat "$shots/out.txt")"
  grep -qx drawn "$shots/out.txt" || fail "at $bits bits a shape refused to draw: $(cat "$shots/out.txt")"
  grep -qx music "$shots/out.txt" || fail "at $bits bits the music does not play: $(cat "$shots/out.txt")"
  [ -s "$shots/frame_2.png" ] || fail "at $bits bits frame 2 was not saved"
  ! cmp -s "$shots/frame_1.png" "$shots/frame_2.png" || fail "at $bits bits the shapes left the picture as it was"
done

# The clicks, in a real window.
start_xvfb "$prefix"
"$build_dir/game" 32 music.wav >out.txt 2>&1 &
game_pid=$!
find_window_named '^SixtyLines$'
wait_line '^ready$'
xdotool windowfocus --sync "$win"
# At scale 2 the 640 x 480 client area shows the picture pixel for pixel doubled;
# at 1000 x 500 it shows the picture at scale 2 from 180, 10.
xdotool mousemove --window "$win" 201 101 click 1
wait_line '^click 100 50$'
xdotool windowsize --sync "$win" 1000 500
sleep 0.5
xdotool mousemove --window "$win" 241 91 click 1
wait_line '^click 30 40$'
grep -qx music out.txt || fail "the music does not play in the window"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$game_pid" 2>/dev/null || fail "Escape did not end the program"
wait "$game_pid" || fail "the program ended with $?"
echo "passed: $lines lines against the install drew every shape at 16 and 32 bits, played music and read two clicks"
