# Shell pieces every whole-program test shares; sourced after the script has set
# `caption` (the window's title) and defined `fail`. Every wait is bounded.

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
