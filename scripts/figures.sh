#!/usr/bin/env bash
# The game's own figures on this machine, under Xvfb + whatever GL it has:
#   1. cold start: exec to the first frame on screen (window) and exec to the
#      end of the first frame (headless), with a fresh data dir each run and
#      with one that already holds a player's progress; RUNS runs each;
#   2. window frame times (work up to and with the swap, p50/p99) and peak
#      resident memory: the lobby for FRAMES frames, and one whole fight
#      played by the bot at normal speed, each with the 3D scene not
#      multisampled and 4x multisampled;
#   3. draw calls and overdraw a frame (--stats): the intro, the lobby with
#      the guide's step 5 and at level 4, a whole fight, and the result
#      panels won and lost;
#   4. allocations per frame in a fight, from bench/fight_bench.
# The soak (memory over 10,000 fights) is scripts/soak.sh.
# usage: scripts/figures.sh [BUILD_DIR]   (RUNS=N FRAMES=N to change the counts)
set -euo pipefail

build=${1:-build}
runs=${RUNS:-7}
frames=${FRAMES:-600}
game="$build/tapbrawl"
[ -x "$game" ] || { echo "figures: $game not built (make build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "figures: needs GNU time (apt-get install time)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi
source "$(dirname "$0")/timing.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAPBRAWL_ASSETS="${TAPBRAWL_ASSETS:-$build/assets}"

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "renderer: $(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ { print $2 }')"

# An existing player: the bot plays two fights into this data dir first.
existing="$work/existing"
"$game" --headless --autoplay 2 --data-dir "$existing" >/dev/null 2>&1

cold_start() {  # label, then the data dir: "fresh" or a path
  local label=$1 dir=$2 i d
  : >"$work/window" >"$work/headless"
  for ((i = 1; i <= runs; ++i)); do
    d=$dir
    if [ "$dir" = fresh ]; then d=$(mktemp -d -p "$work"); fi
    seconds_to_line "SdlApp: first frame presented" "$game" --data-dir "$d" --log - --frames 1 >>"$work/window"
    if [ "$dir" = fresh ]; then d=$(mktemp -d -p "$work"); fi
    seconds_to_exit "$game" --headless --data-dir "$d" --frames 1 >>"$work/headless"
  done
  printf "%-34s %s\n" "window, $label" "$(stats <"$work/window")"
  printf "%-34s %s\n" "headless, $label" "$(stats <"$work/headless")"
}

echo
echo "cold start, $runs runs each (seconds: min median max)"
seconds_to_line "SdlApp: first frame presented" "$game" --data-dir "$work/warm" --log - --frames 1 >/dev/null  # warm caches
cold_start "fresh data dir" fresh
cold_start "existing player" "$existing"

window_run() {  # label, then the game's arguments
  local label=$1
  shift
  /usr/bin/time -f "%M" -o "$work/rss" "$game" --data-dir "$(mktemp -d -p "$work")" --log - "$@" >"$work/log" 2>&1 || true
  printf "%-34s %-52s peak %s MB\n" "$label" \
    "$(grep -o 'SdlApp: [0-9]* frames.*' "$work/log" | tail -1 | sed 's/^SdlApp: //')" \
    "$(tail -1 "$work/rss" | awk '{ printf "%.0f", $1 / 1024 }')"
}

echo
echo "window frames (work through the swap) and peak resident memory"
for samples in 0 4; do
  window_run "lobby, ${samples}x multisampled" --frames "$frames" --multisamples "$samples"
  window_run "a fight, ${samples}x multisampled" --autoplay 1 --skill perfect --multisamples "$samples"
done

# Apart from the runs above: counting drains the renderer every frame, which
# changes both the frame times and the peak.
fill_run() {  # label, then the game's arguments
  local label=$1
  shift
  "$game" --stats --log - "$@" >"$work/log" 2>&1 || true
  printf "%-34s %s\n" "$label" "$(grep -o 'SdlApp: draw calls.*' "$work/log" | tail -1 | sed 's/^SdlApp: //')"
}
echo
echo "draw calls and overdraw (pixels shaded per pixel on screen), not multisampled"
fill_run "intro (a first install)" --data-dir "$(mktemp -d -u -p "$work")" --frames "$frames"
# The existing player is at level 3, where the guide shows step 5; one fight
# more makes the level-4 player of the lobby and fight rows.
cp -r "$existing" "$work/tutorial"
fill_run "lobby, tutorial step 5 (level 3)" --data-dir "$work/tutorial" --frames "$frames"
cp -r "$existing" "$work/level4"
"$game" --headless --seed 1 --autoplay 1 --data-dir "$work/level4" >/dev/null 2>&1
cp -r "$work/level4" "$work/lobby"
fill_run "lobby at level 4" --data-dir "$work/lobby" --frames "$frames"
cp -r "$work/level4" "$work/fight"
fill_run "a fight (lobby to result panel)" --data-dir "$work/fight" --seed 1 --autoplay 1 --skill perfect
# The result panels, won and lost, as the gallery's scripts reach them.
for panel in result-won:self_power_value result-lost:enemy_power_value; do
  cp -r "$work/level4" "$work/${panel%%:*}"
  "$game" prefs --data-dir "$work/${panel%%:*}" set "${panel#*:}" int 9999 >/dev/null
  sed 's/^screenshot .*/quit/' "$(dirname "$0")/screens/${panel%%:*}.txt" >"$work/panel.txt"
  fill_run "the ${panel%%:*} panel (its script)" --data-dir "$work/${panel%%:*}" --seed 1 --lang en --script "$work/panel.txt"
done

if [ -x "$build/bench/fight_bench" ]; then
  echo
  echo "allocations in a headless fight (bench/fight_bench)"
  "$build/bench/fight_bench" --benchmark_filter=BM_WholeFight --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>&1 | grep -E "median|Benchmark|FAIL"
fi
