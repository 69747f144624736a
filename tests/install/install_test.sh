#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and plays the installed game from
# an empty home on a tape that ends in the ranking: the data must come from the
# install, score.dat must land in the XDG data folder, and the folder the game
# was started in must stay empty. Then the install is moved, and still plays;
# the desktop entry and the AppStream metadata must validate.
#   install_test.sh BUILD_DIR TAPE_DIR
set -u
build=$1
tapes=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; [ -f "$work/out.txt" ] && sed 's/^/  game: /' "$work/out.txt"; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.txt" 2>&1 ||
  { cat "$work/install.txt"; fail "cmake --install"; }
usr="$work/root/usr"
for f in bin/zumbat bin/glapack share/zumbat/zumbat.data share/applications/org.zumbat.Zumbat.desktop \
    share/metainfo/org.zumbat.Zumbat.metainfo.xml share/man/man6/zumbat.6.gz share/man/man1/glapack.1.gz \
    share/doc/zumbat/copyright; do
  [ -s "$usr/$f" ] || fail "not installed: $f"
done
for n in 16 24 32 48 64 128 256; do
  icon="$usr/share/icons/hicolor/${n}x${n}/apps/zumbat.png"
  [ -s "$icon" ] || fail "no ${n}x${n} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
desktop-file-validate "$usr/share/applications/org.zumbat.Zumbat.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.zumbat.Zumbat.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

mkdir -p "$work/home" "$work/start" "$work/run"
play() {  # play GAME FRAMES [TAPE]
  (cd "$work/start" && env -i PATH="$PATH" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_RUNTIME_DIR="$work/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ZUMBAT_MAX_FRAMES="$2" ${3:+ZUMBAT_REPLAY="$3"} "$1" >"$work/out.txt" 2>&1)
}
play "$usr/bin/zumbat" 3000 "$tapes/full_run.tape" || fail "the installed game ended with $?"
[ -s "$work/out.txt" ] && fail "the game had something to say"
saves="$work/home/data/zumbat"
[ "$(readlink "$saves/zumbat.data")" = "$usr/share/zumbat/zumbat.data" ] ||
  fail "the data folder does not lead to the installed archive: $(ls -l "$saves")"
# Five rows of a little-endian score and three letters; ZBA's 275 is second.
expected=c8000000424158130100005a42419001000046454c580200004a4f52200300004d4956
got=$(od -An -tx1 -v "$saves/score.dat" 2>/dev/null | tr -d ' \n')
[ "$got" = "$expected" ] || fail "score.dat holds '$got', not $expected"
[ -z "$(ls -A "$work/start")" ] || fail "the game wrote into its working folder: $(ls -A "$work/start")"
[ ! -e "$work/home/config.ini" ] && [ ! -e "$work/home/score.dat" ] || fail "the game wrote into the home folder"

# A moved install finds its data beside itself, and the link follows it.
mv "$work/root/usr" "$work/moved"
play "$work/moved/bin/zumbat" 5 || fail "the moved install ended with $?"
[ "$(readlink "$saves/zumbat.data")" = "$work/moved/share/zumbat/zumbat.data" ] ||
  fail "the link was not moved to the moved install: $(ls -l "$saves")"
[ "$(od -An -tx1 -v "$saves/score.dat" | tr -d ' \n')" = "$expected" ] || fail "the ranking changed"
echo "passed: installed, validated, played from an empty home, moved and played again"
