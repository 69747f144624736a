#!/usr/bin/env bash
# A play recorded live in a real X window (Xvfb, key events from xdotool, held
# and tapped) and then replayed from its tape shows the same picture in every
# frame, and ends in the same frame. Key events from xdotool land on no
# particular frame, so the replay is compared with the recording's own frames,
# not with a fixed expectation.
set -u
game=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
start_xvfb "$data"
shot_dir=live
source "$here/game_frames.sh"

mkdir replayed
ZUMBAT_RECORD=play.tape ZUMBAT_SHOTS=$every_frame ZUMBAT_SHOT_DIR=live "$game" > out.txt 2>&1 &
game_pid=$!
find_window
wait_frames 10
# Hidden and shown again while the title still fades in: the window is
# repainted, which must not count as a frame.
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
xdotool windowfocus --sync "$win"
wait_frames 10
# Waits until the play has shown $1 frames past the last frame it saw a key in.
frames_past_keys() {
  local seen
  seen=$(grep -E '^[0-9]+ ' play.tape | tail -1 | cut -d' ' -f1)
  wait_for_file "live/frame_$((${seen:-0} + $1)).png"
}

# Only decide keys and left: whichever press a loaded machine lets slip by,
# the play stays on the way from the title to a run.
press z 48             # title -> menu; held on, it chooses nothing there
press z                # START
frames_past_keys 150   # the fade, then the instruction picture slides in
press z 30             # skip it
frames_past_keys 260   # the picture slides out, the run's start sequence
for _ in 1 2 3 4 5 6 7 8 9 10; do press z; done
press Left 60          # brake
quit_game
wait "$game_pid" || fail "the live play ended with $?"
last=$(ls live | sed 's/[^0-9]//g' | sort -n | tail -1)
[ "$(ls live | wc -l)" = "$last" ] || fail "the live play saved $(ls live | wc -l) shots for $last frames"
grep -Eq '^[0-9]+ k=2c$' play.tape || fail "no Z on the tape"
grep -Eq '^[0-9]+ k=cb$' play.tape || fail "no left on the tape"
grep -Eq '^[0-9]+ k=01$' play.tape || fail "no Escape on the tape"

SDL_VIDEODRIVER=dummy ZUMBAT_REPLAY=play.tape ZUMBAT_SHOTS=$every_frame ZUMBAT_SHOT_DIR=replayed ZUMBAT_MAX_FRAMES=$((last + 60)) \
  "$game" > replay.txt 2>&1 || fail "the replay ended with $?: $(cat replay.txt)"
replayed=$(ls replayed | wc -l)
[ "$replayed" = "$last" ] || fail "the live play showed $last frames, its replay $replayed"
differ=()
for f in $(seq 1 "$last"); do
  cmp -s "live/frame_$f.png" "replayed/frame_$f.png" || differ+=("$f")
done
[ ${#differ[@]} = 0 ] || { cat play.tape; fail "${#differ[@]} of $last frames differ, the first: ${differ[*]:0:10}"; }
echo "passed: $last frames alike live and replayed ($(grep -c '^[0-9]' play.tape) frames with keys)"
