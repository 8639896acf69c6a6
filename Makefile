# The two set-up commands: `make run` and `make test`. Both install what is missing
# (Debian packages), configure and build; neither needs anything else by hand.
# A repeat run on a built tree skips the package check (a stamp keyed by the package
# list) and CMake's configure (Ninja re-runs CMake itself when a CMake file changed).
BUILD_DIR  ?= build
# Every recipe, the tests' scripts included, runs Debian's python3 (scripts/debian-python).
export PATH := $(CURDIR)/scripts/debian-python:$(PATH)
ASAN_DIR   ?= build-asan
# The fuzz targets are part of the sanitizer build.
FUZZ_DIR   ?= $(ASAN_DIR)
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
DEPS_STAMP := $(BUILD_DIR)/.deps-stamp
# Each phase of `make test` appends its wall time here; .ci/run prints the budget line.
PHASES     ?= $(BUILD_DIR)/phases.txt
PHASE       = bash scripts/phase.sh $(PHASES)
# A build that fails checks the packages once more: one that went missing since the
# stamp was written is installed and the build tried again.
BUILD_OR_RECHECK = cmake --build $(1) -j $(JOBS) $(2) || \
	{ bash scripts/install-deps.sh --stamp $(DEPS_STAMP) --recheck && cmake --build $(1) -j $(JOBS) $(2); }

.PHONY: all deps configure build run gallery test test-unit asan-build test-asan test-fuzz fuzz fuzz-build bench format clean

all: build

deps:
	@bash scripts/install-deps.sh --stamp $(DEPS_STAMP)

# Configure again by hand (say after changing CMAKE_ARGS).
configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

$(BUILD_DIR)/build.ninja:
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null || \
	  { bash scripts/install-deps.sh --stamp $(DEPS_STAMP) --recheck && \
	    cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null; }

# The sanitizer build: clang with ASan and UBSan on everything and the fuzzer's coverage
# on what the fuzz targets reach, so the sanitized suites and the libFuzzer targets link
# from the same objects. GCC's warnings in build/ stay the warnings gate.
$(ASAN_DIR)/build.ninja:
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZANT_SANITIZE=ON -DZANT_FUZZ=ON -DZANT_WERROR=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null

build: deps $(BUILD_DIR)/build.ninja
	@$(call BUILD_OR_RECHECK,$(BUILD_DIR))

run: build
	@$(BUILD_DIR)/quillomar

# The engine's gallery, as `make run` started it before the game had a program.
gallery: build
	@$(BUILD_DIR)/gallery

# Every test, each suite compiled by one build only: in build/ (Release, GCC) the unit
# suites that are not SANITIZED, the content check, the real GL pixel tests (under a
# private Xvfb) and the whole-program screenshot tests; in build-asan/ (clang, ASan and
# UBSan) the SANITIZED unit suites and a short run of every fuzz target.
test: deps
	@rm -f $(PHASES)
	@$(PHASE) build-release $(MAKE) --no-print-directory build
	@PHASES=$(abspath $(PHASES)) bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)
	@$(MAKE) --no-print-directory test-asan PHASES=$(abspath $(PHASES))
	@$(MAKE) --no-print-directory test-fuzz PHASES=$(abspath $(PHASES))

# The quick path: every unit suite, SANITIZED ones included, in the Release build.
test-unit: build
	@$(call BUILD_OR_RECHECK,$(BUILD_DIR),--target zant_unit_suites)
	@ctest --test-dir $(BUILD_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

asan-build: deps $(ASAN_DIR)/build.ninja

test-asan: asan-build
	@$(PHASE) build-asan bash -c '$(call BUILD_OR_RECHECK,$(ASAN_DIR),--target zant_sanitized_suites)'
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(PHASE) unit-asan ctest --test-dir $(ASAN_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

# The libFuzzer targets, from the sanitizer build's objects.
fuzz-build: asan-build
	@$(PHASE) build-fuzz cmake --build $(FUZZ_DIR) -j $(JOBS) --target zant_fuzz_targets

# Every target for FUZZ_SECONDS each; one line per target, findings in $(FUZZ_DIR)/findings/.
fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The short run of every target (6 s each from its seeds; `make fuzz` is the long one).
test-fuzz: fuzz-build
	@$(PHASE) fuzz-smoke ctest --test-dir $(FUZZ_DIR) -L '^fuzz$$' --no-tests=error --output-on-failure -j $(JOBS)

bench: build
	@ctest --test-dir $(BUILD_DIR) -L '^bench$$' --no-tests=error --verbose

# Formats every C++ file of the project in the one format (.clang-format).
format: deps
	@bash scripts/check-format.sh --fix

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) build-fuzz
