#!/usr/bin/env bash
# What the last build of a build folder cost, from its .ninja_log: the summed time of
# its compile and link steps, the most expensive steps and (with --targets) the compile
# time per target. A step's time is its wall time; each step is one single-threaded
# compiler or linker run, so the sums are close to the CPU time the build spent.
# Usage: build-cost.sh [BUILD_DIR] [--top N] [--targets N]
set -euo pipefail
build=build
top=10
targets=0
while [ $# -gt 0 ]; do
  case $1 in
    --top) top=$2; shift 2 ;;
    --targets) targets=$2; shift 2 ;;
    -h | --help) sed -n '2,6p' "$0" | cut -c3-; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
log=$build/.ninja_log
[ -f "$log" ] || { echo "build-cost: no $log (build first)" >&2; exit 1; }

steps=$(mktemp)
trap 'rm -f "$steps"' EXIT

# Ninja appends a line as each step ends, so end times only fall where a new build
# began: keep the lines after the last fall. Prints "ms<TAB>kind<TAB>target<TAB>output".
awk -F'\t' '
  /^#/ { next }
  {
    if (n > 0 && $2 + 0 < last) n = 0
    last = $2 + 0; n++; ms[n] = $2 - $1; out[n] = $4
  }
  END {
    for (i = 1; i <= n; i++) {
      o = out[i]; target = "-"
      if (o ~ /\.(gch|pch)$/) kind = "pch"
      else if (o ~ /\.(o|obj)$/) kind = "compile"
      else if (o ~ /\.a$/) kind = "archive"
      else if (o !~ /\./ || o ~ /\.(so|bin)$/) kind = "link"
      else kind = "other"
      if (match(o, /CMakeFiles\/[^\/]+\.dir\//)) target = substr(o, RSTART + 11, RLENGTH - 16)
      printf "%d\t%s\t%s\t%s\n", ms[i], kind, target, o
    }
  }' "$log" >"$steps"

sum() { awk -F'\t' -v k="$1" '$2 == k || k == "" { s += $1; c++ } END { printf "%.1f s in %d steps", s / 1000, c }' "$steps"; }
echo "build-cost: $build"
echo "  compile              $(sum compile)"
echo "  precompiled headers  $(sum pch)"
echo "  link                 $(sum link)"
echo "  archive              $(sum archive)"
echo "  other                $(sum other)"
awk -F'\t' '{ s += $1 } END { printf "  total                %.1f s (%.1f CPU-minutes)\n", s / 1000, s / 60000 }' "$steps"

echo "most expensive steps:"
sort -t$'\t' -k1,1nr "$steps" | head -n "$top" | awk -F'\t' '{ printf "  %7.1f s  %-8s %s\n", $1 / 1000, $2, $4 }'

if [ "$targets" -gt 0 ]; then
  echo "compile time per target (precompiled headers included):"
  awk -F'\t' '$2 == "compile" || $2 == "pch" { s[$3] += $1 } END { for (t in s) printf "%d\t%s\n", s[t], t }' "$steps" |
    sort -t$'\t' -k1,1nr | head -n "$targets" | awk -F'\t' '{ printf "  %7.1f s  %s\n", $1 / 1000, $2 }'
fi
