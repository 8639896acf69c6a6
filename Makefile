# The two set-up commands: `make run` and `make test`. Both install what is missing
# (Debian packages), configure and build; neither needs anything else by hand.
# A repeat run on a built tree skips the package check (a stamp keyed by the package
# list) and CMake's configure (Ninja re-runs CMake itself when a CMake file changed).
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
FUZZ_DIR   ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
DEPS_STAMP := $(BUILD_DIR)/.deps-stamp
# A build that fails checks the packages once more: one that went missing since the
# stamp was written is installed and the build tried again.
BUILD_OR_RECHECK = cmake --build $(1) -j $(JOBS) $(2) || \
	{ bash scripts/install-deps.sh --stamp $(DEPS_STAMP) --recheck && cmake --build $(1) -j $(JOBS) $(2); }

.PHONY: all deps configure build run test test-unit test-asan test-fuzz fuzz fuzz-build bench format clean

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

$(ASAN_DIR)/build.ninja:
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZANT_SANITIZE=ON $(CMAKE_ARGS) >/dev/null

build: deps $(BUILD_DIR)/build.ninja
	@$(call BUILD_OR_RECHECK,$(BUILD_DIR))

run: build
	@$(BUILD_DIR)/gallery

# Every test: unit suites, real GL pixel tests (under a private Xvfb) and the
# whole-program screenshot tests; then the core and parser suites once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and, where clang is present, a short
# run of every fuzz target.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory test-fuzz

test-unit: build
	@ctest --test-dir $(BUILD_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

test-asan: deps $(ASAN_DIR)/build.ninja
	@$(call BUILD_OR_RECHECK,$(ASAN_DIR),--target zant_sanitized_suites)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

# The libFuzzer targets: built with clang (installed when missing) into $(FUZZ_DIR),
# apart from every other build.
$(FUZZ_DIR)/build.ninja:
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANT_FUZZ=ON -DZANT_WERROR=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS) >/dev/null

fuzz-build:
	@bash scripts/install-deps.sh --stamp $(FUZZ_DIR)/.deps-stamp --fuzz
	@test -f $(FUZZ_DIR)/build.ninja || $(MAKE) --no-print-directory $(FUZZ_DIR)/build.ninja
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target zant_fuzz_targets

# Every target for FUZZ_SECONDS each; one line per target, findings in $(FUZZ_DIR)/findings/.
fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The short run of every target (15 s each from its seeds), where clang is present.
test-fuzz:
	@if command -v clang++ >/dev/null 2>&1; then \
	  { test -f $(FUZZ_DIR)/build.ninja || $(MAKE) --no-print-directory $(FUZZ_DIR)/build.ninja; } && \
	  cmake --build $(FUZZ_DIR) -j $(JOBS) --target zant_fuzz_targets && \
	  ctest --test-dir $(FUZZ_DIR) -L '^fuzz$$' --no-tests=error --output-on-failure -j $(JOBS); \
	else echo "test-fuzz: no clang here, the fuzz smoke run is skipped"; fi

bench: build
	@ctest --test-dir $(BUILD_DIR) -L '^bench$$' --no-tests=error --verbose

# Formats every C++ file of the project in the one format (.clang-format).
format: deps
	@bash scripts/check-format.sh --fix

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
