#!/usr/bin/env bash
# The graphics demo as a player meets it, under private Xvfb servers: the pattern's probe
# pixels in the demo's own screenshot and in a screenshot of the screen; full screen on a
# wider screen shows black bars beside the white logical screen; Escape and a quit request
# (SIGTERM) each end it with status 0 and a clean log; without a display it ends at once
# with a non-zero status and says why. With --bridge, a lit pyramid drawn through the 3D
# device bridge joins the pattern: its probes hold too, the program keeps to one window, the
# scene library's lines reach the log and a quit request still ends it cleanly. Every wait
# is bounded.
# Usage: kernel_gfx_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar graphics demo$'

if [ "${ZANT_E2E_INSIDE:-}" = "" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  for part in windowed fullscreen bridge nodisplay; do
    mkdir -p "$out/$part/home" "$out/$part/runtime"
    chmod 700 "$out/$part/runtime"
  done
  export ZANT_NO_MESSAGE_BOX=1
  unset SDL_VIDEODRIVER XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME

  # No display at all: not a window nobody sees, but a clear refusal.
  status=0
  HOME="$out/nodisplay/home" XDG_RUNTIME_DIR="$out/nodisplay/runtime" \
    timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$demo" >"$out/nodisplay/demo.txt" 2>&1 || status=$?
  if [ "$status" = 0 ] || [ "$status" = 124 ]; then
    echo "kernel_gfx_demo e2e: FAIL: without a display the demo ended with status $status" >&2
    cat "$out/nodisplay/demo.txt" >&2
    exit 1
  fi
  grep -qF "No display: set DISPLAY or run under Xvfb." "$out/nodisplay/demo.txt" || {
    echo "kernel_gfx_demo e2e: FAIL: without a display the demo did not say why" >&2
    cat "$out/nodisplay/demo.txt" >&2
    exit 1
  }

  HOME="$out/windowed/home" XDG_RUNTIME_DIR="$out/windowed/runtime" ZANT_E2E_INSIDE=windowed \
    ZANT_XVFB_SCREEN=1280x1024x24 "$with_xvfb" bash "$0" "$@"
  HOME="$out/fullscreen/home" XDG_RUNTIME_DIR="$out/fullscreen/runtime" ZANT_E2E_INSIDE=fullscreen \
    ZANT_XVFB_SCREEN=1280x720x24 "$with_xvfb" bash "$0" "$@"
  HOME="$out/bridge/home" XDG_RUNTIME_DIR="$out/bridge/runtime" ZANT_E2E_INSIDE=bridge \
    ZANT_XVFB_SCREEN=1280x1024x24 "$with_xvfb" bash "$0" "$@"
  echo "kernel_gfx_demo e2e: passed; screenshots in $out"
  exit 0
fi

part=$ZANT_E2E_INSIDE
dir=$out/$part
log_file=$dir/home/.local/share/Quillomar/GfxDemo/log.html
fail() {
  echo "kernel_gfx_demo e2e ($part): FAIL: $*" >&2
  for f in "$dir"/demo-*.txt "$log_file"; do [ -e "$f" ] && { echo "--- $f" >&2; sed 's/<[^>]*>//g' "$f" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"

start_demo() {  # name, demo arguments...
  local name=$1
  shift
  "$demo" "$@" >"$dir/demo-$name.txt" 2>&1 &
  demo_pid=$!
}






check_probes() {  # image offset_x offset_y [demo options...]
  local image=$1 ox=$2 oy=$3 x y r g b tol what
  shift 3
  while read -r x y r g b tol what; do
    matches "$image" $((x + ox)) $((y + oy)) "$r" "$g" "$b" "$tol" ||
      fail "$what: pixel ($((x + ox)), $((y + oy))) of $image is $(pixel "$image" $((x + ox)) $((y + oy))), not $r,$g,$b ± $tol"
  done < <("$demo" "$@" --print-probes)
}

if [ "$part" = windowed ]; then
  # --- the demo's own screenshot, taken before the swap ---
  start_demo frames --frames 30 --screenshot "$dir/shot.png"
  wait_demo 30
  [ "$demo_status" = 0 ] || fail "--frames 30 ended with status $demo_status"
  [ "$(identify -format '%wx%h' "$dir/shot.png")" = 1024x768 ] || fail "the screenshot is not 1024x768"
  check_probes "$dir/shot.png" 0 0

  # --- a relative path on the command line resolves against the caller's folder ---
  mkdir -p "$dir/elsewhere"
  (cd "$dir/elsewhere" && exec "$demo" --frames 5 --screenshot relative-shot.png) >"$dir/demo-relative.txt" 2>&1 ||
    fail "--screenshot relative-shot.png from another folder failed"
  [ -f "$dir/elsewhere/relative-shot.png" ] ||
    fail "the relative screenshot is not in the caller's folder: $(find "$out" -name relative-shot.png)"

  # --- the screen as the player sees it, then a quit request ---
  start_demo quit
  wid=$(find_window)
  [ -n "$wid" ] || fail "no window named 'Quillomar graphics demo' within 30 s"
  x= y= width= height=
  while IFS='=' read -r key value; do
    case $key in X) x=$value ;; Y) y=$value ;; WIDTH) width=$value ;; HEIGHT) height=$value ;; esac
  done < <(xdotool getwindowgeometry --shell "$wid")
  [ "$width" = 1024 ] && [ "$height" = 768 ] || fail "window is ${width}x${height}, not 1024x768"
  for _ in $(seq 50); do
    import -window root "$dir/screen.png" || fail "import could not take a screenshot"
    matches "$dir/screen.png" $((x + 100)) $((y + 100)) 16 16 255 0 && break
    e2e_nap 0.1
  done
  check_probes "$dir/screen.png" "$x" "$y"
  kill -TERM "$demo_pid"
  wait_demo 10
  [ "$demo_status" = 0 ] || fail "SIGTERM ended the demo with status $demo_status"
  grep -q 'Close application...' "$log_file" || fail "the log lacks 'Close application...'"
  grep -q 'Graphics system (DirectX 9) destroying...' "$log_file" || fail "the log lacks the graphics teardown"
  grep -q 'All seems ok. Bye.' "$log_file" || fail "the log lacks its last line"

  # --- Escape ends it within a second ---
  start_demo escape
  wid=$(find_window)
  [ -n "$wid" ] || fail "no window for the Escape run within 30 s"
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid" || true
  # The keyboard is polled once a frame: the key stays down until the demo has ended.
  xdotool keydown Escape
  wait_demo 5
  xdotool keyup Escape
  [ "$demo_status" = 0 ] || fail "Escape ended the demo with status $demo_status"
