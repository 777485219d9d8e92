#!/usr/bin/env bash
# Copies the native build's assets into the browser build's package, made for
# the wire: the sounds as Ogg Vorbis (about a fifth of their WAV size; the game
# reads either), the UI sprites as palette PNGs (pngquant; the native assets
# keep full colour), and the web deployment's settings in place of the native
# ones (a page ships everything it holds to every visitor: only public values).
# The big portraits, which no screen shows before the first result panel, go
# to a second folder, packaged apart and fetched once the game runs.
# Usage: package_assets.sh <native asset folder> <package asset folder> <deployment.json> <later folder>
set -euo pipefail
from="$1"
to="$2"
deployment="$3"
later="$4"
for tool in oggenc pngquant; do
  if ! command -v "$tool" >/dev/null; then
    echo "package_assets: $tool not found (scripts/setup-web.sh installs it)" >&2
    exit 1
  fi
done
rm -rf "$to"
mkdir -p "$(dirname "$to")"
cp -r "$from" "$to"
for wav in "$to"/audio/*.wav; do
  [ -e "$wav" ] || continue
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
# 256 colours with dithering look the same at phone size. A picture pngquant
# cannot bring to that quality (exit 99) or make smaller (exit 98) stays as it is.
find "$to/ui" -name '*.png' -print0 | while IFS= read -r -d '' png; do
  status=0
  pngquant --quality=75-100 --speed 1 --strip --skip-if-larger --force --output "$png" -- "$png" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 98 ] && [ "$status" -ne 99 ]; then
    echo "package_assets: pngquant failed on $png (exit $status)" >&2
    exit 1
  fi
done
cp "$deployment" "$to/config/deployment.json"
rm -rf "$later"
mkdir -p "$later/ui/atlas/head"
for png in "$to"/ui/atlas/head/*_big.png; do
  [ -e "$png" ] || continue
  mv "$png" "$later/ui/atlas/head/"
done
