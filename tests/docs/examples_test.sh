#!/usr/bin/env bash
# The examples and the guide's first program as a game author meets them:
# installed into a scratch prefix, built from the installed copies against
# that prefix alone, in four ways (a CMake project with find_package(GameLib),
# shared and with GAMELIB_STATIC; a compiler line with pkg-config, plain and
# --static), then each program run headless on a tape for a fixed number of
# frames, its last frame compared with the committed picture.
#   examples_test.sh BUILD_DIR SOURCE_DIR
# UPDATE=1 copies the frames seen over the committed pictures instead.
set -u
build=$1
source=$2
expected=$source/tests/docs/expected
tapes=$source/tests/docs/tapes
seen=$build/examples_test_frames  # the frames that differed, kept for a look
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Each program: its name, the frame it runs to (its last) and its tape.
programs=(
  "first 30 none.tape"
  "window_text 60 none.tape"
  "pictures 90 none.tape"
  "input 60 input.tape"
  "sound 60 sound.tape"
  "archive 30 none.tape"
  "star_catcher 400 star_catcher.tape"
  "mouse_shapes 60 mouse_shapes.tape"
  "breakout 300 breakout.tape"
)

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
  { cat "$work/install.txt"; echo "FAILED: cmake --install"; exit 1; }
docs=$prefix/share/doc/libgamelib-dev
for f in reference/index.html getting-started.md cheatsheet.md examples/CMakeLists.txt examples/make_assets.py; do
  [ -s "$docs/$f" ] || fail "not installed: $docs/$f"
done
# shellcheck source=../install/installed_gamelib.sh
. "$source/tests/install/installed_gamelib.sh"

# The guide's first program, written out of the guide as an author would copy
# it: its first C++ block and its CMake block.
guide=$docs/getting-started.md
first=$work/first
mkdir -p "$first"
awk '/^```cpp$/ {on = 1; next} on && /^```$/ {exit} on' "$guide" >"$first/first.cpp"
awk '/^```cmake$/ {on = 1; next} on && /^```$/ {exit} on' "$guide" >"$first/CMakeLists.txt"
grep -q 'int main' "$first/first.cpp" || fail "no first program in $guide"

# CMake: the installed examples as they are, and the first program, each
# configured shared and static. Builds the assets too.
for kind in shared static; do
  static=OFF
  [ $kind = static ] && static=ON
  for project in examples first; do
    src=$docs/examples
    [ $project = first ] && src=$first
    out=$work/cmake-$kind/$project
    mkdir -p "$work/cmake-$kind"
    if ! { cmake -S "$src" -B "$out" -DCMAKE_PREFIX_PATH="$prefix" -DGAMELIB_STATIC=$static &&
           cmake --build "$out" -j2; } >"$out.txt" 2>&1; then
      sed 's/^/  /' "$out.txt"
      fail "cmake-$kind: $project did not build"
    fi
  done
done

# pkg-config: one compile of each program, linked both ways.
for entry in "${programs[@]}"; do
  read -r name _ <<<"$entry"
  src=$docs/examples/$name.cpp
  [ "$name" = first ] && src=$first/first.cpp
  mkdir -p "$work/pkg-config-shared" "$work/pkg-config-static"
  # shellcheck disable=SC2046
  c++ -std=c++17 -c "$src" -o "$work/$name.o" $(pkg-config --cflags gamelib) 2>"$work/$name.txt" &&
    c++ -o "$work/pkg-config-shared/$name" "$work/$name.o" $(pkg-config --libs gamelib) 2>>"$work/$name.txt" &&
    c++ -o "$work/pkg-config-static/$name" "$work/$name.o" $(pkg-config --libs --static gamelib) 2>>"$work/$name.txt" ||
    { sed 's/^/  /' "$work/$name.txt"; fail "pkg-config: $name did not build"; }
done

