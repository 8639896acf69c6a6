#!/usr/bin/env bash
# Runs a test label of a built tree many times, pinned to two cores as `make test` runs
# it there, to find the tests that fail by chance. Every other round (the even ones) runs
# beside a steady load on the same cores: one busy loop per core at nice 19, started and
# stopped here by PID. The printed lines and the output folder of every failed test are
# kept under OUT/failures/, and the run ends with a table (also OUT/table.txt): each test,
# its runs, its failures, and the first line of each failure. Status 1 when any failed.
# Not part of `make test`.
#
# Usage: soak-tests.sh [--build DIR] [--rounds N] [--cores A,B] [--out DIR] e2e|gl|both
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The tests run Debian's python3, as under make.
export PATH="$here/debian-python:$PATH"
usage() {
  echo "usage: $0 [--build DIR] [--rounds N] [--cores A,B] [--out DIR] e2e|gl|both" >&2
  exit 2
}
build=build rounds=20 cores=0,1 out= which=
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=${2:-} && shift 2 || usage ;;
    --rounds) rounds=${2:-} && shift 2 || usage ;;
    --cores) cores=${2:-} && shift 2 || usage ;;
    --out) out=${2:-} && shift 2 || usage ;;
    e2e | gl) which=$1 && shift ;;
    both) which="gl e2e" && shift ;;
    *) usage ;;
  esac
done
[ -n "$which" ] && [[ "$rounds" =~ ^[1-9][0-9]*$ ]] && [[ "$cores" =~ ^[0-9]+(,[0-9]+)*$ ]] || usage
[ -f "$build/CTestTestfile.cmake" ] || { echo "soak: $build is not a built tree (make build)" >&2; exit 2; }
build=$(cd "$build" && pwd -P)
out=${out:-$build/soak}
mkdir -p "$out" && out=$(cd "$out" && pwd -P)
rm -rf "$out/rounds" "$out/failures"
mkdir -p "$out/rounds" "$out/failures"
IFS=, read -r -a core_list <<<"$cores"
# The jobs scripts/run-tests.sh gives the label on this many cores.
jobs=${#core_list[@]}
e2e_jobs=$(((jobs + 1) / 2))
[ "$e2e_jobs" -ge 2 ] || e2e_jobs=2

load_pids=()
start_load() {
  local core
  for core in "${core_list[@]}"; do
    nice -n 19 taskset -c "$core" bash -c 'while :; do :; done' &
    load_pids+=("$!")
  done
}
stop_load() {
  local pid
  for pid in "${load_pids[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  load_pids=()
}
run_pid=
# A stopped soak stops the round under way too: its whole process group (job control gives
# each round one), so no test of it goes on running without its CTest.
set -m
stop_all() {
  [ -z "$run_pid" ] || { kill -TERM -- "-$run_pid" 2>/dev/null; wait "$run_pid" 2>/dev/null; }
  stop_load
}
trap stop_all EXIT
trap 'exit 130' INT TERM

# One label once, as scripts/run-tests.sh runs it, with the results as JUnit XML.
run_label() {  # label junit_file
  case $1 in
    gl)
      ZANT_REQUIRE_DISPLAY=1 taskset -c "$cores" "$here/with-xvfb.sh" ctest --test-dir "$build" -L '^gl$' \
        --no-tests=error --output-junit "$2"
      ;;
    e2e)
      taskset -c "$cores" ctest --test-dir "$build" -L '^e2e$' --no-tests=error -j "$e2e_jobs" --output-junit "$2"
      ;;
  esac
}

