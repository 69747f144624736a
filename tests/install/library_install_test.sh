#!/usr/bin/env bash
# Installs the build into a scratch prefix, sees that it holds what a game
# author needs and nothing of the library's insides, then builds and runs the
# README's first program against that prefix alone (build_against.sh) and a
# program that draws a text of several scripts in UTF-8 (utf8_text_test.sh)
# and a sixty-line program of shapes, clicks and music (sixty_lines_test.sh),
# after seeing that the README still shows that program as it is, that the manual
# pages read without a warning, and that gamelib(7) names every switch the
# library reads. LIBDIR is the build's library folder (lib, or
# Debian's multiarch one).
#   library_install_test.sh BUILD_DIR SOURCE_DIR LIBDIR
set -u
build=$1
source=$2
libdir=$3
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
for f in include/gamelib/gamelib.h include/gamelib/operation_list.h "$libdir/libgamelib.a" \
    "$libdir/libgamelib.so.1" "$libdir/cmake/GameLib/GameLibConfig.cmake" \
    "$libdir/cmake/GameLib/GameLibConfigVersion.cmake" "$libdir/pkgconfig/gamelib.pc" bin/glapack \
    share/man/man1/glapack.1.gz share/man/man7/gamelib.7.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
man="$prefix/share/man"
for page in man1/glapack.1.gz man7/gamelib.7.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l -Tutf8 -Z "$man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page reads with warnings: $warnings"
done
for switch in $(grep -rhoE '"GAMELIB_[A-Z_0-9]+"' "$source/gamelib" "$source/platform" | tr -d '"' | sort -u); do
  zcat "$man/man7/gamelib.7.gz" | grep -qw "$switch" || fail "gamelib(7) does not name the switch $switch"
done
# The headers a game includes name no header of the library's insides.
extra=$(grep -h '#include' "$prefix"/include/gamelib/*.h | grep -v -E '<cstdint>|"gamelib/operation_list.h"')
[ -z "$extra" ] || fail "the installed headers include more: $extra"
# Every member of the static library comes from the library's code or the
# host services over SDL2, none from the test fakes.
fakes=$(ar t "$prefix/$libdir/libgamelib.a" | grep -i fake)
[ -z "$fakes" ] || fail "libgamelib.a holds the fakes: $fakes"
pc="$prefix/$libdir/pkgconfig/gamelib.pc"
grep -qx "prefix=$prefix" "$pc" || fail "gamelib.pc names another prefix: $(grep ^prefix= "$pc")"

bash "$here/build_against.sh" "$prefix" "$work/games" || exit 1
bash "$here/utf8_text_test.sh" "$prefix" "$work/utf8" || exit 1
bash "$here/sixty_lines_test.sh" "$prefix" "$work/sixty"