# The programs run where their assets are: the CMake build of the examples.
assets=$work/cmake-shared/examples
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
: >"$work/none.tape"
for way in cmake-shared cmake-static pkg-config-shared pkg-config-static; do
  for entry in "${programs[@]}"; do
    read -r name frames tape <<<"$entry"
    program=$work/$way/$name
    case $way in cmake-*) program=$work/$way/examples/$name ;; esac
    [ "$name" = first ] && case $way in cmake-*) program=$work/$way/first/first ;; esac
    [ -x "$program" ] || continue  # its build failed, said above
    needs=$(readelf -d "$program" | grep -c 'NEEDED.*\[libgamelib\.so\.1\]')
    case $way in
      *-shared) [ "$needs" = 1 ] || fail "$way/$name: does not link libgamelib.so.1" ;;
      *-static) [ "$needs" = 0 ] || fail "$way/$name: links libgamelib.so.1, not libgamelib.a" ;;
    esac
    tape_file=$tapes/$tape
    [ "$tape" = none.tape ] && tape_file=$work/none.tape
    run=$work/run/$way/$name
    mkdir -p "$run"
    ln -s "$assets/assets" "$assets/packed.dat" "$run/"
    # Each run holds its own single-instance lock, in its own runtime folder.
    (cd "$run" && XDG_RUNTIME_DIR="$run" GAMELIB_REPLAY="$tape_file" GAMELIB_AUDIO_OUT="$run/sound.wav" \
       GAMELIB_MAX_FRAMES="$frames" GAMELIB_SHOTS="$frames" GAMELIB_SHOT_DIR="$run" \
       timeout 120 "$program" >out.txt 2>err.txt) ||
      { fail "$way/$name: ended with $?: $(head -3 "$run/err.txt")"; continue; }
    shot=$run/frame_$frames.png
    [ -s "$shot" ] || { fail "$way/$name: no frame $frames saved"; continue; }
    if [ "${UPDATE:-0}" = 1 ]; then
      cp "$shot" "$expected/$name.png"
      continue
    fi
    differing=$(compare -metric AE "$shot" "$expected/$name.png" null: 2>&1)
    if [ "$differing" != 0 ]; then
      mkdir -p "$seen"
      cp "$shot" "$seen/$way-$name.png"
      fail "$way/$name: frame $frames differs from $expected/$name.png in $differing pixels (seen: $seen/$way-$name.png)"
    fi
  done
done

# Two different programs run side by side in one runtime folder, as two games
# of one player do; a second copy of one of them, started through a link to
# it, is refused: its LibInit fails, and the host names the running copy.
together=$work/together
mkdir -p "$together/run" "$together/link"
ln -s "$assets/assets" "$assets/packed.dat" "$together/"
pids=()
for name in window_text pictures; do
  # 30 s at the most, should this script be stopped before it.
  (cd "$together" && exec env XDG_RUNTIME_DIR="$together/run" GAMELIB_MAX_FRAMES=1800 \
     "$work/cmake-shared/examples/$name" >"$together/$name.txt" 2>&1) &
  pids+=($!)
done
holders() { cat "$together/run/"*.lock 2>/dev/null | sort -n | tr '\n' ' '; }
both="$(printf '%s\n' "${pids[@]}" | sort -n | tr '\n' ' ')"
for _ in $(seq 100); do [ "$(holders)" = "$both" ] && break; sleep 0.1; done
[ "$(holders)" = "$both" ] || fail "window_text and pictures do not both hold a lock: $(holders), not $both"
ln -s "$work/cmake-shared/examples/window_text" "$together/link/my_window_text"
(cd "$together" && XDG_RUNTIME_DIR="$together/run" timeout 60 "$together/link/my_window_text" >second.txt 2>&1)
code=$?
[ "$code" = 1 ] || fail "a second window_text ended with $code, not 1 (LibInit refused)"
[ "$(cat "$together/second.txt")" = "my_window_text: another copy is already running (process ${pids[0]})
LibInit failed" ] || fail "a second window_text said '$(cat "$together/second.txt")'"
for i in 0 1; do
  kill -0 "${pids[$i]}" 2>/dev/null || fail "copy $i of the two programs did not run on: $(cat "$together"/*.txt)"
  kill "${pids[$i]}" 2>/dev/null
  wait "${pids[$i]}" 2>/dev/null
done

[ "$failures" = 0 ] || exit 1
echo "passed: ${#programs[@]} programs built against the install in 4 ways, each ran and drew its picture;"
echo "two ran side by side, and a second copy of one was refused"
