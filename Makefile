# The two set-up commands: `make run` and `make test`. Both install what is missing
# (Debian packages), configure and build; neither needs anything else by hand.
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build run test test-unit test-asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/kernel_gfx_demo

# Every test: unit suites, real GL pixel tests (under a private Xvfb) and the
# whole-program screenshot tests; then the core and parser suites once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	@bash scripts/run-tests.sh $(BUILD_DIR) $(JOBS)
	@$(MAKE) --no-print-directory test-asan

test-unit: build
	@ctest --test-dir $(BUILD_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZANT_SANITIZE=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS) --target zant_sanitized_suites
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) -L '^unit$$' --no-tests=error --output-on-failure -j $(JOBS)

bench: build
	@ctest --test-dir $(BUILD_DIR) -L '^bench$$' --no-tests=error --verbose

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
