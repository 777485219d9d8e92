#!/usr/bin/env bash
# Copies the native build's assets into the browser build's package, made for
# the wire: the sounds as Ogg Vorbis (about a fifth of their WAV size; the game
# reads either), the UI sprites as palette PNGs (pngquant; the native assets
# keep full colour), and the web deployment's settings in place of the native
# ones (a page ships everything it holds to every visitor: only public values).
# What nothing shows or plays before the end of the first fight (the big
# portraits, the result panel's own pictures, the knock-out and end-of-fight
# sounds) and the lobby's music (a page may play nothing before the player's
# first touch) go to a second folder, packaged apart and fetched as the game
# starts: even the guided first fight takes far longer than that download,
# and the game looks again for what it missed, and starts the music, once
# it is in.
# Where zopflipng is installed, the palette PNGs are deflated again by it:
# the same pixels in about 5 % fewer bytes. It is slow, so each result is kept
# in the cache folder under the hash of the picture it was made from.
# Usage: package_assets.sh <native asset folder> <package asset folder> <deployment.json> <later folder> [<cache folder>]
set -euo pipefail
from="$1"
to="$2"
deployment="$3"
later="$4"
cache="${5:-}"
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
# The smaller of the picture and zopflipng's deflate of it, from the cache when it was made before.
squeeze() {
  local png="$1" key
  key="$(sha1sum "$png" | cut -c1-40)"
  if [ ! -f "$cache/$key.png" ]; then
    local made="$cache/$key.$$.tmp"
    zopflipng -y "$png" "$made" >/dev/null
    if [ "$(stat -c %s "$made")" -ge "$(stat -c %s "$png")" ]; then cp "$png" "$made"; fi
    mv "$made" "$cache/$key.png"
  fi
  cp "$cache/$key.png" "$png"
}
if [ -n "$cache" ] && command -v zopflipng >/dev/null; then
  mkdir -p "$cache"
  jobs_at_once="${JOBS:-3}"
  while IFS= read -r -d '' png; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n; done
    squeeze "$png" &
  done < <(find "$to/ui" -name '*.png' -print0)
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done
fi
cp "$deployment" "$to/config/deployment.json"
rm -rf "$later"
mkdir -p "$later/ui/atlas/head" "$later/ui/atlas/icon" "$later/audio"
for png in "$to"/ui/atlas/head/*_big.png; do
  [ -e "$png" ] || continue
  mv "$png" "$later/ui/atlas/head/"
done
# Only the panels that open after a fight or at a tap show these, in both
# languages: the result panel's own (the defeat and victory glows, "you
# won", "you lost", the fist and its two buttons, the unknown opponents'
# heads), the airdrop's and the revive offer's (their card, the crate and
# their buttons, the victory glow again), and two pictures no screen shows
# (the no-video label and the again button).
if [ -e "$to/ui/atlas/head/head_unknown_gray.png" ]; then mv "$to/ui/atlas/head/head_unknown_gray.png" "$later/ui/atlas/head/"; fi
for name in mainui_shibai_guang mainui_shengli_guang mainui_niyingle mainui_nishule mainui_quantao_dui \
            mainui_shuangbeishouyi_btn mainui_lingqujiangli_btn mainui_tanchuang_ka mainui_kongtou \
            mainui_jixuzhandou_btn mainui_fmianfeilingqu_btn mainui_wuguanggao mainui_zailaiyixi_btn; do
  for png in "$to/ui/atlas/icon/$name.png" "$to/ui/atlas/icon/${name}_en.png"; do
    if [ -e "$png" ]; then mv "$png" "$later/ui/atlas/icon/"; fi
  done
done
# A knock-out (flying, falling), the crowd's cheer at a win, the result
# panel's defeat, and the lobby's music.
for name in duishoubeijifei renwudaodi qunzhonghuanhu shibai beijingyouxizhong; do
  for sound in "$to/audio/$name".*; do
    if [ -e "$sound" ]; then mv "$sound" "$later/audio/"; fi
  done
done
