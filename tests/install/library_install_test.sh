#!/usr/bin/env bash
# Installs the build into a scratch prefix, sees that it holds what a game
# author needs and nothing of the library's insides, then builds and runs the
# README's first program against that prefix alone (build_against.sh), after
# seeing that the README still shows that program as it is.
#   library_install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

# The indented block after the README's line holding TEXT, blank lines left out.
readme_block() { awk -v text="$1" 'found && /^    / {print substr($0, 5); next} found && NF {exit} index($0, text) {found = 1}' "$source/README.md" | sed '/^$/d'; }
for pair in 'A first program, `game.cpp`:=game.cpp' 'Built with CMake, a `CMakeLists.txt` beside it:=CMakeLists.txt'; do
  file="$here/first_game/${pair#*=}"
  diff <(readme_block "${pair%=*}") <(sed '/^$/d' "$file") >"$work/readme.diff" ||
    { sed 's/^/  /' "$work/readme.diff"; fail "the README does not show $file as it is"; }
done

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 ||
  { cat "$work/install.txt"; fail "cmake --install"; }
for f in include/gamelib/gamelib.h include/gamelib/operation_list.h lib/libgamelib.a lib/libgamelib.so.1 \
    lib/cmake/GameLib/GameLibConfig.cmake lib/cmake/GameLib/GameLibConfigVersion.cmake \
    lib/pkgconfig/gamelib.pc bin/glapack share/man/man1/glapack.1.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
# The headers a game includes name no header of the library's insides.
extra=$(grep -h '#include' "$prefix"/include/gamelib/*.h | grep -v -E '<cstdint>|"gamelib/operation_list.h"')
[ -z "$extra" ] || fail "the installed headers include more: $extra"
# Every member of the static library comes from the library's code or the
# host services over SDL2, none from the test fakes.
fakes=$(ar t "$prefix/lib/libgamelib.a" | grep -i fake)
[ -z "$fakes" ] || fail "libgamelib.a holds the fakes: $fakes"
grep -qx "prefix=$prefix" "$prefix/lib/pkgconfig/gamelib.pc" || fail "gamelib.pc names another prefix: $(grep ^prefix= "$prefix/lib/pkgconfig/gamelib.pc")"

bash "$here/build_against.sh" "$prefix" "$work/games"
