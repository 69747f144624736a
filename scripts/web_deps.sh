#!/usr/bin/env bash
# Fetches the browser build's libraries as Debian source packages, at the
# versions and checksums pinned in scripts/web_deps.lock, patches them with
# scripts/web_patches/NAME-*.patch and builds them with Emscripten into a
# folder of the cache named after what it holds: each package's name, version
# and checksum, the Emscripten version, this recipe and its patches. Prints
# that folder on stdout; its prefix/ holds the headers and static libraries,
# listed with their checksums in prefix.sha256.
#
# A folder whose list is missing or does not check (a build cut short, a
# damaged copy) is built anew in its work/, renamed into place once complete.
# A cache moved or copied elsewhere is taken along: the paths its files name
# are moved with it. One build at a time: a second caller waits for the first
# and then finds the folder ready.
#
# When the archive no longer serves a pinned version (a security update
# replaces it), the version it serves is built instead, once it is checked to
# be the same source package; the log says so loudly, and so does the test
# summary (the file ZUMBAT_TEST_NOTES names, when set).
#
# Usage: web_deps.sh [CACHE]        CACHE: $WEB_DEPS, else ~/.cache/zumbat
#        web_deps.sh --update-lock  pins the versions the archive serves today
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lock_file=$here/web_deps.lock
patches=$here/web_patches
update_command="bash scripts/web_deps.sh --update-lock"

say() { echo "web_deps: $*" >&2; }
die() { say "$@"; exit 1; }

# --- The lock: one line a package: name, version, tarball, sha256 ---

declare -A version tarball sha256 uri
packages=()
read_lock() {
  local package v t s
  while read -r package v t s; do
    packages+=("$package")
    version[$package]=$v tarball[$package]=$t sha256[$package]=$s
  done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$lock_file")
}

# What the cache folder is named after: the packages as resolved, the compiler,
# the recipe (this script from its marked line on) and the patches.
cache_key() {
  local package
  {
    for package in "${packages[@]}"; do
      printf '%s %s %s\n' "$package" "${version[$package]}" "${sha256[$package]}"
    done
    emcc --version | sed -n 1p
    sed -n '/^# --- The recipe/,$p' "$0"
    cat "$patches"/*.patch
  } | sha256sum | cut -c1-16
}

# --- The archive: a private source list, the machine's apt setup untouched ---

apt_dir=""
apt_opts=()
archive() {
  [ -n "$apt_dir" ] && return
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
LIST
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
            -o APT::Sandbox::User=root -qq)
  apt-get "${apt_opts[@]}" update >&2 || die "the archive's source index could not be read"
}

# The archive's view of source package WANT (NAME or NAME=VERSION), from its
# signed index: "version tarball sha256 uri" of its upstream tarball (not of
# the extra components some packages add). Fails when not served.
served() {
  local want=$1 name=${1%%=*} files v
  files=$(apt-get "${apt_opts[@]}" --print-uris source --only-source "$want" 2>/dev/null) || return 1
  # The file names leave the epoch out; the index's version has it.
  v=$(awk -v name="$name" '$2 ~ /\.dsc$/ && index($2, name "_") == 1 {
        v = substr($2, length(name) + 2); sub(/\.dsc$/, "", v); print v }' <<<"$files")
  v=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$name" | awk -v v="$v" '
        /^Version:/ { x = $2; sub(/^[0-9]+:/, "", x); if (x == v && !found) { print $2; found = 1 } }')
  awk -v v="$v" '
    { gsub(/\047/, "", $1) }
    $2 ~ /\.orig\.tar\.[a-z0-9]+$/ && $2 !~ /\.orig-/ { t = $2; s = $4; u = $1; sub(/^SHA256:/, "", s) }
    END { if (v == "" || t == "") exit 1; print v, t, s, u }' <<<"$files"
}

# Resolves every package against the archive: the pinned version where it is
# served, else the one served now, said loudly. A pinned version served with
# another checksum is a failure: the archive never changes a published file.
resolve() {
  local package found v t s u
  archive
  for package in "${packages[@]}"; do
    if found=$(served "$package=${version[$package]}"); then
      read -r v t s u <<<"$found"
      [ "$t" = "${tarball[$package]}" ] && [ "$s" = "${sha256[$package]}" ] \
        || die "$package ${version[$package]}: the archive's $t ($s) is not the locked ${tarball[$package]} (${sha256[$package]})"
      uri[$package]=$u
      continue
    fi
    found=$(served "$package") || die "the archive serves no source package $package"
    read -r v t s u <<<"$found"
    drifted "$package" "${version[$package]}" "$v"
    version[$package]=$v tarball[$package]=$t sha256[$package]=$s uri[$package]=$u
  done
}

drifted() {
  local line="web_deps: $1 $2 (locked) is no longer served: using $3, the same source package. Update the lock: $update_command"
  {
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
    echo "$line"
    echo "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"
  } >&2
  [ -z "${ZUMBAT_TEST_NOTES:-}" ] || echo "$line" >>"$ZUMBAT_TEST_NOTES"
}

update_lock() {
  local package found v t s u new
  archive
  new=$(mktemp)
  sed -n '/^#/p' "$lock_file" >"$new"
  for package in "${packages[@]}"; do
    found=$(served "$package") || die "the archive serves no source package $package"
    read -r v t s u <<<"$found"
    [ "$v" = "${version[$package]}" ] || say "$package ${version[$package]} -> $v"
    printf '%s\t%s\t%s\t%s\n' "$package" "$v" "$t" "$s" >>"$new"
  done
  mv "$new" "$lock_file"
  say "the lock pins what the archive serves: $lock_file"
}

read_lock
if [ "${1:-}" = "--update-lock" ]; then
  update_lock
  exit 0
fi

root=${1:-${WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/zumbat}}
root=$(mkdir -p "$root" && cd "$root" && pwd)

# --- The cache folder ---

cache=""
ready() {
  [ -s "$cache/prefix.sha256" ] && [ -d "$cache/prefix" ] && [ -s "$cache/place" ] \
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

# Takes the folder named KEY, locked for this run; true when its libraries are ready.
take() {
  cache=$root/web-deps-$1
  mkdir -p "$cache"
  exec 9>"$cache/lock"
  flock 9
  ready || return 1
  local place
  place=$(cat "$cache/place")
  [ "$place" = "$cache/prefix" ] || settle "$place"
}

# The pinned libraries, built before: no need to ask the archive.
key=$(cache_key)
if [ -d "$root/web-deps-$key" ] && take "$key"; then
  echo "$cache"
  exit 0
fi
resolve
if take "$(cache_key)"; then
  echo "$cache"
  exit 0
fi

[ -e "$cache/prefix" ] && say "the libraries in $cache do not check, building them anew"
rm -rf "$cache/prefix" "$cache/prefix.sha256" "$cache/place" "$cache/work"
prefix=$cache/work/prefix
src=$cache/work/src
downloads=$root/downloads
mkdir -p "$prefix" "$src" "$downloads"

# --- Sources: every tarball checked against its checksum, every patch applied ---

# Whether the kept copy of PACKAGE's tarball matches its checksum.
kept() { echo "${sha256[$1]}  $downloads/${tarball[$1]}" | sha256sum --quiet --strict -c - >/dev/null 2>&1; }

# Downloads PACKAGE's tarball (three tries), unless a copy that checks is
# kept; apt's helper checks it against the checksum before it is kept.
download() {
  local package=$1 file=$downloads/${tarball[$1]} try
  if ! kept "$package"; then
    for try in 1 2 3; do
      /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file "${uri[$package]}" "$file.$$" \
        "SHA256:${sha256[$package]}" >/dev/null && mv "$file.$$" "$file" && break
      rm -f "$file.$$" "$file.$$.FAILED"
      sleep $((try * 5))
    done
  fi
  kept "$package" || die "${tarball[$package]} of $package ${version[$package]} could not be fetched, or does not match its checksum"
}

# Unpacks PACKAGE's tarball into src/NAME and applies web_patches/NAME-*.patch.
unpack() {
  local package=$1 name=$2 patch
  [ -n "${version[$package]:-}" ] || die "$package is not in $lock_file"
  download "$package"
  mkdir -p "$src/$name"
  tar -xf "$downloads/${tarball[$package]}" -C "$src/$name" --strip-components=1
  for patch in "$patches/$name"-*.patch; do
    [ -e "$patch" ] || continue
    patch -d "$src/$name" -p1 --batch --forward --fuzz=0 --no-backup-if-mismatch -s -i "$patch" >&2 \
      || die "the patch scripts/web_patches/${patch##*/} does not apply to $package ${version[$package]}"
  done
}

