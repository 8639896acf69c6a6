#!/usr/bin/env bash
# Runs every test of a build: unit suites in parallel, the GL pixel tests under one
# private Xvfb, then the whole-program tests (each starts its own Xvfb).
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)

ctest --test-dir "$build" -L '^unit$' --no-tests=error --output-on-failure -j "$jobs"
# The shipped content: the content check over data/ and over the packed archive.
ctest --test-dir "$build" -L '^content$' --no-tests=error --output-on-failure -j "$jobs"
# A GL test that finds no display fails here instead of skipping.
ZANT_REQUIRE_DISPLAY=1 "$here/with-xvfb.sh" ctest --test-dir "$build" -L '^gl$' --no-tests=error --output-on-failure
ctest --test-dir "$build" -L '^e2e$' --no-tests=error --output-on-failure
