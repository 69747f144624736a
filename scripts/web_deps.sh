#!/usr/bin/env bash
# Fetches the browser build's libraries as Debian source packages and builds them
# with Emscripten into a cache: CACHE/prefix (headers and static libraries),
# listed with their checksums in CACHE/prefix.sha256. A prefix whose list is
# missing or does not check (a build cut short, a damaged copy) is built anew
# from scratch in CACHE/work, renamed into place once complete; so is one
# built by another version of this script. A cache moved or copied elsewhere
# is taken along: the paths its files name are moved with it. One build at a
# time: a second caller waits for the first and then finds the prefix ready.
# Usage: web_deps.sh CACHE
set -euo pipefail
cache=$(mkdir -p "$1" && cd "$1" && pwd)
recipe=$(sha1sum "$0" | cut -d' ' -f1)
exec 9>"$cache/lock"
flock 9

ready() {
  [ -s "$cache/prefix.sha256" ] && [ -d "$cache/prefix" ] && [ -s "$cache/place" ] \
    && [ "$(cat "$cache/recipe" 2>/dev/null)" = "$recipe" ] \
    && (cd "$cache" && sha256sum --quiet --strict -c prefix.sha256 >/dev/null 2>&1)
}

# Rewrites the paths that name the prefix at FROM, and lists the checksums anew.
settle() {
  local from=$1
  if [ "$from" != "$cache/prefix" ]; then
    grep -rlIF "$from" "$cache/prefix" | xargs -r sed -i "s|$from|$cache/prefix|g"
  fi
  (cd "$cache" && find prefix -type f -print0 | sort -z | xargs -0 sha256sum >prefix.sha256.new)
  echo "$cache/prefix" >"$cache/place"
  mv "$cache/prefix.sha256.new" "$cache/prefix.sha256"
}

if ready; then
  place=$(cat "$cache/place")
  [ "$place" = "$cache/prefix" ] || settle "$place"
  exit 0
fi
[ -e "$cache/prefix" ] && echo "web_deps: the libraries in $cache do not check, building them anew" >&2
rm -rf "$cache/prefix" "$cache/prefix.sha256" "$cache/recipe" "$cache/place" "$cache/work"
prefix=$cache/work/prefix
src=$cache/work/src
mkdir -p "$prefix" "$src" "$cache/work/apt/lists/partial" "$cache/work/apt/cache/archives/partial"

# A private source list: the machine's own apt configuration stays untouched.
cat >"$cache/work/apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$cache/work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$cache/work/apt/lists" -o "Dir::Cache=$cache/work/apt/cache"
          -o APT::Sandbox::User=root -qq)

export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
jobs=$(nproc)

apt-get "${apt_opts[@]}" update

# Unpacks the upstream tarball of a Debian source package into src/NAME
# (three tries at the download).
fetch() {
  local package=$1 name=$2 tarball="" try
  mkdir -p "$src/dl-$package"
  for try in 1 2 3; do
    (cd "$src/dl-$package" && apt-get "${apt_opts[@]}" source --download-only "$package") || true
    tarball=$(ls "$src/dl-$package"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | grep -v -- '-ft2' | head -1) || true
    [ -n "$tarball" ] && break
    sleep $((try * 5))
  done
  [ -n "$tarball" ] || { echo "web_deps: no source for $package" >&2; exit 1; }
  mkdir -p "$src/$name"
  tar -xf "$tarball" -C "$src/$name" --strip-components=1
}

failed() {
  echo "web_deps: $1 failed, see $src/$1.log" >&2
  tail -20 "$src/$1.log" >&2
  exit 1
}

# Builds a CMake project into the prefix.
cmake_build() {
  local name=$1; shift
  echo "web_deps: building $name"
  # Type-size probes run under node, whose exit code is the size. emcmake's
  # default adds a flag that newer nodes refuse, and this Emscripten's loader
  # takes node's built-in fetch for a browser's: both turn every size into an
  # error code.
  (emcmake cmake -S "$src/$name" -B "$src/$name/build-web" -DCMAKE_BUILD_TYPE=Release \
     -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
     -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
     -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
   && cmake --build "$src/$name/build-web" -j"$jobs" && cmake --install "$src/$name/build-web") \
    >"$src/$name.log" 2>&1 || failed "$name"
}

# Runs a configure script and make install.
configure_build() {
  local name=$1; shift
  echo "web_deps: building $name"
  (cd "$src/$name" && emconfigure ./configure --prefix="$prefix" "$@" && emmake make -j"$jobs" \
     && emmake make install) >"$src/$name.log" 2>&1 || failed "$name"
}

fetch zlib zlib
configure_build zlib --static

fetch libpng1.6 libpng
cmake_build libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

fetch libjpeg-turbo libjpeg-turbo
cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

fetch libogg libogg
cmake_build libogg -DINSTALL_DOCS=OFF

fetch libvorbis libvorbis
cmake_build libvorbis -DOGG_ROOT="$prefix" \
  -DOGG_LIBRARY="$prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$prefix/include"

fetch freetype freetype
# The built zlib for the gzip-packed bitmap faces: FreeType's own copy would
# clash with it at link time.
cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

fetch libsoxr soxr
# Its portable transforms sit in a table of callbacks called with more
# arguments than they declare: harmless in native code, a trap in WebAssembly,
# whose indirect calls check the whole signature. Give each the full one.
for f in "$src"/soxr/src/fft4g32.c "$src"/soxr/src/fft4g64.c; do
  perl -0pi -e '
    s/static void \* null\(void\) \{return 0;\}/static void * null(int n) {(void)n; return 0;}/;
    s/static void nothing\(void\) \{\}/static void nothing(void * p) {(void)p;}\nstatic void nothing4(int n, void * a, void * b, void * c) {(void)n; (void)a; (void)b; (void)c;}/;
    s/(static void (?:forward|backward) *\(int length, void \* setup, double \* H)\)/$1, void * scratch)/g;
    s/(\(fn_t\)multiplier,\s*)\(fn_t\)nothing,/$1(fn_t)nothing4,/;' "$f"
done
cmake_build soxr -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF \
  -DWITH_LSR_BINDINGS=OFF -DWITH_CR32S=OFF -DWITH_CR64S=OFF -DWITH_VR32=OFF

fetch libsdl2 sdl2
# Its Web Audio back end asks the page's audio context for its rate from the
# thread that opens the device, where the page's objects are not: ask on the
# page's own thread, as its other calls there do.
perl -0pi -e 's/this->spec\.freq = EM_ASM_INT_V\(\{/this->spec.freq = MAIN_THREAD_EM_ASM_INT({/' \
  "$src/sdl2/src/audio/emscripten/SDL_emscriptenaudio.c"
cmake_build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON

fetch mpg123 mpg123
# Its config.sub predates Emscripten's triplet: a plain wasm32 host, portable C.
configure_build mpg123 --host=wasm32-unknown-linux --disable-shared --enable-static \
  --with-cpu=generic_fpu --disable-modules --enable-network=no --with-audio=dummy --with-default-audio=dummy

# Complete: into place, the checksums written last.
mv "$prefix" "$cache/prefix"
echo "$recipe" >"$cache/recipe"
settle "$prefix"
mkdir -p "$cache/logs" && mv "$src"/*.log "$cache/logs/"
rm -rf "$cache/work"
echo "web_deps: libraries ready in $cache/prefix"
