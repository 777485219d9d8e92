#!/usr/bin/env bash
# The release page's first visit on a throttled phone-class link and CPU: each
# file's size raw, gzipped and brotli-compressed, the bytes transferred and the
# time to the first frame. Needs make web (and the browser tests' npm modules).
#   scripts/measure-web.sh [build-web] [runs]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-web}" && pwd)"
cd "$ROOT/web/tests"
if [ ! -d node_modules/puppeteer-core ]; then npm ci --no-audit --no-fund; fi
node measure.mjs "$BUILD" "${2:-3}"
