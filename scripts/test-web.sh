#!/usr/bin/env bash
# Runs the web build's tests: the unit tests compiled to WebAssembly under
# node, then the browser tests (headless chromium against the page on
# 127.0.0.1). Usage: scripts/test-web.sh [build-web]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-web}" && pwd)"
cd "$ROOT/web/tests"
# puppeteer-core brings no browser of its own: the tests use Debian's chromium.
if [ ! -d node_modules/puppeteer-core ]; then npm ci --no-audit --no-fund; fi
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
started=$(date +%s)
cmake --build "$BUILD" -j"$(nproc)" --target web_tests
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
node --test-reporter=spec run.mjs "$BUILD"
echo "test-web: browser tests took $(( $(date +%s) - started )) s"
