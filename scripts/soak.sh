#!/usr/bin/env bash
# Soak: plays FIGHTS simulated fights (default 10000) in one process and
# samples its resident memory as it goes. Prints "seconds,fights,rss_kb"
# samples, then the verdict: the memory at the end against where it stood
# after the first 100 fights must lie within LIMIT_MB (default 5).
# usage: scripts/soak.sh [BUILD_DIR] [FIGHTS] [SKILL]
set -euo pipefail
build=${1:-build}
fights=${2:-10000}
skill=${3:-good}
limit_mb=${LIMIT_MB:-5}
interval=${INTERVAL:-1}
binary="$build/tapbrawl"
[ -x "$binary" ] || { echo "soak: no game binary at $binary (run make build)" >&2; exit 1; }
export TAPBRAWL_ASSETS=${TAPBRAWL_ASSETS:-$build/assets}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
csv="$work/campaign.csv"
"$binary" simulate --fights "$fights" --skill "$skill" --seed 1 --data-dir "$work/data" >"$csv" 2>"$work/err" &
pid=$!
start=$(date +%s)
echo "seconds,fights,rss_kb"
baseline=""
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  done_fights=$(($(wc -l <"$csv") - 1))
  if [ -n "$rss" ]; then
    echo "$(($(date +%s) - start)),$((done_fights < 0 ? 0 : done_fights)),$rss"
    last=$rss
    if [ -z "$baseline" ] && [ "$done_fights" -ge 100 ]; then baseline=$rss; fi
  fi
  sleep "$interval"
done
wait "$pid" || { echo "soak: the simulation failed: $(cat "$work/err")" >&2; exit 1; }
played=$(($(wc -l <"$csv") - 1))
echo "soak: $played fights in $(($(date +%s) - start)) s; $(tail -1 "$work/err")"
if [ -z "$baseline" ]; then
  echo "soak: the run ended before 100 fights could be sampled; rss at the end ${last:-?} kB"
  exit 0
fi
growth=$((last - baseline))
echo "soak: rss after 100 fights ${baseline} kB, last sample ${last} kB, growth ${growth} kB (limit ${limit_mb} MB)"
if [ "$growth" -gt $((limit_mb * 1024)) ]; then
  echo "soak: resident memory grew by more than ${limit_mb} MB" >&2
  exit 1
fi
echo "soak: flat"
