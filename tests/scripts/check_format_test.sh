#!/usr/bin/env bash
# The format check on small trees of its own: an unformatted file in each checked
# folder, alone in an otherwise clean tree, must fail the check and be named with its
# line; the clean tree (which holds an unformatted file outside those folders) passes.
# Usage: check_format_test.sh CHECK_SCRIPT CLANG_FORMAT_FILE WORK_DIR
set -uo pipefail
check=$1
style=$2
work=$3
rm -rf "$work"

clean_tree() {
  mkdir -p "$1/engine/src" "$1/platform" "$1/data" "$1/tests"
  cp "$style" "$1/.clang-format"
  printf 'int Answer() { return 42; }\n' >"$1/engine/src/a.cpp"
  printf '#pragma once\n\nnamespace zant {\n\nclass A {\npublic:\n  int b = 0;\n};\n\n}  // namespace zant\n' \
    >"$1/platform/a.h"
  printf 'int   not_checked ( ){return 0;}\n' >"$1/data/generated.cpp"
  printf 'int  prose ( ) in a note\n' >"$1/tests/notes.md"
}

# Prints nothing when the case behaved, else why not.
clean_case() {
  clean_tree "$work/clean"
  output=$(bash "$check" "$work/clean" 2>&1) || echo "FAIL: a clean tree failed the check: $output"
}
unformatted_case() {  # TREE FILE LINE_NUMBER CONTENT
  clean_tree "$1"
  mkdir -p "$(dirname "$1/$2")"
  printf '%b' "$4" >"$1/$2"
  if output=$(bash "$check" "$1" 2>&1); then
    echo "FAIL: $2 passed the check unformatted"
  elif ! grep -q "^$2:$3\$" <<<"$output"; then
    echo "FAIL: $2 failed the check without naming $2:$3: $output"
  fi
}

clean_case >"$work.0" &
n=0
# file|line the check names|content
while IFS='|' read -r file line content; do
  n=$((n + 1))
  unformatted_case "$work/case$n" "$file" "$line" "$content" >"$work.$n" &
done <<'CASES'
engine/src/b.cpp|1|int  Twice(int x){return 2*x;}\n
engine/inc/c.h|3|#pragma once\n\nclass C {\n  public:\n  int c = 0;\n};\n
platform/d.cpp|2|int D() { return 0; }\nint   E() { return 1; }\n
game-code/src/e.cpp|1|#include "b.h"\n#include "a.h"\n
tools/f.hpp|1|\tint f = 1;\n
tests/g.cc|1|int g() { return 1;   }\n
bench/h.inl|1|int h(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j, int k, int l, int m, int n, int o) { return a; }\n
CASES
wait

failures=$(cat "$work".[0-9]*)
rm -f "$work".[0-9]*
if [ -n "$failures" ]; then
  printf '%s\n' "$failures"
  exit 1
fi
echo "format check: every case behaved"
