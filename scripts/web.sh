#!/usr/bin/env bash
# Builds the game for the browser into build-web/: its page (game/web),
# zumbat.js, its .wasm and worker, and zumbat.data (the game's archive and the
# fonts it draws with). The libraries are built once by scripts/web_deps.sh into a cache kept
# across clones, ~/.cache/zumbat (WEB_DEPS names another folder), in a folder
# named after what they were built from.
# With --serve, then serves the page on 127.0.0.1:PORT (8080) with the
# cross-origin isolation the game's threads need (the page's service worker
# gives it on hosts that send no such headers). With --zip, also packs the
# page into build-web/zumbat-web.zip, index.html at its root, to upload as it is.
# Usage: web.sh [--serve [PORT] | --zip]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BUILD_WEB_DIR:-$root/build-web}
bash "$root/scripts/setup.sh"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$out"
deps=$(bash "$root/scripts/web_deps.sh")
# Held while the build reads the libraries: web_deps.sh rebuilds none meanwhile.
exec 9<"$deps/lock"
flock -s 9

# The archive is packed by the host's own glapack, brought up to date first:
# the build folder's where there is one, else one of its own.
host=$root/build
if [ ! -f "$host/CMakeCache.txt" ]; then
  host=$out/host
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DZUMBAT_TESTS=OFF -DZUMBAT_BENCH=OFF >/dev/null
fi
cmake --build "$host" -j"$(nproc)" --target glapack >/dev/null
glapack=$host/glapack

# The page's file system: the archive in /pack, the fonts where Debian puts them.
pack=$out/pack
rm -rf "$pack" && mkdir -p "$pack/pack"
"$glapack" pack "$root/zumbat" "$pack/pack/zumbat.data" >/dev/null
python3 "$root/scripts/web_fonts.py" "$root" "$pack"

export PKG_CONFIG_LIBDIR=$deps/prefix/lib/pkgconfig  # the built libraries, not the host's
# WebAssembly's 128-bit vectors, and Emscripten's SSE2 headers over them: the
# library's SSE2 spans run in the page as they do on x86-64.
flags="-pthread -msimd128 -msse2"
# CMake keeps what it found of the libraries and where the sources were: a build
# made over other ones starts afresh.
key="$root $deps"
[ "$(cat "$out/cmake/deps" 2>/dev/null)" = "$key" ] || { rm -rf "$out/cmake"; mkdir -p "$out/cmake"; echo "$key" >"$out/cmake/deps"; }
# Built for size (-Oz, and the linker's optimiser likewise): a phone downloads
# the page before it plays, and the page draws its frames with time to spare.
emcmake cmake -S "$root" -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-Oz -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-Oz -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-Oz \
  -DZUMBAT_TESTS=OFF -DZUMBAT_BENCH=OFF -DZUMBAT_WEB_PACK="$pack" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_PREFIX_PATH="$deps/prefix" -DCMAKE_FIND_ROOT_PATH="$deps/prefix" \
  -DPKG_CONFIG_USE_CMAKE_PREFIX_PATH=ON -DPKG_CONFIG_ARGN=--static >/dev/null
cmake --build "$out/cmake" -j"$(nproc)" --target zumbat
zip=
[ "${1:-}" = "--zip" ] && zip=$out/zumbat-web.zip
bash "$root/scripts/web_page.sh" "$root" "$out" $zip
echo "web: the page is in $out${zip:+, packed in $zip}"

if [ "${1:-}" = "--serve" ]; then
  exec python3 "$root/scripts/web_serve.py" "$out" "${2:-8080}"
fi
