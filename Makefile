# TapBrawl: `make play` to play in a window, `make test` to build and run every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
# Warnings fail the build (WERROR=OFF to look past them while working).
WERROR     ?= ON
# Tests that need a display run under a virtual one when there is no real one.
XVFB       := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1080x1920x24")
# intercept_tls_get_addr=0: under load the leak check at exit sometimes met a
# bogus dynamic-TLS range in window runs and its tracer died of SIGSEGV;
# without that interception, dynamically loaded thread-local blocks go unscanned.
SAN_ENV    := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
              LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
              UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all setup build play test test-release test-asan bench fuzz clean web test-web test-web-if-installed screens

all: build

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPBRAWL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/tapbrawl

test: test-release test-asan test-web-if-installed

# The release tests only: the quick check while working.
test-fast: test-release

test-release: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j$(JOBS)

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTAPBRAWL_SANITIZE=ON -DTAPBRAWL_BENCH=OFF -DTAPBRAWL_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && $(SAN_ENV) $(XVFB) ctest --output-on-failure -j$(JOBS)

bench: build
	bash scripts/bench.sh $(BUILD)

# The screen gallery docs/screens/: scripted window runs under Xvfb; not part of `make test`.
screens: build
	bash scripts/screens.sh $(BUILD) docs/screens

# The browser build (WebAssembly on WebGL 2) and its tests. `make test` runs them where the web
# toolchain is installed (emcc and the libraries scripts/setup-web.sh caches) and otherwise says
# in one line that it skipped them: it never installs the toolchain (CI machines have none).
# The emscripten linker loads acorn from Debian's shared node modules.
WEB_PREFIX ?= $(or $(TAPBRAWL_WEB_DEPS),$(HOME)/.cache/tapbrawl-web)/prefix
WEB_LIBS   := libSDL2.a libSDL2_image.a libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libsqlite3.a libgtest.a
web test-web: export NODE_PATH := /usr/share/nodejs

web: setup
	JOBS=$(JOBS) bash scripts/setup-web.sh
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPBRAWL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS) --target tapbrawl_assets
	emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTAPBRAWL_WERROR=$(WERROR) \
	  -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
	  -DTAPBRAWL_NATIVE_ASSETS=$(CURDIR)/$(BUILD)/assets
	cmake --build $(WEB_BUILD) -j$(JOBS)

# The web tests also run the native game: its scripted runs, its lobby to
# compare with, and a recorded session to replay in the page.
test-web: web
	cmake --build $(BUILD) -j$(JOBS) --target tapbrawl
	JOBS=$(JOBS) bash scripts/test-web.sh $(WEB_BUILD)

test-web-if-installed:
	@if command -v emcc >/dev/null && $(foreach lib,$(WEB_LIBS),[ -f "$(WEB_PREFIX)/lib/$(lib)" ] &&) true; then \
	  $(MAKE) --no-print-directory test-web; \
	else \
	  echo "test-web: skipped, the web toolchain is not installed (no emcc or no libraries in $(WEB_PREFIX); make test-web installs it)"; \
	fi

# Fuzzes every target of tests/fuzz/ for FUZZ_SECONDS, FUZZ_JOBS at a time,
# with clang's libFuzzer in a build of its own; `make test` only replays
# the corpus.
fuzz:
	bash scripts/setup.sh fuzz
	JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
