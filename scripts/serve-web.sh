#!/usr/bin/env bash
# Serves the browser build (make web) with its precompressed files, on this
# machine only unless told otherwise.
#   scripts/serve-web.sh [SITE_DIR] [--host 0.0.0.0] [--port 8000]
#   SITE_DIR defaults to build-web/site (the release page); build-web/site-test is the test page.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
site="$ROOT/build-web/site"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then site="$1"; shift; fi
exec python3 "$ROOT/tools/web/serve.py" "$@" "$site"
