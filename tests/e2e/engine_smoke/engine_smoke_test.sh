#!/usr/bin/env bash
# The assembled engine as a player meets it, under a private Xvfb: engine_smoke starts
# the whole engine from engine_smoke.pak, runs the frame loop with the debug overlay on,
# writes one warning at a chosen frame, and ends on SIGTERM. Right after the warning the
# overlay's errors label shows in its own red next to the fps counter in cyan or red;
# once its fade has come to rest the label stands at about a fifth of its brightness.
# The exit status is 0, the log holds the start-up and shutdown in order, and nothing
# complains of a freed window. Idling at the overlay for 10 s, its CPU share is printed.
# The engine runs with the 3D device bridge: the program keeps
# to one window and the log names the bridge's renderer. Screenshots are kept in OUT_DIR.
# Every wait is bounded.
# Usage: engine_smoke_test.sh DEMO PAK OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
pak=$2
out=$3
with_xvfb=$4
caption='^zant engine smoke$'

if [ "${ZANT_E2E_INSIDE:-}" = "" ]; then
  rm -rf "$out"
  mkdir -p "$out/home" "$out/runtime"
  chmod 700 "$out/runtime"
  export ZANT_NO_MESSAGE_BOX=1
  unset SDL_VIDEODRIVER XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" ZANT_E2E_INSIDE=1 ZANT_XVFB_SCREEN=1280x1024x24 \
    "$with_xvfb" bash "$0" "$@"
  echo "engine_smoke e2e: passed; screenshots in $out"
  exit 0
fi

dir=$out
stdout_file=$dir/smoke.txt
stderr_file=$dir/smoke.err
fail() {
  echo "engine_smoke e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; cat "$stdout_file" >&2; }
  [ -e "$stderr_file" ] && { echo "--- $stderr_file" >&2; cat "$stderr_file" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"

# Waits at most 30 s for a line of the program's output.
wait_line() {  # regex
  for _ in $(seq 300); do
    grep -qE "$1" "$stdout_file" 2>/dev/null && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "engine_smoke ended while waiting for '$1'"
    e2e_nap 0.1
  done
  fail "engine_smoke did not print '$1' within 30 s"
}

# Every pixel of an area as "R G B" lines.
area_pixels() {  # image left top right bottom
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -depth 8 txt:- |
    sed -nE 's/^[0-9]+,[0-9]+: \(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/p'
}

# The brightest red of an area's pixels whose green and blue are its red scaled by
# 0x10/0xFF (± 8): "R G B" of that pixel, or nothing.
errors_red() {  # image
  area_pixels "$1" 140 3 225 18 |
    awk '{ want = $1 * 16 / 255; if ($1 > 0 && $2 - want <= 8 && want - $2 <= 8 && $3 - want <= 8 &&
           want - $3 <= 8 && $1 > best) { best = $1; line = $0 } } END { if (best > 0) print line }'
}

"$demo" --pak "$pak" --warn-at-frame 240 >"$stdout_file" 2>"$stderr_file" &
demo_pid=$!
wait_line '^ready$'
wid=$(find_window)
[ -n "$wid" ] || fail "no window named 'zant engine smoke' within 30 s"
# The 3D bridge's hidden helper device opens no window of its own.
windows=$(xdotool search --pid "$demo_pid" 2>/dev/null | wc -l)
[ "$windows" = 1 ] || fail "engine_smoke has $windows windows, not 1"
wait_line '^warned$'
warned_at=$(date +%s.%N)
import -window "$wid" "$dir/shot-a.png" || fail "import could not take screenshot A"

# The fps counter: text in cyan or red, the fps colours.
area_pixels "$dir/shot-a.png" 3 3 40 16 |
  awk '{ if (($1 >= 253 && $2 <= 2 && $3 <= 2) || ($1 <= 2 && $2 >= 253 && $3 >= 253)) found = 1 }
       END { exit !found }' || fail "no cyan or red fps text in (3,3)-(40,16) of screenshot A"
read -r a_r a_g a_b < <(errors_red "$dir/shot-a.png") || fail "no errors label in its red in screenshot A"

# The fade comes to rest 2 s after the warning; B is taken well after that.
until awk -v start="$warned_at" -v now="$(date +%s.%N)" 'BEGIN { exit !(now - start >= 2.5) }'; do
  kill -0 "$demo_pid" 2>/dev/null || fail "engine_smoke ended while the fade ran"
  e2e_nap 0.1
done
import -window "$wid" "$dir/shot-b.png" || fail "import could not take screenshot B"
read -r b_r b_g b_b < <(errors_red "$dir/shot-b.png") || fail "no errors label in its red in screenshot B"
[ "$a_r" -ge "$b_r" ] || fail "the errors label is brighter at rest ($b_r) than right after the warning ($a_r)"
# At rest the label is 80 % transparent over the black clear: about a fifth of full red.
within "$b_r" 51 12 || fail "the resting errors label's red is $b_r, not about 51 (a fifth of 255)"

# What idling at the overlay costs: CPU time of the process over 10 s of wall time,
# printed for the record (the machine's load makes it no pass/fail figure).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$demo_pid/stat"; }
ticks_before=$(cpu_ticks) || fail "engine_smoke ended before the idle measurement"
idle_from=$(date +%s.%N)
sleep 10
ticks_after=$(cpu_ticks) || fail "engine_smoke ended during the idle measurement"
idle_to=$(date +%s.%N)
awk -v t0="$ticks_before" -v t1="$ticks_after" -v w0="$idle_from" -v w1="$idle_to" -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "engine_smoke e2e: idle CPU share at the overlay over %.1f s: %.1f %% of a core\n", w1 - w0,
           100 * (t1 - t0) / hz / (w1 - w0) }'

kill -TERM "$demo_pid"
wait_demo 20
[ "$demo_status" = 0 ] || fail "SIGTERM ended engine_smoke with status $demo_status"
if grep -q "cannot make its context current" "$stderr_file"; then
  fail "the shutdown touched the closed window's context"
fi

log=$HOME/.local/share/Zolv/EngineSmoke/log.html
[ -f "$log" ] || fail "no log at $log"
grep -q "Using renderer: Zant" "$log" || fail "the log lacks 'Using renderer: Zant'"
at=0
for line in "Log on." "Creating engine kernel..." "Kernel initialized in" "Creating resource manager..." \
  "Gui control types cache creating..." "Resource manager initialized in" "Creating engine systems..." \
  "Loop system creating..." "Engine systems initialized in" "engine smoke: a warning at frame 240" \
  "Destroying engine systems..." "Loop system destroying..." "Locale system destroying..." \
  "Destroying resource manager..." "Render state cache destroying..." "All seems ok. Bye." "Log off."; do
  found=$(grep -bo -F "$line" "$log" | awk -F: -v at="$at" '$1 >= at { print $1; exit }')
  [ -n "$found" ] || fail "\"$line\" missing from the log, or out of order"
  at=$found
done
