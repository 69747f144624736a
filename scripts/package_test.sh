#!/usr/bin/env bash
# The Debian packages as a user meets them: made by cpack from a build, free of
# lintian errors and warnings, installed together with apt, the game played, the
# library's manual page found by man, a game built against the library in every
# way an author may (tests/install/build_against.sh), its dependency on the
# library as new as the operations it calls (tests/install/package_symbols.sh),
# then purged, leaving no
# file, folder or loader cache entry of theirs behind.
# Needs root (or sudo): it installs into the system.
#   package_test.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
packages=(zumbat libgamelib1 libgamelib-dev)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
installed() { dpkg-query -W -f='${db:Status-Status}\n' "$@" 2>/dev/null | grep -qx installed; }

# One run at a time on a machine shared by several checkouts.
exec 9>"${TMPDIR:-/tmp}/gamelib-package-test.lock"
flock 9
for p in "${packages[@]}"; do
  ! installed "$p" || fail "$p is installed already; remove it first (apt purge ${packages[*]})"
done

(cd "$build" && rm -f ./*.deb && cpack -G DEB >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt"; fail "cpack"; }
debs=()
for p in "${packages[@]}"; do
  deb=$(ls "$build/${p}_"*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "cpack made no package $p: $(ls "$build"/*.deb)"
  debs+=("$deb")
done
lintian --fail-on error,warning "${debs[@]}" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian reports errors or warnings"; }

export DEBIAN_FRONTEND=noninteractive
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" >"$work/apt.txt" 2>&1 || { cat "$work/apt.txt"; fail "apt-get $*"; }; }
apt_get install --no-install-recommends "${debs[@]}"
purge() { $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq purge "${packages[@]}" >/dev/null 2>&1 || true; }
trap 'purge; rm -rf "$work"' EXIT
for p in "${packages[@]}"; do
  installed "$p" || fail "$p did not install"
  dpkg-query -L "$p" >>"$work/files.txt"
done

mkdir -p "$work/home" "$work/start" "$work/run"
(cd "$work/start" && env -i PATH=/usr/games:/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZUMBAT_MAX_FRAMES=5 zumbat >"$work/zumbat.txt" 2>&1) ||
  { cat "$work/zumbat.txt"; fail "the installed game ended with an error"; }
[ "$(man -w gamelib 2>&1)" = /usr/share/man/man7/gamelib.7.gz ] || fail "man gamelib finds $(man -w gamelib 2>&1), not the package's page"
bash "$root/tests/install/build_against.sh" /usr "$work/games"
bash "$root/tests/install/package_symbols.sh"

apt_get purge "${packages[@]}"
trap 'rm -rf "$work"' EXIT
for p in "${packages[@]}"; do
  ! installed "$p" || fail "$p is still installed"
done
# What is left of the packages' paths must belong to some other package.
mapfile -t left < <(sort -u "$work/files.txt" | while read -r path; do [ -e "$path" ] && echo "$path"; done)
if [ ${#left[@]} -gt 0 ]; then
  orphans=$(dpkg-query -S "${left[@]}" 2>&1 >/dev/null | sed -n 's/^dpkg-query: no path found matching pattern //p')
  [ -z "$orphans" ] || fail "left behind: $orphans"
fi
! ldconfig -p | grep -q libgamelib || fail "the loader's cache still lists libgamelib"
echo "passed: three packages, no lintian error or warning, installed, played, man gamelib, built against, depends on the right version, purged without a trace"
