#!/usr/bin/env bash
# Runs the web build's tests: the unit tests compiled to WebAssembly under
# node, then the browser tests against the page on 127.0.0.1, in headless
# chromium and, when Debian's firefox-esr and xvfb-run are there, in Firefox
# on a virtual display. Usage: scripts/test-web.sh [build-web]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-web}" && pwd)"
JOBS="${JOBS:-$(nproc)}"
cd "$ROOT/web/tests"
# puppeteer-core brings no browser of its own: the tests use Debian's browsers.
# A lock file newer than the installed modules means they are out of date.
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
started=$(date +%s)
cmake --build "$BUILD" -j"$JOBS" --target web_tests
node unit.mjs "$BUILD" "$ROOT/build/assets"
echo "test-web: unit tests under node took $(( $(date +%s) - started )) s (with their build)"

started=$(date +%s)
# The native lobby to compare the page with, when the native build is there.
NATIVE="$ROOT/build/tapbrawl"
if [ -x "$NATIVE" ] && command -v xvfb-run >/dev/null; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  if xvfb-run -a -s "-screen 0 1080x1920x24" "$NATIVE" --assets "$ROOT/build/assets" --data-dir "$scratch/data" \
      --screenshot "$scratch/lobby.png" --at 3 >"$scratch/native.log" 2>&1; then
    export TAPBRAWL_NATIVE_LOBBY="$scratch/lobby.png"
  else
    echo "test-web: the native lobby screenshot failed; see below" >&2
    tail -n 5 "$scratch/native.log" >&2
  fi
fi
TAPBRAWL_BROWSER=chromium node --test-reporter=spec run.mjs "$BUILD"
echo "test-web: browser tests in chromium took $(( $(date +%s) - started )) s"

# Firefox has no WebGL when headless (no GL driver without a display), so it
# runs in a window on Xvfb, drawing with Mesa llvmpipe.
if ! command -v firefox-esr >/dev/null && [ -z "${FIREFOX:-}" ]; then
  echo "test-web: browser tests in Firefox skipped (no firefox-esr; apt-get install firefox-esr)"
elif ! command -v xvfb-run >/dev/null; then
  echo "test-web: browser tests in Firefox skipped (no xvfb-run for its window)"
else
  started=$(date +%s)
  TAPBRAWL_BROWSER=firefox xvfb-run -a -s "-screen 0 1920x1920x24" node --test-reporter=spec run.mjs "$BUILD"
  echo "test-web: browser tests in Firefox took $(( $(date +%s) - started )) s"
fi
