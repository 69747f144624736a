# Sourced by the tests that run the game in a virtual X server: a private Xvfb
# (the server picks its own display number), a scratch working directory with
# the game's data and the 320 x 240 window setting, and the lookups the tests
# share. Needs Xvfb and xdotool (see need_tool.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../support/need_tool.sh"
need_tool Xvfb xdotool
work=$(mktemp -d)
xvfb_pid=
# KEEP_WORK=1 keeps the scratch folder (shots, tape, output) for a look after a run.
cleanup() {
  # A game left running by a failure; only while it is still this shell's job.
  [ -n "${game_pid:-}" ] && jobs -p | grep -qx "$game_pid" && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/out.txt" 2>/dev/null; exit 1; }

# start_xvfb DATA_DIR: the server, the environment for the game, and $work as
# the working directory.
start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
  export XDG_RUNTIME_DIR="$work" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
  ln -s "$1" "$work/zumbat"
  printf '\x01\x00\x00\x00' > "$work/config.ini"
  cd "$work" || fail "no scratch folder"
}

# The game's window in $win. It may be made anew when the display mode
# changes: look it up each time.
find_window() { find_window_named '^Zumbat$'; }

# find_window_named TITLE_PATTERN: a program's window in $win.
find_window_named() {
  win=
  for _ in $(seq 300); do win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1); [ -n "$win" ] && break; sleep 0.1; done
  [ -n "$win" ] || fail "no window"
}

# wait_line PATTERN: until the program has printed a line matching it into
# out.txt (ten seconds at the most).
wait_line() {
  for _ in $(seq 100); do grep -Eq "$1" out.txt && return 0; sleep 0.1; done
  fail "no line like '$1'"
}

# Waits for a file the running game writes (a shot of one of its frames), so
# that keys go to a game already in its frame loop, however slow the machine.
wait_for_file() {
  for _ in $(seq 600); do [ -e "$1" ] && return 0; sleep 0.1; done
  fail "$1 never came"
}
