#!/usr/bin/env bash
# The include check on small trees of its own: each forbidden include, alone in an
# otherwise clean tree, must fail the check and be named; the clean tree must pass.
# The cases run side by side, each in a tree of its own.
# Usage: check_platform_includes_test.sh CHECK_SCRIPT WORK_DIR
set -uo pipefail
check=$1
work=$2
rm -rf "$work"

clean_tree() {
  mkdir -p "$1/platform/window/sdl" "$1/engine/src" "$1/tests"
  printf '#include <SDL.h>\n#include <SDL_opengl.h>\n' >"$1/platform/window/sdl/CSdlWindow.cpp"
  printf '#include "platform/window/IPlatformWindow.h"\n#include <string>\n// #include <SDL.h>\n' \
    >"$1/engine/src/Uses.cpp"
  printf 'Build notes mention #include <SDL.h> in prose.\n' >"$1/tests/notes.md"
}

# Prints nothing when the case behaved, else why not.
clean_case() {
  clean_tree "$work/clean"
  output=$(bash "$check" "$work/clean" 2>&1) || echo "FAIL: a clean tree failed the check: $output"
}
forbidden_case() {  # TREE FILE LINE
  clean_tree "$1"
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" >"$1/$2"
  if output=$(bash "$check" "$1" 2>&1); then
    echo "FAIL: '$3' in $2 passed the check"
  elif ! grep -q "^$2:1:" <<<"$output"; then
    echo "FAIL: '$3' in $2 failed the check without naming the file: $output"
  fi
}

clean_case >"$work.0" &
n=0
# file|line
while IFS='|' read -r file line; do
  n=$((n + 1))
  forbidden_case "$work/case$n" "$file" "$line" >"$work.$n" &
done <<'CASES'
engine/src/a.cpp|#include <SDL.h>
engine/inc/b.h|#include "SDL_opengl.h"
game-code/src/c.cpp|  #  include <SDL2/SDL.h>
tools/d.hpp|#include <GL/gl.h>
tests/e.cc|#include <GLES2/gl2.h>
bench/f.cpp|#include <EGL/egl.h>
engine/src/g.inl|#include <KHR/khrplatform.h>
platform_extra/h.cpp|#include <SDL.h>
CASES
wait

failures=$(cat "$work".[0-9]*)
rm -f "$work".[0-9]*
if [ -n "$failures" ]; then
  printf '%s\n' "$failures"
  exit 1
fi
echo "include check: every case behaved"
