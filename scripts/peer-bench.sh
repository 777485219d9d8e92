#!/usr/bin/env bash
# TapBrawl against a minimal LÖVE window (Debian's `love`), on one machine in
# one run, under Xvfb + Mesa llvmpipe:
#   1. cold start: exec to the first frame on screen, which is the first
#      complete lobby (the arena with both fighters; on a first install the
#      intro over it), for a first install (a data dir that does not exist
#      yet) and for a returning player (one with two fights played), each
#      against LÖVE, the three in turn, PAIRS rounds (default 10) after one
#      warm-up of each; min/median/max of each and of the ratios to LÖVE taken
#      round by round; with a second build (BEFORE), its first install and
#      returning player are timed in the same rounds, for a before and after.
#      Each round starts one run further on in the turn, so that no run is
#      always the one after LÖVE's or after the other build's;
#   2. peak resident memory of a window run: TapBrawl's lobby for FRAMES
#      frames (default 300) and a whole fight played by its bot (seed 1),
#      LÖVE's window for FRAMES frames, the three in turn, ROUNDS rounds
#      (default 5); each round's figures and ratios to LÖVE, their
#      min/median/max, and TapBrawl's frame times; with BEFORE, its lobby
#      and fight are measured in the same rounds, with their own ratio rows.
#      Draw calls and overdraw are scripts/figures.sh's (--stats).
# Usage: scripts/peer-bench.sh [BUILD_DIR [BEFORE_BUILD_DIR]]   (PAIRS=N ROUNDS=N FRAMES=N to change the counts)
set -euo pipefail

build=${1:-build}
before=${2:-}
pairs=${PAIRS:-10}
rounds=${ROUNDS:-5}
frames=${FRAMES:-300}
game="$build/tapbrawl"
[ -x "$game" ] || { echo "peer-bench: $game not built (make build)" >&2; exit 1; }
old_game=""
if [ -n "$before" ]; then
  old_game="$before/tapbrawl"
  [ -x "$old_game" ] || { echo "peer-bench: $old_game not built" >&2; exit 1; }
fi
# A window run keeps its log in its data folder; the timings read it on stderr
# (an older build logs there anyway and has no "--log -").
log_to_stderr=()
if "$game" --help 2>&1 | grep -q -- '- for stderr'; then log_to_stderr=(--log -); fi

if ! command -v love >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "peer-bench: installing love"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends love >/dev/null
fi
[ -x /usr/bin/time ] || { echo "peer-bench: needs GNU time (apt-get install time)" >&2; exit 1; }

# Both programs draw under one virtual display, started once.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TAPBRAWL_ASSETS="${TAPBRAWL_ASSETS:-$build/assets}"

# The peer: a 540x960 window (TapBrawl's size) with LÖVE's default modules;
# it clears, draws a rectangle and a line of text, presents, says so on
# stderr, and quits after the frames asked for.
mkdir -p "$work/love"
cat >"$work/love/conf.lua" <<'EOF'
function love.conf(t)
  t.window.title = "peer"
  t.window.width = 540
  t.window.height = 960
end
EOF
cat >"$work/love/main.lua" <<'EOF'
local frames = tonumber(arg[2]) or 1
function love.draw()
  love.graphics.setColor(0.9, 0.7, 0.2)
  love.graphics.rectangle("fill", 40, 40, 200, 120)
  love.graphics.setColor(1, 1, 1)
  love.graphics.print("One tap, one blow", 40, 200)
end
function love.run()
  local drawn = 0
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.graphics.origin()
    love.graphics.clear(0.08, 0.09, 0.12)
    love.draw()
    love.graphics.present()
    drawn = drawn + 1
    if drawn == 1 then io.stderr:write("first frame presented\n") io.stderr:flush() end
    if drawn >= frames then return 0 end
  end
end
EOF

peer=(love "$work/love")

