#!/usr/bin/env bash
# Installs every Debian package TapBrawl needs to build, test and play;
# `setup.sh fuzz` adds what `make fuzz` needs (clang and libFuzzer), which
# the ordinary builds and CI never use.
# Safe to run again: packages already present are skipped quickly.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgl-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-cjk fontconfig libfontconfig-dev python3-fonttools
  xvfb xauth mesa-utils libgl1-mesa-dri
)
FUZZ_PACKAGES=(clang libfuzzer-14-dev)

if [ "${1:-}" = "fuzz" ]; then PACKAGES+=("${FUZZ_PACKAGES[@]}"); fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
