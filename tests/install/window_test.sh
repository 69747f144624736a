#!/usr/bin/env bash
# In a real X server (Xvfb): each display option opens the window it names and
# leaves config.ini alone; a refused second copy gives the running copy's
# window the focus again, taken from another window.
#   window_test.sh GAME DATA_DIR
set -u
game=$1
data=$2
source "$(dirname "$0")/../support/need_tool.sh"
need_tool Xvfb xdotool
work=$(mktemp -d)
xvfb_pid=
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; for f in "$work"/*.txt; do sed "s|^|  $(basename "$f"): |" "$f"; done; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
mkdir -p "$work/play" "$work/run1" "$work/run2"
ln -s "$data" "$work/play/zumbat"
printf '\x02\x00\x00\x00' >"$work/play/config.ini"
cd "$work/play"

# start NAME RUNTIME_DIR ARGS...: a copy in the background; its pid in $started.
start() {
  local name=$1 runtime=$2
  shift 2
  XDG_RUNTIME_DIR="$runtime" "$game" "$@" >"$work/$name.txt" 2>&1 &
  started=$!
  pids+=("$started")
}
window_of() {
  local win=
  for _ in $(seq 100); do win=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1); [ -n "$win" ] && break; sleep 0.1; done
  echo "$win"
}
size_of() { xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry/ {print $2}'; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# The windows are centred; full screen starts at the screen's corner and
# covers the screen (or, where only a window manager would stretch it, keeps
# the picture's size there).
at_corner() { xdotool getwindowgeometry "$1" 2>/dev/null | grep -q 'Position: 0,0 ' && echo yes || echo no; }
for case in "--window 320x240 no" "--window2x 640x480 no" "--fullscreen 1024x768|320x240 yes"; do
  set -- $case
  start "$1" "$work/run1" "$1"
  # The window may be made anew while the display mode settles: look it up each time.
  size=
  for _ in $(seq 50); do size=$(size_of "$(window_of "$started")"); [[ "$size" =~ ^($2)$ ]] && break; sleep 0.1; done
  [[ "$size" =~ ^($2)$ ]] || fail "$1: the window is '$size', not $2"
  [ "$(at_corner "$(window_of "$started")")" = "$3" ] || fail "$1: at the screen's corner: not $3"
  stop "$started"
  [ "$(od -An -tx1 config.ini | tr -d ' ')" = 02000000 ] || fail "$1 changed config.ini"
done

start first "$work/run1" --window
first=$started
# Another copy with a lock of its own stands in for any other program.
start other "$work/run2" --window
other=$started
# Windows may be made anew while the display mode settles: focus the other
# one until the focus stays there, then find the first one's.
focused=
for _ in $(seq 50); do
  other_win=$(window_of "$other")
  [ -n "$other_win" ] && xdotool windowfocus --sync "$other_win" 2>/dev/null
  sleep 0.2
  [ -n "$other_win" ] && [ "$(xdotool getwindowfocus)" = "$other_win" ] && [ "$(window_of "$other")" = "$other_win" ] && focused=1 && break
done
[ -n "$focused" ] || fail "could not focus the other window"
first_win=$(window_of "$first")
[ -n "$first_win" ] || fail "the first copy has no window"
XDG_RUNTIME_DIR="$work/run1" "$game" >"$work/second.txt" 2>&1
code=$?
[ "$code" = 255 ] || fail "the second copy ended with $code"
line=$(head -1 "$work/second.txt")
[ "$line" = "zumbat: another copy is already running (process $first); its window is brought to the front" ] ||
  fail "the second copy said '$line'"
for _ in $(seq 20); do [ "$(xdotool getwindowfocus)" = "$first_win" ] && break; sleep 0.1; done
[ "$(xdotool getwindowfocus)" = "$first_win" ] || fail "the focus is on $(xdotool getwindowfocus), not the running copy's $first_win"
echo "passed: --window, --window2x and --fullscreen open their windows; the running copy is raised"
