# Thin wrapper over CMake: `make demo` runs the program on an example deck,
# `make test` builds and runs every test, plain and under the sanitizers,
# then the Windows build under Wine against the native one.
# Each target keeps its own build folder (build/demo, build/release,
# build/asan, ...), so one never reconfigures another's.
JOBS ?= 4
MAKEFLAGS += --no-print-directory
# Builds show their warnings and errors, not a line per file compiled;
# pipefail keeps a failing build failing through the filter.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
QUIET = | sed -u -E '/^\[ *[0-9]+%\] /d'
DEMO_DECK ?= examples/p1_analysis_typeIV.dat
DEMO_REPORT ?= $(DEMO_DECK:.dat=.out)

.PHONY: demo test setup-test build build-asan golden test-browser bench fuzz windows test-windows web serve test-web clean

build:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=ON >/dev/null
	cmake --build build/release -j $(JOBS) $(QUIET)

build-asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORBELT_SANITIZE=ON -DVORBELT_TESTS=ON >/dev/null
	cmake --build build/asan -j $(JOBS) $(QUIET)

# tools/setup.sh installs what is missing from Debian's packages (and npm's
# for the tests) first: `build` what the program needs, `test` the rest.
# The demo runs the command line, whose summary says how each problem ended;
# the program stays in build/demo (build/demo/vorbelt, as the README runs it)
# with its manual page, so `cmake --install build/demo` works.
demo:
	tools/setup.sh build
	cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=OFF >/dev/null
	cmake --build build/demo -j $(JOBS) $(QUIET)
	build/demo/vorbelt -f $(DEMO_DECK) $(DEMO_REPORT)

# A passing run ends with a few lines: the totals of each part.
test: setup-test
	$(MAKE) build build-asan
	@echo "unit and whole-deck tests:"
	@tools/quiet_ctest.sh build/release -j $(JOBS)
	@echo "the same under AddressSanitizer and UndefinedBehaviorSanitizer:"
	@tools/quiet_ctest.sh build/asan -j $(JOBS)
	$(MAKE) test-browser
	$(MAKE) test-web
	$(MAKE) test-windows
	@echo "make test: every test passed"

setup-test:
	tools/setup.sh test

# vorbelt.exe for 64-bit Windows, cross-compiled with mingw-w64 (static, no
# DLLs needed), and build/windows/vorbelt-VERSION-win64.zip to hand on (the
# program, the examples, the documents as HTML); `make test-windows` runs it
# under Wine on the decks and compares every report with the native build's.
windows:
	cmake -S . -B build/windows --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=OFF >/dev/null
	cmake --build build/windows -j $(JOBS) --target vorbelt zip $(QUIET)

test-windows: windows
	cmake --build build/windows -j $(JOBS) --target power_dump $(QUIET)
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=ON >/dev/null
	cmake --build build/release -j $(JOBS) --target vorbelt power_dump $(QUIET)
	tests/windows/run.sh build/windows/vorbelt.exe build/release/vorbelt

# The page with the engine as WebAssembly (Debian's emscripten): static
# files in build/web/, served on 127.0.0.1 by `make serve` (PORT=...).
# emscripten's JavaScript optimiser finds its node modules through NODE_PATH.
WEB_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 4 ] && n=4; echo $$n)
PORT ?= 8017
web:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B build/wasm >/dev/null
	NODE_PATH=/usr/share/nodejs cmake --build build/wasm -j $(WEB_JOBS) $(QUIET)
	web/assemble.sh build/wasm build/web

serve: web
	@echo "vorbelt page: http://127.0.0.1:$(PORT)/index.html"
	python3 -m http.server --bind 127.0.0.1 --directory build/web $(PORT)

# The WebAssembly engine under node against the native build, deck by deck
# (node 20 runs emscripten 3.1.6's output only without its fetch).
WEB_DECKS = examples/*.dat tests/decks/pinned/*.dat tests/decks/regress/*.dat tests/decks/platform/*.dat
test-web: web
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=ON >/dev/null
	cmake --build build/release -j $(JOBS) --target vorbelt $(QUIET)
	node tests/web/cards.test.js
	node tests/web/sheets.test.js
	node --no-experimental-fetch tests/web/node_decks.js build/web build/release/vorbelt $(WEB_DECKS)
	node --no-experimental-fetch tests/web/memory.test.js build/web
	cd tests/browser && npm ci --no-audit --no-fund >/dev/null
	node tests/browser/web_page.test.js build/web build/release/vorbelt $(WEB_DECKS)
	node tests/browser/page_tool.test.js build/web build/release/vorbelt

# Rewrites the pinned whole reports of tests/decks/pinned, and the JSON
# documents and CSV files beside them, from the current build and shows what
# changed; check every change by hand before committing.
golden: build
	VORBELT_GOLDEN=write build/release/vorbelt_tests --gtest_filter='Decks/Pinned.*' >/dev/null
	git status --short -- tests/decks/pinned
	git diff --stat -- tests/decks/pinned
	git --no-pager diff -- tests/decks/pinned

# The HTML page in Debian's Chromium, headless (tests/browser/html_page.test.js);
# screenshots of every problem land in build/browser/.
test-browser: build
	cd tests/browser && npm ci --no-audit --no-fund >/dev/null
	node tests/browser/html_page.test.js build/release build/browser
	node tests/browser/html_print.test.js build/release build/browser

# Throughput on a generated 2,000-problem deck (N=... to change) and the
# in-process timing per problem kind; then, side by side in one run on a
# 20,000-problem deck (BENCH_PROBLEMS), the build before the speed work
# (built from BASE in a temporary worktree), this build with 1 and with
# BENCH_WORKERS workers, and cat of the same report; then the cost of each
# output beside the report alone and all together, with 1 and BENCH_WORKERS
# workers, on an N-problem deck.
N ?= 2000
BENCH_PROBLEMS ?= 20000
BENCH_WORKERS ?= 4
bench:
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=OFF -DVORBELT_BENCH=ON >/dev/null
	cmake --build build/bench -j $(JOBS)
	bench/run.sh build/bench $(N)
	bench/side_by_side.sh build/bench $(BENCH_PROBLEMS) $(BENCH_WORKERS)
	bench/outputs.sh build/bench $(N) $(BENCH_WORKERS)
	bench/sweep.sh build/bench $(BENCH_WORKERS)

# Coverage-guided fuzzing under the sanitizers (clang's libFuzzer), seeded
# with the example decks: each deck run with the JSON, CSV and HTML outputs,
# with one and with three workers (every output the same byte for byte),
# then check and explain (fuzz/fuzz_run.cc). FUZZ_SECONDS to change;
# FUZZ_QUICK=1 leaves out the second run and explain, for more decks a second.
FUZZ_SECONDS ?= 1800
FUZZ_QUICK ?=
fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORBELT_FUZZ=ON -DVORBELT_SANITIZE=ON -DVORBELT_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_run
	mkdir -p build/fuzz/corpus build/fuzz/artifacts
	$(if $(FUZZ_QUICK),VORBELT_FUZZ_QUICK=1) build/fuzz/fuzz_run build/fuzz/corpus examples tests/decks -fork=3 -timeout=10 \
	  -max_len=4096 -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build/fuzz/artifacts/

clean:
	rm -rf build
