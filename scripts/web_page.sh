#!/usr/bin/env bash
# Lays out the page in OUT from the game built in OUT/cmake: the game's files,
# the page's own (game/web), its icons (dist/icons/web), and the service
# worker, written with the list of those files and a hash of them all, which
# names the cache it keeps them in. Each file is replaced whole: copied beside
# it, then renamed. With ZIP, then packs the page into that zip file, with
# index.html at its root.
# Usage: web_page.sh ROOT OUT [ZIP]
set -euo pipefail
root=$1 out=$2 zip=${3:-}
web=$root/game/web
# The page's files, as the service worker names them (relative to the page).
files=(index.html page_layout.js page_touch.js page_sound.js page_boot.js manifest.webmanifest
       icons/zumbat-192.png icons/zumbat-512.png icons/zumbat-maskable-512.png
       zumbat.js zumbat.wasm zumbat.worker.js zumbat.data)

source_of() {
  case $1 in
    icons/*) echo "$root/dist/icons/web/${1#icons/}" ;;
    zumbat.*) echo "$out/cmake/$1" ;;
    *) echo "$web/$1" ;;
  esac
}

place() {  # place SOURCE NAME: SOURCE becomes OUT/NAME in one step
  mkdir -p "$(dirname "$out/$2")"
  cp "$1" "$out/$2.new"
  mv -f "$out/$2.new" "$out/$2"
}

for file in "${files[@]}"; do place "$(source_of "$file")" "$file"; done
build=$(cd "$out" && sha256sum "${files[@]}" | sha256sum | cut -c1-16)
worker=$(mktemp)
trap 'rm -f "$worker"' EXIT
{
  echo "var kBuild = '$build';"
  printf "var kFiles = ['%s'" "${files[0]}"
  printf ", '%s'" "${files[@]:1}"
  echo "];"
  cat "$web/service_worker.js"
} >"$worker"
place "$worker" service_worker.js

if [ -n "$zip" ]; then
  rm -f "$zip"
  (cd "$out" && python3 -c '
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name in sys.argv[2:]:
        z.write(name, name)' "$zip" "${files[@]}" service_worker.js)
fi
