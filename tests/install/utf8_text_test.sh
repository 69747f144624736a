#!/usr/bin/env bash
# A program built against an installed GameLib (utf8_text/text.cpp, with
# pkg-config), its strings in UTF-8 and its messages in English, draws a text
# of several scripts with every glyph present: each character's frame differs
# from the frame of a character no face has (the box), from that of an invalid
# byte (U+FFFD) and from an empty one. The default face and the game's face.
#   utf8_text_test.sh PREFIX WORK_DIR
set -u
prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=installed_gamelib.sh
. "$here/installed_gamelib.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$work"
text='café — €5 Привет Ωμέγα 日本語'
# shellcheck disable=SC2046
c++ -std=c++17 -o "$work/text" "$here/utf8_text/text.cpp" $(pkg-config --cflags --libs gamelib) >"$work/build.txt" 2>&1 ||
  { sed 's/^/  /' "$work/build.txt"; echo "FAILED: the UTF-8 program does not build"; exit 1; }
failures=0
for face in '' 'ＭＳゴシック'; do
  shots="$work/shots${face:+-gothic}"
  mkdir -p "$shots"
  frames=$(cd "$shots" && GAMELIB_SHOTS=$(seq -s, 1 40) GAMELIB_SHOT_DIR="$shots" GAMELIB_MAX_FRAMES=40 \
    timeout 60 "$work/text" "$face" "$text" 2>"$shots/err.txt")
  if [ -z "$frames" ] || [ -s "$shots/err.txt" ]; then
    echo "FAILED: face '$face': the program said $(cat "$shots/err.txt") and drew ${frames:-no} frames"
    failures=$((failures + 1))
    continue
  fi
  box=$((frames - 2)) invalid=$((frames - 1)) empty=$frames
  for frame in $(seq 1 "$frames"); do
    [ -s "$shots/frame_$frame.png" ] || { echo "FAILED: face '$face': frame $frame was not saved"; exit 1; }
  done
  cmp -s "$shots/frame_$box.png" "$shots/frame_$invalid.png" &&
    { echo "FAILED: face '$face': the box and U+FFFD look alike"; failures=$((failures + 1)); }
  mapfile -t characters < <(printf '%s' "$text" | LC_ALL=C.UTF-8 grep -o .)
  for i in "${!characters[@]}"; do
    character=${characters[$i]} frame=$((i + 2))
    [ "$character" = ' ' ] && continue  # a space draws nothing
    for other in $box $invalid $empty; do
      if cmp -s "$shots/frame_$frame.png" "$shots/frame_$other.png"; then
        echo "FAILED: face '$face': '$character' (frame $frame) draws as frame $other (the box, U+FFFD, nothing)"
        failures=$((failures + 1))
      fi
    done
  done
done
[ "$failures" = 0 ] || exit 1
echo "passed: '$text' drawn in UTF-8 with every glyph, with the default face and the game's"
