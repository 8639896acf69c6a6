#!/usr/bin/env bash
# The loop demo as a player meets it, under a private 1280x720 Xvfb: the screen cleared
# to the asked colour while the loop runs, then the run ends by itself after N frames
# with status 0 and its frame count. Then --widgets: the pointer over each half shows
# its colour, a click and Tab move the focus, Escape ends it. Every wait is bounded.
# Usage: loop_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar loop demo$'


log_file=${XDG_DATA_HOME:-}/Quillomar/LoopDemo/log.html
fail() {
  echo "loop_demo e2e: FAIL: $*" >&2
  for f in "$out"/demo-*.txt "$out"/demo-*.err "$log_file"; do
    [ -e "$f" ] && { echo "--- $f" >&2; sed 's/<[^>]*>//g' "$f" >&2; }
  done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb loop_demo 1280x720x24 "$0" "$@"

# A line the demo has printed, within a bounded wait.
wait_line() {  # pattern seconds [run]
  local file=$out/demo-${3:-plain}.txt
  for _ in $(seq $(($2 * 10))); do
    grep -qx -- "$1" "$file" && return 0
    kill -0 "$demo_pid" 2>/dev/null || break
    e2e_nap 0.1
  done
  grep -qx -- "$1" "$file" || fail "no '$1' printed within $2 s"
}

colour="255 128 0"  # --colour ff8000
frames=300          # 5 s at 60 fps

"$demo" --frames "$frames" --fps 60 --colour ff8000 >"$out/demo-plain.txt" 2>"$out/demo-plain.err" &
demo_pid=$!
wait_line ready 30
[ -n "$(find_window)" ] || fail "no window named 'Quillomar loop demo' within 30 s"
shot=$out/screen.png
for _ in $(seq 30); do
  import -window root "$shot" || fail "import could not take a screenshot"
  # shellcheck disable=SC2086
  matches "$shot" 640 360 $colour 2 && break
  e2e_nap 0.1
done
# shellcheck disable=SC2086
matches "$shot" 640 360 $colour 2 || fail "the centre pixel is $(pixel "$shot" 640 360), not ${colour// /,}"
kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before its screenshot was checked"

wait_demo 60
[ "$demo_status" = 0 ] || fail "--frames $frames ended with status $demo_status"
grep -Eqx "frames=$frames real_fps=[0-9]+\.[0-9]" "$out/demo-plain.txt" || fail "no 'frames=$frames real_fps=…' line"
fps=$(sed -nE "s/^frames=$frames real_fps=([0-9]+)\..*/\1/p" "$out/demo-plain.txt")
# Paced at 60: a loaded machine may fall behind, but never run ahead.
[ "$fps" -le 62 ] || fail "the loop ran at $fps fps with a limit of 60"
grep -q 'Close application...' "$log_file" || fail "the log lacks 'Close application...'"
grep -q 'Loop system destroying...' "$log_file" || fail "the log lacks 'Loop system destroying...'"

# --- widgets: the hovered half picks the colour, a click and Tab move the focus ---
# The 1024x768 logical screen sits between 160 px bars at a scale of 0.9375; its left
# half ends at logical x 511.
grey="120 120 128"  # kNoneColour in WidgetScene.h
red="220 40 40"     # kLeftColour
blue="40 80 220"    # kRightColour
left_x=400          # logical 256
right_x=880         # logical 768
bar_x=80            # in the left bar: over neither half

"$demo" --widgets --fps 60 >"$out/demo-widgets.txt" 2>"$out/demo-widgets.err" &
demo_pid=$!
wait_line ready 30 widgets
timeout 30 xdotool search --sync --name "$caption" windowfocus --sync >/dev/null ||
  fail "the widgets window did not take the keyboard focus within 30 s"
# The screen shows colour r g b at (x, 360) within a bounded wait.
shows() {  # what x r g b
  local shot=$out/widgets-$1.png
  for _ in $(seq 30); do
    import -window root "$shot" || fail "import could not take a screenshot"
    matches "$shot" "$2" 360 "$3" "$4" "$5" 2 && return 0
    e2e_nap 0.1
  done
  fail "$1: pixel ($2, 360) is $(pixel "$shot" "$2" 360), not $3,$4,$5"
}
xdotool mousemove $bar_x 360
# shellcheck disable=SC2086
shows none 640 $grey
xdotool mousemove $left_x 360
# shellcheck disable=SC2086
shows left $left_x $red
xdotool mousemove $right_x 360
# shellcheck disable=SC2086
shows right $right_x $blue
xdotool mousemove $left_x 360
# shellcheck disable=SC2086
shows "left again" $left_x $red
# Each button or key stays down until the demo shows it saw it: one frame's poll would
# miss a press that comes and goes.
xdotool mousedown 1
wait_line focus=left 5 widgets
xdotool mouseup 1
xdotool keydown Tab
wait_line focus=right 5 widgets
xdotool keyup Tab
xdotool keydown Escape
wait_demo 10
xdotool keyup Escape
[ "$demo_status" = 0 ] || fail "Escape ended --widgets with status $demo_status"
focus=$(grep '^focus=' "$out/demo-widgets.txt" | tr '\n' ' ')
[ "$focus" = "focus=left focus=right " ] || fail "focus changes printed: $focus"
