#!/usr/bin/env bash
# Seeded scripted runs whose output must not change when code is only moved around:
# two campaigns (with and without adverts) and a recorded session replayed to its dump.
#   scripts/same-runs.sh record DIR   write the runs into DIR
#   scripts/same-runs.sh check DIR    run them again and compare byte for byte with DIR
# The binary is build/tapbrawl unless TAPBRAWL names another.
set -euo pipefail
mode=${1:?record or check}
ref=${2:?folder of the recorded runs}
bin=${TAPBRAWL:-build/tapbrawl}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_all() {
  local out=$1
  mkdir -p "$out"
  "$bin" simulate --fights 40 --skill casual --seed 7 --ads never >"$out/simulate-noads.csv" 2>"$out/simulate-noads.err"
  "$bin" simulate --fights 40 --skill good --seed 11 --ads always >"$out/simulate-ads.csv" 2>"$out/simulate-ads.err"
  # A session with adverts, recorded by the bot from a fresh player, then replayed to a dump.
  rm -rf "$work/rec" "$work/play"
  "$bin" --headless --data-dir "$work/rec" --seed 5 --ads always --autoplay 6 --skill casual \
    --record "$work/session.txt" >"$out/record.out" 2>/dev/null
  cp "$work/session.txt" "$work/replay.txt"
  sed -i '/^quit$/d' "$work/replay.txt"
  printf 'dump %s\nquit\n' "$out/replay-dump.json" >>"$work/replay.txt"
  "$bin" --headless --data-dir "$work/play" --seed 5 --ads always --script "$work/replay.txt" --log "$out/replay.log" \
    >"$out/replay.out" 2>/dev/null
  cp "$work/session.txt" "$out/session.txt"
  # Paths of this run (its temporary folder, the binary's assets) are not behaviour.
  sed -i -e "s|$work|WORK|g" -e "s|$(cd "$(dirname "$bin")" && pwd)|BIN|g" "$out/replay.log"
  cp "$work/play/analytics.jsonl" "$out/replay-analytics.jsonl" 2>/dev/null || true
}

case $mode in
  record) run_all "$ref"; echo "recorded in $ref" ;;
  check)
    run_all "$work/now"
    if diff -r "$ref" "$work/now" >"$work/diff"; then
      echo "same: every run matches $ref"
    else
      head -40 "$work/diff"; echo "DIFFERENT from $ref"; exit 1
    fi ;;
  *) echo "usage: $0 record|check DIR" >&2; exit 2 ;;
esac
