#!/usr/bin/env bash
# The process's CPU share over 10 s, from 6 s after its ready line, of the gallery's
# buttons page at the loop's 240 fps, beside the loop demo's widget screen at 240 fps:
# figures without a target (the machine's load moves them). Run it under a display:
#   scripts/with-xvfb.sh bench/engine_frame/cpu_share.sh build/gallery build/tests/e2e/loop_demo/loop_demo
# Usage: cpu_share.sh GALLERY LOOP_DEMO [SECONDS]
set -uo pipefail

gallery=$1
loop_demo=$2
seconds=${3:-10}
work=$(mktemp -d "${TMPDIR:-/tmp}/zant-cpu-share.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work/data ZANT_NO_MESSAGE_BOX=1

# Starts a program, waits for its ready line, measures, and ends it with SIGTERM.
measure() {
  local name=$1 ready=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err" &
  local pid=$!
  for _ in $(seq 600); do
    grep -q "$ready" "$work/out" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! grep -q "$ready" "$work/out"; then
    echo "cpu_share: $name never printed '$ready'" >&2
    cat "$work/err" >&2
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
  fi
  # Past the start-up and its first frames, and past the fade of the overlay's counters
  # (a second shown, a second fading) after the start-up's last warnings: the sleep
  # slack is measured after the first hundred frame sleeps.
  sleep 6
  local hz ticks_before ticks_after from to
  hz=$(getconf CLK_TCK)
  ticks_before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  from=$(date +%s.%N)
  sleep "$seconds"
  ticks_after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
  to=$(date +%s.%N)
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v n="$name" -v t0="$ticks_before" -v t1="$ticks_after" -v w0="$from" -v w1="$to" -v hz="$hz" \
    'BEGIN { printf "%s: CPU share over %.1f s: %.1f %% of a core\n", n, w1 - w0, 100 * (t1 - t0) / hz / (w1 - w0) }'
}

status=0
measure "gallery --page buttons (240 fps)" "ready page=buttons" "$gallery" --page buttons || status=1
measure "loop_demo --widgets --fps 240" "ready" "$loop_demo" --widgets --fps 240 || status=1
exit $status
