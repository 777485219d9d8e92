#!/usr/bin/env bash
# TapBrawl against a minimal LÖVE window (Debian's `love`), on one machine in
# one run, under Xvfb + Mesa llvmpipe:
#   1. cold start: exec to the first frame on screen, the two alternately,
#      PAIRS pairs (default 10) after one warm-up of each; min/median/max of
#      each and of the ratio TapBrawl/LÖVE taken pair by pair;
#   2. a window run of FRAMES frames (default 300) of each: peak resident
#      memory, and TapBrawl's own frame times (p50/p99, from its log).
# Usage: scripts/peer-bench.sh [BUILD_DIR]   (PAIRS=N FRAMES=N to change the counts)
set -euo pipefail

build=${1:-build}
pairs=${PAIRS:-10}
frames=${FRAMES:-300}
game="$build/tapbrawl"
[ -x "$game" ] || { echo "peer-bench: $game not built (make build)" >&2; exit 1; }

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

ours=("$game" --data-dir "$work/data" --log -)
peer=(love "$work/love")

source "$(dirname "$0")/timing.sh"
# Seconds from launch to the line saying the first frame is on screen.
first_frame() { seconds_to_line "first frame presented" "$@"; }

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)"
echo "renderer: $(glxinfo -B 2>/dev/null | awk -F': ' '/OpenGL renderer/ { print $2 }') ($(love --version | head -1))"
echo
echo "cold start to the first frame on screen, $pairs pairs, alternately (seconds)"
first_frame "${ours[@]}" --frames 1 >/dev/null  # warm-up: caches, and the data folder made
first_frame "${peer[@]}" 1 >/dev/null
: >"$work/ours" >"$work/peer" >"$work/ratio"
printf "%-6s %-9s %-9s %s\n" pair tapbrawl love ratio
for ((i = 1; i <= pairs; ++i)); do
  a=$(first_frame "${ours[@]}" --frames 1)
  b=$(first_frame "${peer[@]}" 1)
  r=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f\n", a / b }')
  echo "$a" >>"$work/ours"
  echo "$b" >>"$work/peer"
  echo "$r" >>"$work/ratio"
  printf "%-6s %-9s %-9s %s\n" "$i" "$a" "$b" "$r"
done
printf "%-16s %-8s %-8s %s\n" "" min median max
printf "%-16s %s\n" tapbrawl "$(stats <"$work/ours" | awk '{ printf "%-8s %-8s %s", $1, $2, $3 }')"
printf "%-16s %s\n" love "$(stats <"$work/peer" | awk '{ printf "%-8s %-8s %s", $1, $2, $3 }')"
printf "%-16s %s\n" "ratio (pairwise)" "$(stats <"$work/ratio" | awk '{ printf "%-8.3f %-8.3f %.3f", $1, $2, $3 }')"

echo
echo "window run of $frames frames"
/usr/bin/time -f "%M" -o "$work/ours.rss" "${ours[@]}" --frames "$frames" >"$work/ours.log" 2>&1 || true
/usr/bin/time -f "%M" -o "$work/peer.rss" "${peer[@]}" "$frames" >/dev/null 2>&1 || true
echo "tapbrawl: peak resident $(tail -1 "$work/ours.rss" | awk '{ printf "%.0f MB", $1 / 1024 }');" \
  "$(grep -o 'SdlApp: [0-9]* frames.*' "$work/ours.log" | tail -1 | sed 's/^SdlApp: //')"
echo "love:     peak resident $(tail -1 "$work/peer.rss" | awk '{ printf "%.0f MB", $1 / 1024 }')"
