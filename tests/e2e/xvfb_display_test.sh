#!/usr/bin/env bash
# Full screen, the full-screen keys and a resizable window, in the real game
# under a virtual X server, without a window manager or with openbox:
#   xvfb_display_test.sh GAME DATA none|openbox
# On screens of 1280x1024 and 1024x768: F11 from the option screen fills the
# screen with the whole picture, scaled by a whole number and centred on black
# (the root window compared with the game's own back buffer scaled up), and
# config.ini says full screen; Alt+Enter brings back the window at its size.
# Then the window, resized to several sizes, shows every game pixel as an
# equal square block, centred.
set -u
game=$1
data=$2
wm=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/need_tool.sh"
need_tool Xvfb xdotool xwininfo import convert compare
[ "$wm" = none ] || need_tool "$wm"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED ($wm, $screen): $*"; cat "$work/out.txt" 2>/dev/null; exit 1; }
ln -s "$data" "$work/zumbat"
cd "$work"
source "$here/game_frames.sh"
export XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

find_window() {
  win=
  for _ in $(seq 300); do
    win=$(xdotool search --onlyvisible --name '^Zumbat$' 2>/dev/null | tail -1)
    [ -n "$win" ] && return
    sleep 0.1
  done
  fail "no window"
}
size() { xwininfo -id "$win" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# Waits until the window has a size (the window manager answers in its
# time), then for frames the game has drawn at that size.
wait_size() {
  for _ in $(seq 50); do [ "$(size)" = "$1" ] && { wait_frames 20; return 0; }; sleep 0.1; done
  fail "the window is $(size), not $1 ($2)"
}
config() { od -An -tx1 config.ini | tr -d ' '; }
# The game writes config.ini once the switch is over (it may wait up to two
# seconds between mode changes).
wait_config() {
  for _ in $(seq 60); do [ "$(config)" = "$1" ] && { wait_frames 10; return 0; }; sleep 0.1; done
  fail "config.ini holds $(config) after $2"
}
# The picture compared is the last back buffer the game saved (last_shot):
# the option screen stands still.
# The picture as it should show in an area: the back buffer scaled up by a
# whole number with square pixels, centred on black.
expected() {
  local area=$1 scale=$2
  convert "$(last_shot)" -filter point -resize "$((scale * 100))%" -background black -gravity center -extent "$area" expected.png
}
# Pixels that differ by more than the 16-bit step between two pictures.
differing() { compare -metric AE -fuzz 4% "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
check_picture() {
  local shown=$1 area=$2 scale=$3 what=$4
  expected "$area" "$scale"
  local n
  n=$(differing "$shown" expected.png)
  [ "$n" = 0 ] || { cp "$shown" "/tmp/zumbat_display_$$.png"; fail "$what: $n pixels differ from the back buffer scaled $scale times (shown: /tmp/zumbat_display_$$.png)"; }
}

for screen in 1280x1024 1024x768; do
  w=${screen%x*} h=${screen#*x}
  scale=$(( w / 320 < h / 240 ? w / 320 : h / 240 ))
  rm -rf "$shot_dir" && mkdir "$shot_dir"
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$work/display")"
  : > "$work/display"
  if [ "$wm" != none ]; then
    "$wm" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  fi
  printf '\x01\x00\x00\x00' > config.ini
  ZUMBAT_SHOTS=$every_frame ZUMBAT_SHOT_DIR=$shot_dir "$game" > out.txt 2>&1 &
  game_pid=$!
  find_window
  wait_size 320x240 "the small window"
  xdotool windowfocus --sync "$win"
  wait_frames 60                 # the title fades in
  press z; press Down; press z   # title, menu, OPTION
  wait_frames 90

  press F11
  wait_config 00000000 F11
  find_window
  wait_size "$screen" "full screen"
  import -window root root.png
  check_picture root.png "$screen" "$scale" "full screen"

  xdotool windowfocus "$win" 2>/dev/null
  press alt+Return
  wait_config 01000000 Alt+Enter
  find_window
  wait_size 320x240 "back in the window"

  if [ "$screen" = 1024x768 ]; then
    for case in 800x600:2 1000x740:3 500x300:1 330x700:1; do
      area=${case%:*}
      xdotool windowmove "$win" 0 0 windowsize "$win" "${area%x*}" "${area#*x}"  # all of it on the screen
      wait_size "$area" "resized"
      import -window "$win" window.png
      check_picture window.png "$area" "${case#*:}" "a window of $area"
    done
  fi

  xdotool windowfocus "$win" 2>/dev/null
  quit_game
  wait "$game_pid" || fail "exit code $?"
  kill "${pids[@]}" 2>/dev/null
  wait "${pids[@]}" 2>/dev/null
  pids=()
  echo "passed ($wm, $screen): full screen at scale $scale, back to 320x240, config.ini follows"
done