source "$(dirname "$0")/timing.sh"
# Seconds from launch to the line saying the first frame is on screen.
first_frame() { seconds_to_line "first frame presented" "$@"; }

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "renderer: $(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ { print $2 }') ($(love --version | head -1))"
echo
# The returning player: the bot plays two fights into this data dir first.
"$game" --headless --autoplay 2 --data-dir "$work/returning" >/dev/null 2>&1
fresh() { echo "$work/fresh-$1-$RANDOM"; }  # a data dir that does not exist yet
echo "cold start to the first complete lobby on screen, $pairs rounds, in turn (seconds)"
first_frame "$game" --data-dir "$(fresh warm)" --frames 1 "${log_to_stderr[@]}" >/dev/null  # warm-up: caches
first_frame "$game" --data-dir "$work/returning" --frames 1 "${log_to_stderr[@]}" >/dev/null
first_frame "${peer[@]}" 1 >/dev/null
if [ -n "$old_game" ]; then
  cp -r "$work/returning" "$work/returning-before"
  first_frame "$old_game" --data-dir "$(fresh warm-before)" --frames 1 "${log_to_stderr[@]}" >/dev/null
  first_frame "$old_game" --data-dir "$work/returning-before" --frames 1 "${log_to_stderr[@]}" >/dev/null
