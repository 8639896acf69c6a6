#!/usr/bin/env bash
# Runs the tests the Release build carries: the unit suites that are not SANITIZED (those
# run in build-asan/, `make test-asan`; the label `sanitized` marks them here), the
# content check, the GL pixel tests under one private Xvfb, then the whole-program tests
# side by side (each starts its own Xvfb and writes into its own folders).
# With PHASES=FILE set, each label's wall time is appended to FILE (scripts/phase.sh).
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
phase() {
  if [ -n "${PHASES:-}" ]; then bash "$here/phase.sh" "$PHASES" "$@"; else shift; "$@"; fi
}

phase unit ctest --test-dir "$build" -L '^unit$' -LE '^sanitized$' --no-tests=error --output-on-failure -j "$jobs"
# The shipped content: the content check over data/ and over the packed archive.
phase content ctest --test-dir "$build" -L '^content$' --no-tests=error --output-on-failure -j "$jobs"
# A GL test that finds no display fails here instead of skipping.
ZANT_REQUIRE_DISPLAY=1 phase gl "$here/with-xvfb.sh" ctest --test-dir "$build" -L '^gl$' --no-tests=error \
  --output-on-failure
# Side by side, but each e2e program renders on the CPU (llvmpipe) with threads of its own:
# half the jobs keeps their frame-time bounds honest. Two at least: a script spends much of
# its time waiting on its program, so on two cores a pair still fills them.
e2e_jobs=$(((jobs + 1) / 2))
[ "$e2e_jobs" -ge 2 ] || e2e_jobs=2
phase e2e ctest --test-dir "$build" -L '^e2e$' --no-tests=error --output-on-failure -j "$e2e_jobs"
