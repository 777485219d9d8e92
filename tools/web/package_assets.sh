#!/usr/bin/env bash
# Copies the native build's assets into the browser build's package, with the
# sounds as Ogg Vorbis (about a fifth of their WAV size; the game reads either).
# Usage: package_assets.sh <native asset folder> <package asset folder>
set -euo pipefail
from="$1"
to="$2"
if ! command -v oggenc >/dev/null; then
  echo "package_assets: oggenc not found (Debian vorbis-tools; scripts/setup-web.sh installs it)" >&2
  exit 1
fi
rm -rf "$to"
mkdir -p "$(dirname "$to")"
cp -r "$from" "$to"
for wav in "$to"/audio/*.wav; do
  [ -e "$wav" ] || continue
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
