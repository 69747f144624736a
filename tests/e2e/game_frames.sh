# Sourced by the tests that drive the real game with X key events: waits
# counted in the game's own frames instead of fixed sleeps, each with a time
# limit, so that a loaded machine makes the game slower, not the test wrong.
# The frames are seen in the shots the game saves of each one: start it with
# ZUMBAT_SHOTS="$every_frame" ZUMBAT_SHOT_DIR="$shot_dir" (shot_dir may be
# set before sourcing). Each test defines fail MESSAGE and sets game_pid.
every_frame=$(seq -s, 1 20000)
shot_dir=${shot_dir:-shots}
mkdir -p "$shot_dir"

# The number of the newest frame the game has shown (0 before the first).
frame_now() {
  local n
  n=$(ls "$shot_dir" | sed 's/[^0-9]//g' | sort -n | tail -1)
  echo "${n:-0}"
}

# The newest shot the game has finished writing (it may be writing the next).
last_shot() { echo "$shot_dir/frame_$(($(frame_now) - 1)).png"; }

# wait_frames N: until the game has shown N frames more (within a minute).
wait_frames() {
  local want=$(($(frame_now) + $1))
  for _ in $(seq 600); do [ -e "$shot_dir/frame_$want.png" ] && return 0; sleep 0.1; done
  fail "frame $want never came (the game stands at frame $(frame_now))"
}

# press KEY [FRAMES]: holds KEY for FRAMES of the game's frames (9), then
# lets go and waits as many again, so that the next press is a new one.
press() {
  local frames=${2:-9}
  xdotool keydown "$1"
  wait_frames "$frames"
  xdotool keyup "$1"
  wait_frames "$frames"
}

# Holds Escape until the game has ended (within ten seconds).
quit_game() {
  xdotool keydown Escape
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  xdotool keyup Escape 2>/dev/null
  ! kill -0 "$game_pid" 2>/dev/null || fail "Escape did not end the game"
}
