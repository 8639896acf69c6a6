#!/usr/bin/env bash
# The window demo as a player meets it: under a private Xvfb, its window must show the
# demo colour in a screenshot, and Esc, a finished frame count or a quit request (SIGTERM)
# must each end it with status 0 within a few seconds. Every wait is bounded.
# Usage: window_demo_test.sh DEMO OUT_DIR WITH_XVFB   (the screenshot stays in OUT_DIR)
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar window demo$'
expected='42,123,196'  # kDemoColour (DemoLoop.h) as R,G,B

if [ "${ZANT_E2E_INSIDE:-}" != 1 ]; then
  rm -rf "$out"
  mkdir -p "$out/home" "$out/config" "$out/data" "$out/cache" "$out/state" "$out/runtime"
  chmod 700 "$out/runtime"
  export HOME="$out/home" XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" XDG_CACHE_HOME="$out/cache"
  export XDG_STATE_HOME="$out/state" XDG_RUNTIME_DIR="$out/runtime"
  # A failure must show as a line in the log, never as a box nobody will close.
  export ZANT_NO_MESSAGE_BOX=1
  # The demo must draw through X itself, whatever driver the caller's environment names.
  unset SDL_VIDEODRIVER
  ZANT_E2E_INSIDE=1 exec "$with_xvfb" bash "$0" "$@"
fi

fail() {
  echo "window_demo e2e: FAIL: $*" >&2
  for log in "$out"/demo-*.log; do [ -e "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"

start_demo() {  # name, demo arguments...
  local name=$1
  shift
  "$demo" "$@" >"$out/demo-$name.log" 2>&1 &
  demo_pid=$!
}

# Waits at most $1 seconds for the demo to end and sets demo_status; a demo still
# running then is killed and the test fails. Not in a subshell: only this shell can
# wait for the demo.


# R,G,B of one pixel of the screenshot.
shot_pixel() {  # x y
  pixel "$out/shot.png" "$1" "$2"
}

# --- Esc, as a player leaves ---
start_demo escape
wid=$(find_window)
[ -n "$wid" ] || fail "no window named 'Quillomar window demo' within 30 s"

x= y= width= height=
while IFS='=' read -r key value; do
  case $key in X) x=$value ;; Y) y=$value ;; WIDTH) width=$value ;; HEIGHT) height=$value ;; esac
done < <(xdotool getwindowgeometry --shell "$wid")
[ "$width" = 1024 ] && [ "$height" = 768 ] || fail "window is ${width}x${height}, not 1024x768"

# The window maps before its first frame is shown: look again until it is drawn.
centre_x=$((x + width / 2)) centre_y=$((y + height / 2))
for _ in $(seq 50); do
  import -window root "$out/shot.png" || fail "import could not take a screenshot"
  got=$(shot_pixel "$centre_x" "$centre_y") || fail "ImageMagick could not read $out/shot.png"
  [ "$got" = "$expected" ] && break
  e2e_nap 0.1
done
for point in "$centre_x $centre_y" "$((x + 1)) $((y + 1))" "$((x + width - 2)) $((y + 1))" \
  "$((x + 1)) $((y + height - 2))" "$((x + width - 2)) $((y + height - 2))"; do
  # shellcheck disable=SC2086
  got=$(shot_pixel $point) || fail "ImageMagick could not read $out/shot.png"
  [ "$got" = "$expected" ] || fail "pixel ($point) of $out/shot.png is $got, not $expected"
done
# Outside the window the demo colour must not appear, or the check above proves nothing.
outside_x=$((x > 0 ? x - 1 : x + width))
got=$(shot_pixel "$outside_x" "$centre_y") || fail "ImageMagick could not read $out/shot.png"
[ "$got" != "$expected" ] || fail "the demo colour shows outside the window at ($outside_x, $centre_y)"

timeout 5 xdotool windowfocus --sync "$wid" || fail "the window did not take the focus"
xdotool key Escape
wait_demo 5
[ "$demo_status" = 0 ] || fail "Esc ended the demo with status $demo_status"
grep -qx 'window_demo: focus gained' "$out/demo-escape.log" || fail "the demo did not see the focus arrive"
grep -qx 'window_demo: escape' "$out/demo-escape.log" || fail "the demo did not see Esc"

# --- a frame count ---
start_demo frames --frames 30
wait_demo 10
[ "$demo_status" = 0 ] || fail "--frames 30 ended with status $demo_status"
grep -qx 'window_demo: 30 frames' "$out/demo-frames.log" || fail "--frames 30 did not run its frames"

# --- a quit request from the system ---
start_demo quit
[ -n "$(find_window)" ] || fail "no window for the quit run within 30 s"
kill -TERM "$demo_pid"
wait_demo 5
[ "$demo_status" = 0 ] || fail "SIGTERM ended the demo with status $demo_status"
grep -qx 'window_demo: close' "$out/demo-quit.log" || fail "the demo did not see the quit request"

echo "window_demo e2e: passed; screenshot $out/shot.png"
