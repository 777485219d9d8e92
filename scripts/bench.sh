#!/usr/bin/env bash
# Runs every benchmark of a build and prints its figures.
set -euo pipefail
build=${1:-build}
export TAPBRAWL_ASSETS="${TAPBRAWL_ASSETS:-$build/assets}"
xvfb=""
if [ -z "${DISPLAY:-}" ]; then xvfb='xvfb-run -a -s "-screen 0 1080x1920x24"'; fi
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  eval "$xvfb" "$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
