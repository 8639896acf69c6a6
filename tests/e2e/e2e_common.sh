# Shell pieces every whole-program test shares; sourced after the script has set `out`
# (its output folder), `with_xvfb`, `caption` (the window's title) and defined `fail`.
# Every wait is bounded.

# Outside: runs the calling script again under a private Xvfb of `screen` (WxHxD) with a
# fresh home, runtime and data folders inside $out, and exits with its status (saying
# "NAME e2e: passed" when it passed). Inside that run it returns at once. Variables the
# script exports before the call (an audio driver) reach the inner run.
e2e_reexec_under_xvfb() {  # name screen script [args...]
  [ "${ZANT_E2E_INSIDE:-}" = "" ] || return 0
  local name=$1 screen=$2
  shift 2
  rm -rf "$out"
  mkdir -p "$out/home" "$out/runtime"
  chmod 700 "$out/runtime"
  export HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime"
  export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
  export ZANT_NO_MESSAGE_BOX=1
  unset SDL_VIDEODRIVER
  ZANT_E2E_INSIDE=1 ZANT_XVFB_SCREEN=$screen "$with_xvfb" bash "$@"
  echo "$name e2e: passed; screenshots in $out"
  exit 0
}

demo_pid=
demo_status=

# A demo still running when the script ends is killed.
cleanup() {
  if [ -n "$demo_pid" ]; then
    kill -KILL "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
  fi
  return 0
}
trap cleanup EXIT

# Waits at most $1 seconds for the demo to end and sets demo_status; a demo still
# running then is killed and the test fails. Not in a subshell: only this shell can
# wait for the demo.
wait_demo() {  # seconds
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$demo_pid" 2>/dev/null; then
    kill -KILL "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=
    fail "the demo did not end within $1 s"
  fi
  demo_status=0
  wait "$demo_pid" || demo_status=$?
  demo_pid=
}

# The demo's window id, or nothing within 30 s (a loaded machine maps it late).
find_window() {
  timeout 30 xdotool search --sync --name "$caption" | head -n1 || true
}

# R,G,B of one pixel of an image, or ImageMagick's own words when it is not an sRGB triple.
pixel() {  # image x y
  convert "$1" -format "%[pixel:p{$2,$3}]" info: | sed -E 's/^srgba?\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

within() {  # value expected tolerance
  local d=$(($1 > $2 ? $1 - $2 : $2 - $1))
  [ "$d" -le "$3" ]
}

# Whether pixel (x, y) of an image matches r,g,b within a tolerance.
matches() {  # image x y r g b tolerance
  local got gr gg gb
  got=$(pixel "$1" "$2" "$3") || return 1
  IFS=, read -r gr gg gb <<<"$got"
  [[ "$gr$gg$gb" =~ ^[0-9]+$ ]] || return 1
  within "$gr" "$4" "$7" && within "$gg" "$5" "$7" && within "$gb" "$6" "$7"
}