# --- The recipe: from here on, what is built and how (it names the folder) ---

unpack zlib zlib
unpack libpng1.6 libpng
unpack libjpeg-turbo libjpeg-turbo
unpack libogg libogg
unpack libvorbis libvorbis
unpack freetype freetype
unpack libsoxr soxr
unpack libsdl2 sdl2
unpack mpg123 mpg123

# Emscripten's tools load Debian's node modules (acorn) from there.
export NODE_PATH=/usr/share/nodejs
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
jobs=$(nproc)

failed() {
  say "$1 failed, see $src/$1.log"
  tail -20 "$src/$1.log" >&2
  exit 1
}

# Builds a CMake project into the prefix.
cmake_build() {
  local name=$1; shift
  say "building $name"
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
  say "building $name"
  (cd "$src/$name" && emconfigure ./configure --prefix="$prefix" "$@" && emmake make -j"$jobs" \
     && emmake make install) >"$src/$name.log" 2>&1 || failed "$name"
}

configure_build zlib --static

cmake_build libpng -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

cmake_build libogg -DINSTALL_DOCS=OFF

cmake_build libvorbis -DOGG_ROOT="$prefix" \
  -DOGG_LIBRARY="$prefix/lib/libogg.a" -DOGG_INCLUDE_DIR="$prefix/include"

# The built zlib for the gzip-packed bitmap faces: FreeType's own copy would
# clash with it at link time.
cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

cmake_build soxr -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF \
  -DWITH_LSR_BINDINGS=OFF -DWITH_CR32S=OFF -DWITH_CR64S=OFF -DWITH_VR32=OFF

cmake_build sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON

# Its config.sub predates Emscripten's triplet: a plain wasm32 host, portable C.
configure_build mpg123 --host=wasm32-unknown-linux --disable-shared --enable-static \
  --with-cpu=generic_fpu --disable-modules --enable-network=no --with-audio=dummy --with-default-audio=dummy

# Complete: into place, the checksums written last.
mv "$prefix" "$cache/prefix"
settle "$prefix"
mkdir -p "$cache/logs" && mv "$src"/*.log "$cache/logs/"
rm -rf "$cache/work"
say "libraries ready in $cache/prefix"
echo "$cache"
