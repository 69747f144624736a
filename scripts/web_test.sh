#!/usr/bin/env bash
# The browser build's end-to-end test: builds the page (scripts/web.sh) and a
# test page of a program with the mouse and streamed music, then plays the
# full-run tape in headless Chromium against the native build in build/
# (which scripts/build.sh makes), drives the test page, and prints the
# figures of both.
# Chromium is Debian's; puppeteer-core comes from npm into build-web/node, as
# tests/web/package-lock.json pins it (installed anew when that file changes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BUILD_WEB_DIR:-$root/build-web}
bash "$root/scripts/web.sh" >/dev/null

# The test page of a GameLib program with the mouse and streamed music
# (tests/web/mouse_music.*), in OUT/mouse_music beside the game's page: its
# music, an Ogg Vorbis tune and a WAVE one in an archive as the program reads
# them (replaced only when it changed, which links the program again), the
# program, the page.
probe=$out/cmake/tests/web
music=$(mktemp -d)
trap 'rm -rf "$music"' EXIT
mkdir -p "$music/music" "$probe/pack" "$out/mouse_music"
sox -R -q -n -r 44100 -c 2 "$music/music/tune.ogg" synth 2 sine 440 vol 0.3
sox -R -q -n -r 44100 -c 2 -b 16 "$music/music/tune.wav" synth 2 sine 660 vol 0.3
"$root/build/glapack" pack "$music/music" "$music/music.GLA" >/dev/null
cmp -s "$music/music.GLA" "$probe/pack/music.GLA" || cp "$music/music.GLA" "$probe/pack/music.GLA"
NODE_PATH=/usr/share/nodejs cmake --build "$out/cmake" -j"$(nproc)" --target mouse_music >/dev/null
cp "$root/tests/web/mouse_music.html" "$out/mouse_music/index.html"
cp "$root/game/web/page_layout.js" "$probe"/mouse_music.{js,wasm,worker.js,data} "$out/mouse_music/"

mkdir -p "$out/node"
# The test runs beside its node_modules, where node's module loader looks.
cp "$root"/tests/web/{package.json,package-lock.json,*.mjs} "$out/node/"
installed=$out/node/node_modules/.installed-from
if ! cmp -s "$out/node/package-lock.json" "$installed"; then
  (cd "$out/node" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$out/node/package-lock.json" "$installed"
fi
node "$out/node/web_e2e.mjs" "$out" "$root/build/zumbat" "$root/build/zumbat.data" \
  "$root/tests/e2e/tapes/full_run.tape" "$root/scripts/web_serve.py" "$root/zumbat/wav" \
  "$root/build/tests/web/mouse_music" "$probe/pack"
