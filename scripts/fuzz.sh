#!/usr/bin/env bash
# Runs the libFuzzer targets of a fuzz build (cmake -DZANT_FUZZ=ON) for a given time each
# and prints one line per target: executions, executions per second, coverage, and the
# reproducer of a crash, hang, leak or out-of-memory. Exit status 1 when any target
# found one.
#   scripts/fuzz.sh <build-fuzz> <seconds> [target...]    (no target: every target)
# FUZZ_JOBS targets run at once (default 4); FUZZ_RUNS, when set, also ends each target
# after that many executions. Each keeps a growing corpus under
# <build>/fuzz/corpus/<target>/ beside its seeds (<build>/fuzz/seeds/<target>/);
# findings go to <build>/findings/<target>/ and each run's output to <build>/fuzz/logs/.
set -uo pipefail
build=${1:?usage: fuzz.sh <build-fuzz> <seconds> [target...]}
seconds=${2:?usage: fuzz.sh <build-fuzz> <seconds> [target...]}
shift 2
jobs=${FUZZ_JOBS:-4}
here=$(cd "$(dirname "$0")" && pwd)
dicts="$here/../fuzz/dicts"
targets=("$@")
# Every target the build made, so a new one cannot be left out of a list.
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/fuzz/fuzz_*; do
    [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$(basename "$bin")")
  done
  [ ${#targets[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz target is built in $build/fuzz" >&2; exit 1; }
fi

# The largest input worth trying per format: a few times its seeds, well under what the
# time limit allows.
max_len() {
  case $1 in
    fuzz_user_dirs|fuzz_mountinfo) echo 4096 ;;
    fuzz_xml|fuzz_resource_scripts|fuzz_particles|fuzz_level) echo 32768 ;;
    # A list and a player's file of a few kilobytes; more only slows the store's runs.
    fuzz_profiles) echo 16384 ;;
    fuzz_hiscores) echo 16384 ;;
    fuzz_user_events) echo 16384 ;;
    fuzz_bonuses) echo 32768 ;;
    *) echo 65536 ;;
  esac
}

run_one() {
  local target=$1 bin="$build/fuzz/$1" corpus="$build/fuzz/corpus/$1" seeds="$build/fuzz/seeds/$1"
  local findings="$build/findings/$1" log="$build/fuzz/logs/$1.log"
  if [ ! -x "$bin" ]; then
    echo "$target: not built ($bin)" >"$log"
    return
  fi
  mkdir -p "$corpus" "$findings"
  local dict=() runs=()
  [ -n "${FUZZ_RUNS:-}" ] && runs=(-runs="$FUZZ_RUNS")
  [ -f "$dicts/$target.dict" ] && dict=(-dict="$dicts/$target.dict")
  # Leaks are findings too; the harnesses free what they make, and the suppressions name
  # the few that system libraries keep.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$here/../fuzz/lsan.supp" \
    "$bin" "$corpus" "$seeds" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
    -rss_limit_mb=2048 -timeout=5 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "${runs[@]}" \
    >"$log" 2>&1
  echo "exit=$?" >>"$log"
}

mkdir -p "$build/fuzz/logs"
running=0
for target in "${targets[@]}"; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for target in "${targets[@]}"; do
  log="$build/fuzz/logs/$target.log"
  if grep -q "not built" "$log"; then
    cat "$log"
    failed=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
  status=$(sed -n 's/^exit=//p' "$log")
  if [ "$status" = 0 ] && [ -z "$reproducer" ]; then
    verdict="no crash"
  else
    verdict="FAILED (exit $status): reproducer ${reproducer:-none written}, log $log"
    summary=$(grep -m1 -E '^SUMMARY: ' "$log")
    [ -n "$summary" ] && verdict="$verdict
    $summary"
    failed=1
  fi
  printf '%-22s %12s runs %8s/s  %-20s %s\n' "$target:" "${runs:-?}" "${speed:-?}" "${cov:-cov: ?}" "$verdict"
done
exit $failed
