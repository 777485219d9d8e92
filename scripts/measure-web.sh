#!/usr/bin/env bash
# The release page's first visit on a throttled phone-class link and CPU: each
# file's size raw, gzipped and brotli-compressed, the bytes transferred and the
# time to the first frame, with the steps of the game's start. Needs make web
# (and the browser tests' npm modules). Other builds named after the runs take
# turns with the first, run by run, and each gets its own median.
#   scripts/measure-web.sh [build-web] [runs] [other build-web ...]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-web}" && pwd)"
RUNS="${2:-3}"
OTHERS=()
for other in "${@:3}"; do OTHERS+=("$(cd "$other" && pwd)"); done
cd "$ROOT/web/tests"
if [ ! -d node_modules/puppeteer-core ]; then npm ci --no-audit --no-fund; fi
node measure.mjs "$BUILD" "$RUNS" "${OTHERS[@]}"
