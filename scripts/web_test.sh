#!/usr/bin/env bash
# The browser build's end-to-end test: builds the page (scripts/web.sh), then
# plays the full-run tape in headless Chromium against the native build in
# build/ (which scripts/build.sh makes) and prints the figures of both.
# Chromium is Debian's; puppeteer-core comes from npm into build-web/node, as
# tests/web/package-lock.json pins it (installed anew when that file changes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BUILD_WEB_DIR:-$root/build-web}
bash "$root/scripts/web.sh" >/dev/null
mkdir -p "$out/node"
# The test runs beside its node_modules, where node's module loader looks.
cp "$root"/tests/web/{package.json,package-lock.json,*.mjs} "$out/node/"
installed=$out/node/node_modules/.installed-from
if ! cmp -s "$out/node/package-lock.json" "$installed"; then
  (cd "$out/node" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$out/node/package-lock.json" "$installed"
fi
node "$out/node/web_e2e.mjs" "$out" "$root/build/zumbat" "$root/build/zumbat.data" \
  "$root/tests/e2e/tapes/full_run.tape" "$root/scripts/web_serve.py" "$root/zumbat/wav"
