#!/usr/bin/env bash
# Installs the web toolchain (Debian's emscripten, chromium, fontTools, brotli, oggenc, pngquant, zopflipng,
# node) and builds the libraries the browser build links, from Debian's own source packages, into a
# cached prefix.
# emscripten's -sUSE_* ports download from the internet and its built-in SDL is the 1.x API,
# so SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and SQLite are built here with emcmake.
# Safe to run again: a library already in the prefix is skipped.
#
#   TAPBRAWL_WEB_DEPS   where the prefix and the unpacked sources live
#                       (default: ~/.cache/tapbrawl-web)
#   JOBS                parallel compile jobs (default: every core)
set -euo pipefail

DEPS="${TAPBRAWL_WEB_DEPS:-$HOME/.cache/tapbrawl-web}"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
# Parallel compile jobs; the machine may be shared, so JOBS from make or the shell wins.
JOBS="${JOBS:-$(nproc)}"
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# The emscripten linker loads acorn from Debian's shared node modules.
export NODE_PATH=/usr/share/nodejs

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten chromium python3-fonttools python3-brotli vorbis-tools pngquant zopfli nodejs npm tcl fonts-noto-cjk xz-utils)
missing=()
for pkg in "${PACKAGES[@]}"; do
  # npm may come with a node that is not Debian's; only ask for it when there is no npm at all.
  if [ "$pkg" = npm ] && command -v npm >/dev/null; then continue; fi
  if [ "$pkg" = nodejs ] && command -v node >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages come from the same archive the binary packages come from.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    SOURCES_FILE=/etc/apt/sources.list.d/tapbrawl-web-src.sources
    sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' >/tmp/tapbrawl-src.$$
  else
    SOURCES_FILE=/etc/apt/sources.list.d/tapbrawl-web-src.list
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/tmp/tapbrawl-src.$$
  fi
  echo "setup-web: adding deb-src entries in $SOURCES_FILE"
  $SUDO cp /tmp/tapbrawl-src.$$ "$SOURCES_FILE"
  rm -f /tmp/tapbrawl-src.$$
  $SUDO apt-get update -qq
fi

mkdir -p "$PREFIX/lib" "$PREFIX/include" "$SRC"

# Unpacks the upstream tarball of a Debian source package into $SRC/<name>; prints the folder.
unpack() {
  local package="$1" dir="$SRC/$1"
  if [ ! -d "$dir" ]; then
    (cd "$SRC" && apt-get source -qq --download-only "$package" >/dev/null 2>&1)
    local tarball
    tarball="$(ls "$SRC"/"${package}"_*.orig.tar.* | grep -v -- '-[a-z0-9]*\.tar' | head -n1)"
    mkdir -p "$dir"
    tar -xf "$tarball" -C "$dir" --strip-components=1
  fi
  echo "$dir"
}

# emcmake cmake configure + build + install of one CMake project into the prefix.
cmake_lib() {
  local dir="$1" build="$1/build-web"
  shift
  emcmake cmake -S "$dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log"; exit 1; }
  cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 || { tail -n 40 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 40 "$build.log"; exit 1; }
}

have() { [ -f "$PREFIX/lib/$1" ]; }

if ! have libSDL2.a; then
  echo "setup-web: building SDL2"
  cmake_lib "$(unpack libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
fi

if ! have libfreetype.a; then
  echo "setup-web: building FreeType"
  cmake_lib "$(unpack freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
fi

SDL_ARGS=(-DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX")

if ! have libSDL2_image.a; then
  echo "setup-web: building SDL2_image (stb_image for PNG)"
  cmake_lib "$(unpack libsdl2-image)" "${SDL_ARGS[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
fi

if ! have libSDL2_mixer.a; then
  echo "setup-web: building SDL2_mixer (WAV and stb_vorbis)"
  cmake_lib "$(unpack libsdl2-mixer)" "${SDL_ARGS[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
fi

if ! have libSDL2_ttf.a; then
  echo "setup-web: building SDL2_ttf (FreeType, no harfbuzz)"
  cmake_lib "$(unpack libsdl2-ttf)" "${SDL_ARGS[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
fi

if ! have libsqlite3.a; then
  echo "setup-web: building SQLite"
  dir="$(unpack sqlite3)"
  # The amalgamation is generated natively, then compiled for the browser.
  if [ ! -f "$dir/bld/sqlite3.c" ]; then
    mkdir -p "$dir/bld"
    (cd "$dir/bld" && ../configure --disable-tcl >"$dir/bld.log" 2>&1 && make -j"$JOBS" sqlite3.c >>"$dir/bld.log" 2>&1) ||
      { tail -n 40 "$dir/bld.log"; exit 1; }
  fi
  # No threads and no shared-memory WAL index in the page: the store keeps a TRUNCATE rollback journal.
  emcc -O2 -c "$dir/bld/sqlite3.c" -o "$dir/bld/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$dir/bld/sqlite3.o"
  cp "$dir/bld/sqlite3.h" "$PREFIX/include/"
fi

# GoogleTest unwinds the way the game's code does (WebAssembly's own
# exceptions); a copy built for emscripten's older JavaScript ones is rebuilt.
if ! have libgtest.a || ! have gtest-wasm-exceptions.stamp; then
  # GoogleTest for the unit tests under node, from the sources Debian's libgtest-dev ships.
  echo "setup-web: building GoogleTest"
  if [ ! -d /usr/src/googletest ]; then $SUDO apt-get install -y -qq --no-install-recommends googletest; fi
  build="$SRC/googletest-build-web"
  emcmake cmake -S /usr/src/googletest -B "$build" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fwasm-exceptions >"$build.log" 2>&1 &&
    cmake --build "$build" -j"$JOBS" >>"$build.log" 2>&1 && cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -n 40 "$build.log"; exit 1; }
  touch "$PREFIX/lib/gtest-wasm-exceptions.stamp"
fi

echo "setup-web: libraries ready in $PREFIX"
