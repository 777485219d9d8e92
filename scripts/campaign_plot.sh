#!/usr/bin/env bash
# Draws the campaign the autoplay bot plays, by skill, as docs/campaign.png:
# the level each fight is played at, and the share of fights won at each
# band of ten levels. Needs gnuplot (Debian: gnuplot-nox).
# usage: scripts/campaign_plot.sh [BUILD_DIR] [FIGHTS] [SEED]
set -euo pipefail
build=${1:-build}
fights=${2:-100}
seed=${3:-1}
out=${OUT:-docs/campaign.png}
command -v gnuplot >/dev/null || { echo "campaign_plot: gnuplot is not installed (apt-get install gnuplot-nox)" >&2; exit 1; }
export TAPBRAWL_ASSETS=${TAPBRAWL_ASSETS:-$build/assets}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

skills="perfect good casual random"
for skill in $skills; do
  "$build/tapbrawl" simulate --fights "$fights" --skill "$skill" --seed "$seed" --ads never >"$work/$skill.csv"
  # band (levels 1-10 are band 1), fights played in it, fights won
  awk -F, 'NR > 1 { band = int(($2 - 1) / 10) + 1; played[band]++; won[band] += $4 }
           END { for (b in played) printf "%d %d %d\n", b, played[b], won[b] }' "$work/$skill.csv" |
    sort -n >"$work/$skill.bands"
done

gnuplot <<PLOT
set terminal pngcairo size 1200,500 font ",11"
set output "$out"
set datafile separator ","
set multiplot layout 1,2 title "The campaign played by the autoplay bot ($fights fights, seed $seed, no adverts)"
set title "level of each fight"
set xlabel "fight"
set ylabel "level"
set key top left
plot for [s in "$skills"] "$work/".s.".csv" using 1:2 every ::1 with lines lw 2 title s
set title "fights won, by band of ten levels"
set datafile separator whitespace
set xlabel "levels"
set ylabel "won (%)"
set yrange [0:105]
set xtics ("1-10" 1, "11-20" 2, "21-30" 3, "31-40" 4, "41-50" 5, "51-60" 6, "61-70" 7, "71-80" 8, "81-90" 9, "91-100" 10)
set key right center
plot for [s in "$skills"] "$work/".s.".bands" using 1:(100.0 * \$3 / \$2) with linespoints lw 2 title s
unset multiplot
PLOT
echo "campaign_plot: wrote $out"
