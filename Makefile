# Thin wrapper over CMake: `make demo` runs the program on an example deck,
# `make test` builds and runs every test, plain and under the sanitizers.
JOBS ?= $(shell nproc)
DEMO_DECK ?= examples/p1_analysis_typeIV.dat
DEMO_REPORT ?= $(DEMO_DECK:.dat=.out)

.PHONY: demo test build build-asan clean

build:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=ON >/dev/null
	cmake --build build/release -j $(JOBS)

build-asan:
	cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORBELT_SANITIZE=ON >/dev/null
	cmake --build build/asan -j $(JOBS)

demo:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORBELT_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS) --target vorbelt
	printf '%s\n%s\nY\n' "$(DEMO_DECK)" "$(DEMO_REPORT)" | build/release/vorbelt
	@echo "report written to $(DEMO_REPORT)"

test: build build-asan
	cd build/release && ctest --output-on-failure
	cd build/asan && ctest --output-on-failure

clean:
	rm -rf build
