# TapBrawl: `make play` to play in a window, `make test` to build and run every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
# Warnings fail the build (WERROR=OFF to look past them while working).
WERROR     ?= ON
# Tests that need a display run under a virtual one when there is no real one.
XVFB       := $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1080x1920x24")
SAN_ENV    := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
              LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
              UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all setup build play test test-release test-asan bench fuzz clean

all: build

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAPBRAWL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/tapbrawl

test: test-release test-asan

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

# Fuzzes every target of tests/fuzz/ for FUZZ_SECONDS, FUZZ_JOBS at a time,
# with clang's libFuzzer in a build of its own; `make test` only replays
# the corpus.
fuzz:
	bash scripts/setup.sh fuzz
	JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
