#!/usr/bin/env bash
# A program that plays a sound and waits for its end (PlayTypeWait), played
# live with SDL's disk driver standing in for the sound card while its play
# is recorded, then replayed from that tape twice with the sound mixed into a
# file. Each replay returns from the wait and ends; both write the same
# bytes; the frames are the live ones (the last frame's picture and the
# count); the file holds each sound as it was heard live, at the live places
# (waiting_sound.py).
#   waiting_sound_test.sh PROGRAM
set -u
program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
cd "$work" || exit 1
python3 "$here/waiting_sound.py" make . || fail "could not make the sounds"
mkdir live replayed
export SDL_VIDEODRIVER=dummy XDG_RUNTIME_DIR="$work"

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=live.raw GAMELIB_RECORD=play.tape GAMELIB_SHOTS=40 GAMELIB_SHOT_DIR=live \
  timeout 60 "$program" >live.txt 2>live_err.txt || fail "the live play ended with $?: $(cat live.txt live_err.txt)"
for run in 1 2; do
  SDL_AUDIODRIVER=dummy GAMELIB_REPLAY=play.tape GAMELIB_AUDIO_OUT="replay$run.wav" GAMELIB_SHOTS=40 \
    GAMELIB_SHOT_DIR=replayed timeout 60 "$program" >"replay$run.txt" 2>"replay${run}_err.txt"
  code=$?
  [ "$code" = 124 ] && fail "the replay did not end within 60 s: the waiting play never returned"
  [ "$code" = 0 ] || fail "the replay ended with $code: $(cat "replay$run.txt" "replay${run}_err.txt")"
done
cmp -s replay1.wav replay2.wav || fail "two replays of one tape wrote different sound"
# frames=40 waited_ms=N: the same frames; the wait about as long as the sound
# (0.3 s), on the frame clock and live. (The frame clock also moves a
# microsecond at each reading, which the library's own thread makes too: the
# milliseconds read may differ by one between replays.)
said() { sed -E 's/frames=([0-9]+) waited_ms=([0-9]+)/\1 \2/' "$1"; }
read -r live_frames live_waited <<<"$(said live.txt)"
for run in 1 2; do
  read -r frames waited <<<"$(said "replay$run.txt")"
  [ "$live_frames" = 40 ] && [ "$frames" = 40 ] || fail "$live_frames frames live, $frames replayed, not 40"
  [ "$waited" -ge 300 ] && [ "$waited" -le 305 ] || fail "the replayed wait took $waited ms on the frame clock"
done
[ "$live_waited" -ge 250 ] && [ "$live_waited" -le 600 ] || fail "the live wait took $live_waited ms"
cmp -s live/frame_40.png replayed/frame_40.png || fail "the last frame's picture differs live and replayed"
python3 "$here/waiting_sound.py" compare live.raw replay1.wav || fail "the replayed sound is not the live one"
echo "passed: the waiting play returned live ($live_waited ms) and replayed ($waited ms), with its sound in place"
