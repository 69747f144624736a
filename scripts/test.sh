#!/usr/bin/env bash
# The test command: sets up the machine, builds, runs the unit and end-to-end
# tests headless, then the Debian packages' test, the browser test and the
# fuzz targets, one step after another, with a line saying how each went.
# Then a summary: each step's result, every test that was skipped and why,
# what the tests noted (the SIMD levels the span tests covered, a browser
# library built from another version than the lock pins), and a last line
# naming the steps that failed (the command then exits non-zero).
#
# The tests, the packages, the browser test and the fuzz targets each run even
# when another of them failed, so that one run shows every failure; they all
# need the set-up and the build, and are not run when either of those failed.
#
# The programs the tests need are installed by the set-up, so here a missing
# one fails its test (ZUMBAT_REQUIRE_TOOLS) instead of skipping it.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
export ZUMBAT_REQUIRE_TOOLS=1
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Where the steps leave lines for the summary.
mkdir -p "$build"
export ZUMBAT_TEST_NOTES=$build/test-notes.txt
: >"$ZUMBAT_TEST_NOTES"
junit=$build/ctest-results.xml
rm -f "$junit"

results=()
failed=()
# step NAME COMMAND...: runs one step and says how it went.
step() {
  local name=$1 start=$SECONDS code
  shift
  echo "=== test.sh: $name"
  "$@"
  code=$?
  local took="$(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"
  if [ "$code" = 0 ]; then
    results+=("$name: passed ($took)")
  else
    results+=("$name: FAILED, exit $code ($took)")
    failed+=("$name")
  fi
  echo "=== test.sh: ${results[-1]}"
  return "$code"
}

unit_and_e2e() {
  (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600 --output-junit "$junit")
}

if step setup bash "$root/scripts/setup.sh" && step build env BUILD_DIR="$build" bash "$root/scripts/build.sh"; then
  step tests unit_and_e2e
  step packages bash "$root/scripts/package_test.sh" "$build"
  step browser bash "$root/scripts/web_test.sh"
  step fuzz bash "$root/scripts/fuzz.sh" 15
else
  results+=("tests, packages, browser, fuzz: not run (they need the set-up and the build)")
fi

echo
echo "=== test.sh: summary"
printf '%s\n' "${results[@]}"
python3 "$root/scripts/test_summary.py" "$junit" "$ZUMBAT_TEST_NOTES"
if [ ${#failed[@]} -eq 0 ]; then
  echo "test.sh: every step passed"
else
  echo "test.sh: FAILED: ${failed[*]}"
  exit 1
fi