elif [ "$part" = bridge ]; then
  # --- the pyramid in the demo's own screenshot ---
  start_demo bridge-frames --bridge --frames 30 --screenshot "$dir/shot.png"
  wait_demo 30
  [ "$demo_status" = 0 ] || fail "--bridge --frames 30 ended with status $demo_status"
  [ "$(identify -format '%wx%h' "$dir/shot.png")" = 1024x768 ] || fail "the screenshot is not 1024x768"
  [ "$("$demo" --bridge --print-probes | grep -c ' pyramid-')" = 4 ] || fail "--bridge --print-probes lacks the pyramid"
  check_probes "$dir/shot.png" 0 0 --bridge
  grep -q 'Using renderer: Zant' "$log_file" || fail "the log lacks 'Using renderer: Zant'"
  grep -q 'Irrlicht Engine version 1.8.5' "$log_file" || fail "the log lacks the scene library's version line"

  # --- on the screen, one window only, then a quit request ---
  start_demo bridge-quit --bridge
  wid=$(find_window)
  [ -n "$wid" ] || fail "no window for the --bridge run within 30 s"
  windows=$(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null | wc -l)
  [ "$windows" = 1 ] || fail "the --bridge run shows $windows windows, not 1"
  x= y=
  while IFS='=' read -r key value; do
    case $key in X) x=$value ;; Y) y=$value ;; esac
  done < <(xdotool getwindowgeometry --shell "$wid")
  for _ in $(seq 50); do
    import -window root "$dir/screen.png" || fail "import could not take a screenshot"
    matches "$dir/screen.png" $((x + 760)) $((y + 656)) 118 118 118 3 && break
    e2e_nap 0.1
  done
  check_probes "$dir/screen.png" "$x" "$y" --bridge
  kill -TERM "$demo_pid"
  wait_demo 10
  [ "$demo_status" = 0 ] || fail "SIGTERM ended the --bridge demo with status $demo_status"
  ! grep -q 'cannot make its context current' "$dir/demo-bridge-quit.txt" ||
    fail "the teardown after the quit used a context it no longer had"
  grep -q 'All seems ok. Bye.' "$log_file" || fail "the log lacks its last line"
else
  # --- full screen on a 1280x720 screen: the 4:3 logical screen between black bars ---
  start_demo fullscreen --fullscreen
  [ -n "$(find_window)" ] || fail "no full-screen window within 30 s"
  for _ in $(seq 50); do
    import -window root "$dir/screen.png" || fail "import could not take a screenshot"
    matches "$dir/screen.png" 640 30 255 255 255 0 && break
    e2e_nap 0.1
  done
  for point in "0 360" "159 10" "159 710" "1120 360" "1279 700"; do
    # shellcheck disable=SC2086
    matches "$dir/screen.png" $point 0 0 0 0 || fail "bar pixel ($point) is $(pixel "$dir/screen.png" $point), not black"
  done
  for point in "160 5" "1119 5" "640 715"; do
    # shellcheck disable=SC2086
    matches "$dir/screen.png" $point 255 255 255 0 || fail "screen pixel ($point) is $(pixel "$dir/screen.png" $point), not white"
  done
  kill -TERM "$demo_pid"
  wait_demo 10
  [ "$demo_status" = 0 ] || fail "SIGTERM ended the full-screen demo with status $demo_status"
fi
