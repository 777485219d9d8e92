#!/usr/bin/env bash
# The screen gallery: a PNG of every screen of the game in docs/screens/, and
# docs/screens/README.md listing them. Each screen is a script of
# scripts/screens/ that the game runs in a 540x960 window (under Xvfb when
# there is no display) on its virtual clock, ending in `screenshot screen.png`,
# which is kept as docs/screens/NAME.png (a palette PNG when pngquant is there). Its
# player is a data folder the game prepares itself: a bot plays the first
# fights headless (`--autoplay`), and `tapbrawl prefs set` adjusts what a
# screen needs (a stronger blow, a stronger opponent).
# usage: scripts/screens.sh [BUILD_DIR] [OUT_DIR]   (JOBS=N window runs at once, default 4)
set -euo pipefail

build=${1:-build}
out=${2:-docs/screens}
jobs=${JOBS:-4}
here=$(cd "$(dirname "$0")" && pwd)
game="$(cd "$build" && pwd)/tapbrawl"
[ -x "$game" ] || { echo "screens: $game not built (make build)" >&2; exit 1; }

# Palette PNGs are a third of the size and look the same at this size.
if ! command -v pngquant >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "screens: installing pngquant"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq --no-install-recommends pngquant >/dev/null ||
    echo "screens: no pngquant; the pictures stay full colour" >&2
fi

# Every window run draws under one virtual display, started once.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$@"
fi

# The screens, in the gallery's order.
#   name | script | player | options | preferences set on top (int) | what it shows
screens=$(
  cat <<'EOF'
intro       | intro       | fresh   | --lang en               |                        | The first launch's intro, before the main screen.
tutorial-1  | tutorial-1  | fresh   | --lang en               |                        | Tutorial step 1: the guide points at the start button.
tutorial-2  | tutorial-2  | fresh   | --lang en               |                        | Tutorial step 2: the first turn, where a tap anywhere strikes.
tutorial-3  | tutorial-3  | fresh   | --lang en               |                        | Tutorial step 3: the second turn, the guide framing the gauge.
tutorial-4  | tutorial-4  | level2  | --lang en               |                        | Tutorial step 4: at level 2 the guide points at the upgrades.
tutorial-5  | tutorial-5  | level3  | --lang en               |                        | Tutorial step 5: at level 3 the guide shows the chapter bar and its boss.
lobby-zh    | lobby       | level4  | --lang ch               |                        | The lobby in Chinese: level, chapter bar, both fighters, upgrades, coins, start button.
lobby-en    | lobby       | level4  | --lang en               |                        | The same lobby in English.
lobby-boss  | lobby       | level10 | --lang en               |                        | A boss lobby at level 10: the boss's face and a full chapter bar.
speech      | speech      | level4  | --lang en               |                        | The opponent's line before the fight, in its speech bubble.
gauge       | gauge       | level4  | --lang en               |                        | The first turn: the pointer mid-swing over the gauge, the opponent taunting.
blow        | blow        | level4  | --lang en               |                        | A perfect blow: the grade over the gauge and the damage it deals.
bars        | bars        | level4  | --lang en               |                        | The blow landed: the opponent's bar drains and the damage floats above it.
result-won  | result-won  | level4  | --lang en               | self_power_value=9999  | The result panel of a win: the track of heads, the coins, double or "no thanks".
result-boss | result-won  | level10 | --lang en               | self_power_value=9999  | The result panel of a boss level's win: the boss's big portrait over the track.
revive      | revive      | level4  | --lang en               | enemy_power_value=9999 | The revive offer after a knockout.
result-lost | result-lost | level4  | --lang en               | enemy_power_value=9999 | The result panel of a lost fight, after the revive offer was declined.
airdrop     | airdrop     | level4  | --lang en               |                        | The airdrop: a package of coins for one video, the crate swinging under its parachute.
notice      | notice      | level4  | --lang en               |                        | The notice that no advert is there to watch.
developer   | developer   | level4  | --lang en --build debug |                        | The developer panel of a debug build: reset, or set the coins.
EOF
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/started"
mkdir -p "$out"

# The players: a fresh install, and the progress a bot reaches in 1, 2, 3 and 9 fights.
mkdir -p "$work/players/fresh"
for fights in 1 2 3 9; do
  "$game" --headless --data-dir "$work/players/level$((fights + 1))" --seed 1 --autoplay "$fights" \
    --skill perfect --ads never >/dev/null 2>"$work/players/level$((fights + 1)).log" ||
    { echo "screens: the bot could not prepare level $((fights + 1)):" >&2; tail -3 "$work/players/level$((fights + 1)).log" >&2; exit 1; }
done

trim() { sed -e 's/^ *//' -e 's/ *$//' <<<"$1"; }

# Runs one screen's script in a window from a copy of its player and keeps its picture.
shoot() {
  local name=$1 script=$2 player=$3 options=$4 prefs=$5
  local dir="$work/$name"
  mkdir -p "$dir"
  cp -r "$work/players/$player" "$dir/data"
  local pref
  for pref in $prefs; do
    "$game" prefs --data-dir "$dir/data" set "${pref%%=*}" int "${pref#*=}" >/dev/null
  done
  # shellcheck disable=SC2086  # the options are words
  if ! (cd "$dir" && "$game" --data-dir data --seed 1 $options --script "$here/screens/$script.txt" \
    >"$dir/out" 2>"$dir/log"); then
    echo "screens: $name failed: $(grep -m1 -e 'script step failed' -e 'tapbrawl:' "$dir/log" || tail -1 "$dir/log")" >&2
    return 1
  fi
  if command -v pngquant >/dev/null; then
    pngquant --force --skip-if-larger --output "$out/$name.png" -- "$dir/screen.png" || cp "$dir/screen.png" "$out/$name.png"
  else
    cp "$dir/screen.png" "$out/$name.png"
  fi
  echo "screens: $out/$name.png"
}

# The airdrop goes first: its gift comes back only 90 s of game time after launch.
while IFS='|' read -r name script player options prefs _; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  shoot "$(trim "$name")" "$(trim "$script")" "$(trim "$player")" "$(trim "$options")" "$(trim "$prefs")" &
done < <(grep '^airdrop ' <<<"$screens"; grep -v '^airdrop ' <<<"$screens")
wait

# The gallery's page, from the same table.
{
  echo "# Screens"
  echo
  echo "Every screen of the game at 540×960, written by \`make screens\` (\`scripts/screens.sh\`): each"
  echo "is a script of \`scripts/screens/\` run in a window from a player the game prepares itself."
  echo
  while IFS='|' read -r name _ _ _ _ what; do
    name=$(trim "$name")
    echo "- [\`$name.png\`]($name.png): $(trim "$what")"
  done <<<"$screens"
} >"$out/README.md"

missing=0
while IFS='|' read -r name _; do
  name=$(trim "$name")
  [ "$out/$name.png" -nt "$work/started" ] || { echo "screens: no $name.png" >&2; missing=1; }
done <<<"$screens"
exit $missing
