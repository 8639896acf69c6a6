#!/usr/bin/env bash
# The include check on small trees of its own: each forbidden include, alone in an
# otherwise clean tree, must fail the check and be named; the clean tree must pass.
# Usage: check_platform_includes_test.sh CHECK_SCRIPT WORK_DIR
set -uo pipefail
check=$1
work=$2

clean_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/platform/window/sdl" "$work/tree/engine/src" "$work/tree/tests"
  printf '#include <SDL.h>\n#include <SDL_opengl.h>\n' >"$work/tree/platform/window/sdl/CSdlWindow.cpp"
  printf '#include "platform/window/IPlatformWindow.h"\n#include <string>\n// #include <SDL.h>\n' \
    >"$work/tree/engine/src/Uses.cpp"
  printf 'Build notes mention #include <SDL.h> in prose.\n' >"$work/tree/tests/notes.md"
}

failures=0
report() { echo "FAIL: $*"; failures=$((failures + 1)); }

clean_tree
if ! output=$(bash "$check" "$work/tree" 2>&1); then report "a clean tree failed the check: $output"; fi

# file|line
while IFS='|' read -r file line; do
  clean_tree
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" >"$work/tree/$file"
  if output=$(bash "$check" "$work/tree" 2>&1); then
    report "'$line' in $file passed the check"
  elif ! grep -q "^$file:1:" <<<"$output"; then
    report "'$line' in $file failed the check without naming the file: $output"
  fi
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

[ "$failures" -eq 0 ] || exit 1
echo "include check: every case behaved"
