#!/usr/bin/env bash
# The installed libgamelib1's symbols file as a game's package meets it: a game
# that calls only operations of GameLib 1.0.0 depends on libgamelib1 (>= 1.0.0),
# one that calls an operation added in 1.1.0 on libgamelib1 (>= 1.1.0).
# Run after the packages are installed (scripts/package_test.sh).
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: game\n\nPackage: game\nArchitecture: any\n' >"$work/debian/control"
# depends_on NAME CALL DEPENDENCY: a game making the call depends on DEPENDENCY.
depends_on() {
  printf '#include <gamelib/gamelib.h>\nint main() { return %s; }\n' "$2" >"$work/$1.cpp"
  # shellcheck disable=SC2046
  c++ -std=c++20 "$work/$1.cpp" -o "$work/$1" $(pkg-config --cflags --libs gamelib)
  local got
  got=$(cd "$work" && dpkg-shlibdeps -O "$1" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
  case ", $got," in
    *", $3,"*) ;;
    *) echo "FAILED: a game calling $2 depends on \"$got\", not on $3"; exit 1 ;;
  esac
}
depends_on old 'LibInit()' 'libgamelib1 (>= 1.0.0)'
depends_on new 'SetTextEncoding(TEXT_ENCODING_UTF8)' 'libgamelib1 (>= 1.1.0)'
echo "passed: a game depends on the libgamelib1 that added the newest operation it calls"
