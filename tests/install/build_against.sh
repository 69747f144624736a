#!/usr/bin/env bash
# Builds the README's first program (first_game/: game.cpp and its
# CMakeLists.txt) against an installed GameLib in the four ways an author may: a CMake project with
# find_package(GameLib), shared and with GAMELIB_STATIC, and one compiler line
# with pkg-config, plain and --static. Each program must link the library it
# asked for (libgamelib.so.1 needed, or not at all) and run headless:
#   - GAMELIB_MAX_FRAMES closes its window and GAMELIB_SHOTS saves a frame;
#   - the log's copy stays off stderr unless GAMELIB_LOG_STDERR=1 asks for it;
#   - a message of the host names the program, not any other game;
#   - each run holds its single-instance lock in the runtime folder it is
#     given, where a second copy of the program is refused, with the log's
#     line, while the first runs.
#   build_against.sh PREFIX WORK_DIR
# PREFIX is where the library is installed (/usr for the Debian packages).
set -u
prefix=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# shellcheck source=installed_gamelib.sh
. "$here/installed_gamelib.sh"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$work"

build() {  # build NAME: leaves $work/NAME/game
  local name=$1 out="$work/$1"
  mkdir -p "$out"
  case $name in
    cmake-shared | cmake-static)
      local static=OFF
      [ "$name" = cmake-static ] && static=ON
      cmake -S "$here/first_game" -B "$out/build" -DCMAKE_PREFIX_PATH="$prefix" -DGAMELIB_STATIC=$static \
        >"$out/build.txt" 2>&1 && cmake --build "$out/build" >>"$out/build.txt" 2>&1 &&
        cp "$out/build/game" "$out/game"
      ;;
    pkg-config-shared)
      # shellcheck disable=SC2046
      c++ -std=c++17 -o "$out/game" "$here/first_game/game.cpp" \
        $(pkg-config --cflags --libs gamelib) >"$out/build.txt" 2>&1
      ;;
    pkg-config-static)
      # shellcheck disable=SC2046
      c++ -std=c++17 -o "$out/game" "$here/first_game/game.cpp" \
        $(pkg-config --cflags --libs --static gamelib) >"$out/build.txt" 2>&1
      ;;
  esac
}

# run PROGRAM DIR [VAR=VALUE...]: runs it in DIR for 5 frames, with DIR/run
# for its runtime folder.
run() {
  local program=$1 dir=$2
  shift 2
  mkdir -p "$dir/run"
  (cd "$dir" && env XDG_RUNTIME_DIR="$dir/run" "$@" GAMELIB_MAX_FRAMES=5 timeout 60 "$program" >out.txt 2>err.txt)
}

# second_copy WAY PROGRAM: a copy runs in the background while another one
# starts in its runtime folder: the second's LibInit fails (the program
# returns 1), its log and stderr say why, and the first runs on.
second_copy() {
  local way=$1 program=$2 dir="$work/$1/second"
  mkdir -p "$dir/first" "$dir/run"
  # 30 s at the most, should this script be stopped before it.
  (cd "$dir/first" && exec env XDG_RUNTIME_DIR="$dir/run" GAMELIB_MAX_FRAMES=1800 "$program" >/dev/null 2>&1) &
  local first=$!
  # The lock file names its holder: wait until it names the first copy.
  for _ in $(seq 100); do [ "$(cat "$dir/run/game-$(id -u)-"*.lock 2>/dev/null)" = "$first" ] && break; sleep 0.1; done
  run "$program" "$dir"
  local code=$?
  [ "$code" = 1 ] || fail "$way: a second copy ended with $code, not 1 (LibInit refused)"
  iconv -f CP932 -t UTF-8 "$dir/AppLog.txt" | grep -q 'ソフトの二重起動検査... 二重起動されています、ソフトを終了します' ||
    fail "$way: the second copy's log does not say that it is one"
  [ "$(cat "$dir/err.txt")" = "game: another copy is already running (process $first)" ] ||
    fail "$way: the second copy said '$(cat "$dir/err.txt")'"
  kill -0 "$first" 2>/dev/null || fail "$way: the first copy did not run on"
  kill "$first" 2>/dev/null
  wait "$first" 2>/dev/null
}

for way in cmake-shared cmake-static pkg-config-shared pkg-config-static; do
  program="$work/$way/game"
  if ! build "$way"; then
    fail "$way: the build failed"
    sed 's/^/  /' "$work/$way/build.txt"
    continue
  fi
  needs_library=$(readelf -d "$program" | grep -c 'NEEDED.*\[libgamelib\.so\.1\]')
  case $way in
    *-shared) [ "$needs_library" = 1 ] || fail "$way: does not link libgamelib.so.1: $(readelf -d "$program" | grep NEEDED)" ;;
    *-static) [ "$needs_library" = 0 ] || fail "$way: links libgamelib.so.1 instead of libgamelib.a" ;;
  esac

  dir="$work/$way/plain"
  run "$program" "$dir" GAMELIB_SHOTS=3 GAMELIB_SHOT_DIR="$dir" || fail "$way: ended with $?: $(cat "$dir/err.txt")"
  [ -s "$dir/frame_3.png" ] || fail "$way: no frame_3.png saved"
  [ -s "$dir/AppLog.txt" ] || fail "$way: no AppLog.txt"
  [ -s "$dir/err.txt" ] && fail "$way: said something with no one listening: $(head -3 "$dir/err.txt")"
  ls "$dir/run/game-$(id -u)-"*.lock >/dev/null 2>&1 || fail "$way: no lock of its own in its runtime folder"
  second_copy "$way" "$program"

  dir="$work/$way/listened"
  run "$program" "$dir" GAMELIB_LOG_STDERR=1 || fail "$way: ended with $? with the log on stderr"
  # The log's start-up line, in UTF-8 on stderr, in Shift-JIS in AppLog.txt.
  grep -q 'システムの情報を出力します' "$dir/err.txt" || fail "$way: GAMELIB_LOG_STDERR=1 put no log on stderr"

  dir="$work/$way/no_tape"
  run "$program" "$dir" GAMELIB_REPLAY="$dir/missing.tape"
  code=$?
  want="game: cannot open the tape $dir/missing.tape"
  [ "$code" = 2 ] && [ "$(cat "$dir/err.txt")" = "$want" ] ||
    fail "$way: a missing tape gave exit $code and '$(cat "$dir/err.txt")', not 2 and '$want'"
done

[ "$failures" = 0 ] || exit 1
echo "passed: built against $prefix with CMake and pkg-config, shared and static, and ran headless"