fi
: >"$work/install" >"$work/return" >"$work/peer" >"$work/ratio-install" >"$work/ratio-return"
printf "%-6s %-14s %-17s %-9s %-15s %s\n" round "first install" "returning player" love "ratio install" "ratio returning"
ratio_to() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a / b }'; }
# One timed run of a round by its name; the first install's data dir is new each time.
timed() {
  case $1 in
    install) first_frame "$game" --data-dir "$(fresh "$2")" --frames 1 "${log_to_stderr[@]}" ;;
    returning) first_frame "$game" --data-dir "$work/returning" --frames 1 "${log_to_stderr[@]}" ;;
    love) first_frame "${peer[@]}" 1 ;;
    install-before) first_frame "$old_game" --data-dir "$(fresh "before-$2")" --frames 1 "${log_to_stderr[@]}" ;;
    returning-before) first_frame "$old_game" --data-dir "$work/returning-before" --frames 1 "${log_to_stderr[@]}" ;;
  esac
}
turn=(install returning love)
if [ -n "$old_game" ]; then turn+=(install-before returning-before); fi
declare -A took
for ((i = 1; i <= pairs; ++i)); do
  for ((k = 0; k < ${#turn[@]}; ++k)); do
    run=${turn[(i - 1 + k) % ${#turn[@]}]}
    took[$run]=$(timed "$run" "$i")
  done
  a=${took[install]}
  c=${took[returning]}
  b=${took[love]}
  ra=$(ratio_to "$a" "$b")
  rc=$(ratio_to "$c" "$b")
  echo "$a" >>"$work/install"
  echo "$c" >>"$work/return"
  echo "$b" >>"$work/peer"
  echo "$ra" >>"$work/ratio-install"
  echo "$rc" >>"$work/ratio-return"
  printf "%-6s %-14s %-17s %-9s %-15s %s\n" "$i" "$a" "$c" "$b" "$ra" "$rc"
  if [ -n "$old_game" ]; then
    oa=${took[install-before]}
    oc=${took[returning-before]}
    ratio_to "$oa" "$b" >>"$work/ratio-install-before"
    ratio_to "$oc" "$b" >>"$work/ratio-return-before"
    printf "%-6s %-14s %-17s %-9s %-15s %s\n" "before" "$oa" "$oc" "" "$(tail -1 "$work/ratio-install-before")" \
      "$(tail -1 "$work/ratio-return-before")"
  fi
done
printf "%-32s %-8s %-8s %s\n" "" min median max
row() { printf "%-32s %s\n" "$1" "$(stats <"$2" | awk '{ printf "%-8s %-8s %s", $1, $2, $3 }')"; }
row "first install" "$work/install"
row "returning player" "$work/return"
row love "$work/peer"
row "ratio, first install" "$work/ratio-install"
row "ratio, returning player" "$work/ratio-return"
if [ -n "$old_game" ]; then
  row "ratio, first install, before" "$work/ratio-install-before"
  row "ratio, returning player, before" "$work/ratio-return-before"
fi

echo
echo "peak resident memory, $rounds rounds in turn: the lobby for $frames frames and a whole fight played by the bot, against LÖVE's window for $frames frames (MB)"
# Without --stats: its counting drains the renderer's queue every frame, which lowers the peak.
peak() {  # kB at the peak of a run; its output in $work/run.log
  /usr/bin/time -f "%M" -o "$work/rss" "$@" >"$work/run.log" 2>&1 || true
  tail -1 "$work/rss"
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
frame_times() { grep -o 'SdlApp: [0-9]* frames.*' "$work/run.log" | tail -1 | sed 's/^SdlApp: //'; }
p50() { sed -n 's/.*p50 \([0-9.]*\) ms.*/\1/p' <<<"$1"; }  # a run's median frame, from its frame times
# One build's lobby and whole fight: the peaks in $lobby_kb and $fight_kb, the
# frame times in $lobby_times and $fight_times, and the median frames added to
# $work/p50-lobby$SUFFIX and $work/p50-fight$SUFFIX. Its returning player is
# $work/returning$SUFFIX, which the fight plays on a copy of.
# usage: lobby_and_fight GAME SUFFIX
lobby_and_fight() {
  local game=$1 suffix=$2
  rm -rf "$work/fight-data$suffix"
  cp -r "$work/returning$suffix" "$work/fight-data$suffix"
  lobby_kb=$(peak "$game" --data-dir "$work/returning$suffix" --frames "$frames" "${log_to_stderr[@]}")
  lobby_times=$(frame_times)
  fight_kb=$(peak "$game" --data-dir "$work/fight-data$suffix" --seed 1 --autoplay 1 "${log_to_stderr[@]}")
  fight_times=$(frame_times)
  p50 "$lobby_times" >>"$work/p50-lobby$suffix"
  p50 "$fight_times" >>"$work/p50-fight$suffix"
}
: >"$work/lobby" >"$work/fight" >"$work/peer-rss" >"$work/ratio-lobby" >"$work/ratio-fight"
printf "%-6s %-7s %-7s %-7s %-13s %s\n" round lobby fight love "ratio lobby" "ratio fight"
for ((i = 1; i <= rounds; ++i)); do
  lobby_and_fight "$game" ""
  l=$lobby_kb f=$fight_kb new_times="lobby $lobby_times; fight $fight_times"
  p=$(peak "${peer[@]}" "$frames")
  # One figure a line: the summary rows read them as a column.
  echo "$(mb "$l")" >>"$work/lobby"
  echo "$(mb "$f")" >>"$work/fight"
  echo "$(mb "$p")" >>"$work/peer-rss"
  echo "$(ratio "$l" "$p")" >>"$work/ratio-lobby"
  echo "$(ratio "$f" "$p")" >>"$work/ratio-fight"
  printf "%-6s %-7s %-7s %-7s %-13s %s\n" "$i" "$(mb "$l")" "$(mb "$f")" "$(mb "$p")" "$(ratio "$l" "$p")" "$(ratio "$f" "$p")"
  if [ -n "$old_game" ]; then
    lobby_and_fight "$old_game" -before
    old_times="lobby $lobby_times; fight $fight_times"
    echo "$(ratio "$lobby_kb" "$p")" >>"$work/ratio-lobby-before"
    echo "$(ratio "$fight_kb" "$p")" >>"$work/ratio-fight-before"
    printf "%-6s %-7s %-7s %-7s %-13s %s\n" before "$(mb "$lobby_kb")" "$(mb "$fight_kb")" "" "$(ratio "$lobby_kb" "$p")" \
      "$(ratio "$fight_kb" "$p")"
  fi
done
printf "%-32s %-8s %-8s %s\n" "" min median max
row "tapbrawl, lobby" "$work/lobby"
row "tapbrawl, fight" "$work/fight"
row love "$work/peer-rss"
row "ratio, lobby" "$work/ratio-lobby"
row "ratio, fight" "$work/ratio-fight"
if [ -n "$old_game" ]; then
  row "ratio, lobby, before" "$work/ratio-lobby-before"
  row "ratio, fight, before" "$work/ratio-fight-before"
fi
row "median frame, lobby (ms)" "$work/p50-lobby"
row "median frame, fight (ms)" "$work/p50-fight"
if [ -n "$old_game" ]; then
  row "median frame, lobby, before" "$work/p50-lobby-before"
  row "median frame, fight, before" "$work/p50-fight-before"
fi
echo "frame times of the last round: $new_times"
if [ -n "$old_game" ]; then echo "before: $old_times"; fi
