#!/usr/bin/env bash
# Runs the web build's browser tests (headless chromium against the page on
# 127.0.0.1). Usage: scripts/test-web.sh [build-web]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-web}" && pwd)"
cd "$ROOT/web/tests"
# puppeteer-core brings no browser of its own: the tests use Debian's chromium.
if [ ! -d node_modules/puppeteer-core ]; then npm ci --no-audit --no-fund; fi
started=$(date +%s)
node --test-reporter=spec run.mjs "$BUILD"
echo "test-web: browser tests took $(( $(date +%s) - started )) s"
