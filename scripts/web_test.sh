#!/usr/bin/env bash
# The browser build's end-to-end test: builds the page (scripts/web.sh), then
# plays the full-run tape in headless Chromium against the native build in
# build/ (which scripts/build.sh makes) and prints the figures of both.
# Chromium is Debian's; puppeteer-core comes from npm into build-web/node
# (npm comes with the machine's node, or else from Debian).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${BUILD_WEB_DIR:-$root/build-web}
bash "$root/scripts/web.sh" >/dev/null
command -v npm >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
mkdir -p "$out/node"
# The test runs beside its node_modules, where node's module loader looks.
cp "$root"/tests/web/{package.json,package-lock.json,*.mjs} "$out/node/"
[ -d "$out/node/node_modules/puppeteer-core" ] \
  || (cd "$out/node" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
node "$out/node/web_e2e.mjs" "$out" "$root/build/zumbat" "$root/build/zumbat.data" \
  "$root/tests/e2e/tapes/full_run.tape" "$root/scripts/web_serve.py" "$root/zumbat/wav"