# From a round's JUnit file: "TEST<tab>STATUS" per test run (pass or fail), and each
# failed test's printed lines into DIR/TEST/output.txt, after CTest's word for it (a
# timeout says so only in CTest's own lines).
sort_results() {  # junit_file ctest_lines dir
  python3 - "$1" "$2" "$3" <<'EOF'
import os, re, sys, xml.etree.ElementTree as ET
junit, ctest_lines, faildir = sys.argv[1], sys.argv[2], sys.argv[3]
try:
    with open(ctest_lines, errors="replace") as f:
        said = f.read()
except OSError:
    said = ""
try:
    root = ET.parse(junit).getroot()
except (OSError, ET.ParseError) as e:
    print("soak: no results in %s: %s" % (junit, e), file=sys.stderr)
    sys.exit(1)
for case in root.iter("testcase"):
    name, status = case.get("name"), case.get("status", "")
    if status in ("notrun", "disabled"):
        continue
    failed = case.find("failure") is not None or status == "fail"
    print("%s\t%s" % (name, "fail" if failed else "pass"))
    if failed:
        os.makedirs(os.path.join(faildir, name), exist_ok=True)
        word = re.search(r"Test +#\d+: %s \.*\**([^\n]*?) +[0-9.]+ sec" % re.escape(name), said)
        with open(os.path.join(faildir, name, "output.txt"), "w") as f:
            if word:
                f.write("ctest: %s\n" % word.group(1))
            f.write(case.findtext("system-out") or "")
EOF
}

# The first line that says what went wrong: a script's FAIL, a case's failure, a crash;
# else CTest's word for a timeout or a signal, else the last printed line.
first_failure_line() {  # output.txt
  local line pattern
  for pattern in 'FAIL|: Failure$|\[  FAILED  \]' 'Segmentation|Abort|Assertion|terminate called|Sanitizer' \
    '^ctest: .*(Timeout|Exception|SEGFAULT|abort)'; do
    line=$(grep -m1 -E -- "$pattern" "$1" || true)
    [ -z "$line" ] || break
  done
  [ -n "$line" ] || line=$(grep -v '^[[:space:]]*$' "$1" | tail -n1)
  printf '%s' "${line:0:200}"
}

results="$out/results.tsv"
: >"$results"
for round in $(seq "$rounds"); do
  mode=quiet
  if ((round % 2 == 0)); then mode=load && start_load; fi
  for label in $which; do
    dir="$out/rounds/$round-$label"
    mkdir -p "$dir"
    round_start=$EPOCHREALTIME
    # In the background, so a signal reaches the trap at once.
    run_label "$label" "$dir/junit.xml" >"$dir/ctest.txt" 2>&1 &
    run_pid=$!
    wait "$run_pid"
    run_pid=
    seconds=$(awk -v a="$round_start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", b - a }')
    failed=0
    while IFS=$'\t' read -r test status; do
      printf '%s\t%s\t%s\t%s\n' "$test" "$round" "$mode" "$status" >>"$results"
      [ "$status" = fail ] || continue
      failed=$((failed + 1))
      # The output folder is the test's next run's too: keep it now.
      keep="$out/failures/$round-$label/$test"
      while IFS=$'\t' read -r named folder; do
        [ "$named" = "$test" ] && cp -a "$folder" "$keep/" 2>/dev/null
      done < <(ctest --test-dir "$build" -R "^${test//./\\.}\$" --show-only=json-v1 2>/dev/null |
        python3 "$here/test-output-dirs.py" "$build")
    done < <(sort_results "$dir/junit.xml" "$dir/ctest.txt" "$out/failures/$round-$label")
    echo "soak: round $round/$rounds $label ($mode): ${seconds}s, $failed failed"
  done
  [ "$mode" = quiet ] || stop_load
done

# The table: every test that ran, failures first.
{
  printf '%-70s %5s %8s\n' test runs failures
  awk -F'\t' '{ runs[$1]++; if ($4 == "fail") fails[$1]++ }
    END { for (t in runs) printf "%d\t%s\t%d\n", fails[t], t, runs[t] }' "$results" |
    sort -t$'\t' -k1,1nr -k2,2 |
    while IFS=$'\t' read -r fails test runs; do
      printf '%-70s %5d %8d\n' "$test" "$runs" "$fails"
      awk -F'\t' -v t="$test" '$1 == t && $4 == "fail" { print $2 "\t" $3 }' "$results" |
        while IFS=$'\t' read -r round mode; do
          for file in "$out/failures/$round"-*/"$test/output.txt"; do
            [ -f "$file" ] && printf '    round %s (%s): %s\n' "$round" "$mode" "$(first_failure_line "$file")"
          done
        done
    done
} | tee "$out/table.txt"
echo "soak: kept under $out (failures/ROUND-LABEL/TEST: printed lines and output folder)"
! grep -q $'\tfail$' "$results"
