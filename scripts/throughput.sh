#!/usr/bin/env bash
# Headless throughput of a build, in multiples of real time:
#   1. a campaign: --autoplay 44 against --autoplay 4, each from a fresh data
#      dir with the log going to a file; the game time the extra 40 fights
#      took (the frames of their recordings, 60 a second) over the CPU time
#      they took; RUNS pairs, median;
#   2. the benchmark fight (bench/game_bench BM_WholeFight: start tap to the
#      last blow, perfect taps at level 4);
#   3. with INSTRUCTIONS=1, instructions by callgrind: a fight of a campaign
#      (--autoplay 6 against --autoplay 2, over 4) and the benchmark fight;
#   4. allocations in a bare-arena fight after the first (bench/fight_bench).
# usage: scripts/throughput.sh [BUILD_DIR]   (RUNS=N to change the repeats)
set -euo pipefail

build=${1:-build}
runs=${RUNS:-5}
game="$build/tapbrawl"
[ -x "$game" ] || { echo "throughput: $game not built (make build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAPBRAWL_ASSETS="${TAPBRAWL_ASSETS:-$build/assets}"

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

# Prints "FRAMES CPU_SECONDS" of one campaign of N fights from a fresh data dir.
campaign() {
  local fights=$1 dir
  dir=$(mktemp -d -p "$work")
  local TIMEFORMAT="%3U %3S"  # bash's own timing: milliseconds, where GNU time gives hundredths
  { time "$game" --headless --seed 1 --autoplay "$fights" \
      --data-dir "$dir/data" --log "$dir/log" --record "$dir/rec" >/dev/null; } 2>"$dir/time"
  awk '$1 == "frames" { n += $2 } END { printf "%d ", n }' "$dir/rec"
  awk '{ printf "%.3f\n", $1 + $2 }' "$dir/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo
echo "a campaign, 40 fights (--autoplay 44 against --autoplay 4), $runs pairs"
: >"$work/multiples"
for ((i = 1; i <= runs; ++i)); do
  read -r short_frames short_cpu < <(campaign 4)
  read -r long_frames long_cpu < <(campaign 44)
  awk -v f=$((long_frames - short_frames)) -v c1="$short_cpu" -v c2="$long_cpu" \
    'BEGIN { c = c2 - c1; if (c <= 0) c = 0.001; printf "%.0f\n", f / 60 / c }' >>"$work/multiples"
  echo "  $((long_frames - short_frames)) frames in $(awk -v a="$short_cpu" -v b="$long_cpu" 'BEGIN { printf "%.3f", b - a }') s of CPU"
done
echo "campaign: $(median <"$work/multiples")x real time (median; runs: $(tr '\n' ' ' <"$work/multiples"))"

if [ -x "$build/bench/game_bench" ]; then
  echo
  "$build/bench/game_bench" --benchmark_filter=BM_WholeFight --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$work/fight.csv"
  # The median's CPU time is in milliseconds; its frames counter is the last column.
  awk -F, '/BM_WholeFight_median/ { cpu = $4; frames = $NF }
           END { printf "benchmark fight: %d frames in %.2f ms of CPU, %.0fx real time (median of %d)\n",
                 frames, cpu, frames / 60 / (cpu / 1000), '"$runs"' }' "$work/fight.csv"
fi

if [ "${INSTRUCTIONS:-0}" = 1 ] && command -v valgrind >/dev/null; then
  echo
  instructions() {  # the game's arguments; prints the instructions of the whole run
    local out
    out=$(mktemp -p "$work")
    valgrind --tool=callgrind --callgrind-out-file="$out.cg" "$@" >/dev/null 2>"$out.err" || true
    awk '/^summary:/ { print $2 }' "$out.cg"
  }
  two=$(instructions "$game" --headless --seed 1 --autoplay 2 --data-dir "$(mktemp -d -p "$work")" --log "$work/cg.log")
  six=$(instructions "$game" --headless --seed 1 --autoplay 6 --data-dir "$(mktemp -d -p "$work")" --log "$work/cg.log")
  awk -v a="$two" -v b="$six" 'BEGIN { printf "instructions a campaign fight: %.1f M\n", (b - a) / 4 / 1e6 }'
  if [ -x "$build/bench/game_bench" ]; then
    out="$work/bench.cg"
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*PlayFight*' \
      "$build/bench/game_bench" --benchmark_filter=BM_WholeFight --benchmark_min_time=0 \
      --benchmark_repetitions=3 >"$work/bench.out" 2>/dev/null || true
    iterations=$(awk '/^BM_WholeFight / { n += $6 } END { print n }' "$work/bench.out")
    awk -v n="$iterations" '/^summary:/ { printf "instructions a benchmark fight: %.1f M (mean of %d fights, the first included)\n", $2 / n / 1e6, n }' "$out"
  fi
fi

if [ -x "$build/bench/fight_bench" ]; then
  echo
  echo "allocations in a bare-arena fight after the first (bench/fight_bench)"
  "$build/bench/fight_bench" --benchmark_filter=BM_WholeFight --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>&1 | grep -E "median|Benchmark|FAIL"
fi
