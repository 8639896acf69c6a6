#!/usr/bin/env bash
# The particles demo as a player meets it, under a private Xvfb. After 125 fixed frames
# the screen shows additive light (sparks, trail) brighter than the backdrop on every
# channel, smoke between the backdrop and the smoke's colour, and the grey panel drawn
# after the additive particles in its alpha-blended colour, not an additive one. With the
# pointer outside, no drawn cursor shows; xdotool then moves the pointer into the window
# at several spots, and each time the cursor sprite's colour stands at the pointer; once
# the pointer has left again the cursor is gone. The demo's own screenshot of frame 125
# shows the same scene. Screenshots are kept in OUT_DIR. Every wait is bounded.
# Usage: particles_cursor.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar particles demo$'
frames=125


dir=$out
stdout_file=$dir/demo.txt
fail() {
  echo "particles_cursor e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; cat "$stdout_file" >&2; }
  exit 1
}
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
e2e_reexec_under_xvfb particles_cursor 1280x1024x24 "$0" "$@"

# The mean colour of an area as "R G B", 0..255.
mean() {  # image left top right bottom
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage \
    -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]\n' info:
}

# Waits at most 10 s for a line of the demo's output.
wait_line() {  # regex
  for _ in $(seq 100); do
    grep -qE "$1" "$stdout_file" 2>/dev/null && return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended while waiting for '$1'"
    e2e_nap 0.1
  done
  fail "the demo did not print '$1' within 10 s"
}

# Whether each of three values is at least its floor and at most its ceiling.
in_range() {  # v1 v2 v3 floor1 floor2 floor3 ceiling1 ceiling2 ceiling3
  [ "$1" -ge "$4" ] && [ "$2" -ge "$5" ] && [ "$3" -ge "$6" ] && [ "$1" -le "$7" ] && [ "$2" -le "$8" ] &&
    [ "$3" -le "$9" ]
}

check_scene() {  # image offset_x offset_y
  local image=$1 ox=$2 oy=$3 kind a b c d e f g h what x y m
  while read -r kind a b c d e f g h what; do
    x=$((a + ox)) y=$((b + oy))
    case $kind in
      probe)  # x y r g b tolerance
        matches "$image" "$x" "$y" "$c" "$d" "$e" "$f" ||
          fail "$g $h $what: pixel ($x, $y) of $image is $(pixel "$image" "$x" "$y"), not $c,$d,$e ± $f" ;;
      brighter)  # left top right bottom
        m=$(mean "$image" "$x" "$y" $((c + ox)) $((d + oy)))
        # shellcheck disable=SC2086
        in_range $m $((back_r + 3)) $((back_g + 3)) $((back_b + 3)) 255 255 255 ||
          fail "$e $f $g $h $what: mean ${m// /,} of ($a,$b)-($c,$d) in $image is not brighter than" \
            "the backdrop $back_r,$back_g,$back_b on every channel" ;;
      between)  # left top right bottom r g b, the far end above the backdrop on every channel
        m=$(mean "$image" "$x" "$y" $((c + ox)) $((d + oy)))
        # shellcheck disable=SC2086
        in_range $m $((back_r + 2)) $((back_g + 2)) $((back_b + 2)) "$e" "$f" "$g" ||
          fail "$h $what: mean ${m// /,} of ($a,$b)-($c,$d) in $image is not between the backdrop" \
            "$back_r,$back_g,$back_b and $e,$f,$g" ;;
    esac
  done < <(grep -E '^(probe|brighter|between) ' "$stdout_file")
}

# Whether the drawn cursor's colour stands at window point (x, y) of a screenshot.
cursor_at() {  # image x y
  matches "$1" $(($2 + cursor_dx + win_x)) $(($3 + cursor_dy + win_y)) "$cursor_r" "$cursor_g" "$cursor_b" \
    "$cursor_tol"
}

# Out of the window before the demo starts: the screen's centre may lie inside it.
xdotool mousemove 1279 1023

"$demo" --frames "$frames" --hold --screenshot "$dir/shot.png" >"$stdout_file" 2>&1 &
demo_pid=$!
e2e_wait_count holding 1 30  # the last counted frame is drawn and held
grep -q '^brighter .*sparks' "$stdout_file" || fail "the demo printed no young spark burst to check"
grep -q '^between ' "$stdout_file" || fail "the demo printed no smoke to check"
read -r _ back_r back_g back_b < <(grep -m1 '^backdrop ' "$stdout_file")
read -r _ cursor_dx cursor_dy cursor_r cursor_g cursor_b cursor_tol < <(grep -m1 '^cursor ' "$stdout_file")
mapfile -t spots < <(grep '^spot ' "$stdout_file" | cut -d' ' -f2-)
[ "${#spots[@]}" -gt 0 ] || fail "the demo printed no spots for the pointer"

wid=$(find_window)
[ -n "$wid" ] || fail "no window named 'Quillomar particles demo' within 30 s"
win_x= win_y=
while IFS='=' read -r key value; do
  case $key in X) win_x=$value ;; Y) win_y=$value ;; esac
done < <(xdotool getwindowgeometry --shell "$wid")

# The scene, with the pointer outside: no cursor anywhere it will be put.
wait_line '^pointer outside$'
import -window root "$dir/screen.png" || fail "import could not take a screenshot"
check_scene "$dir/screen.png" "$win_x" "$win_y"
check_scene "$dir/shot.png" 0 0
for spot in "${spots[@]}"; do
  read -r sx sy <<<"$spot"
  if cursor_at "$dir/screen.png" "$sx" "$sy"; then
    fail "the cursor's colour shows at $sx,$sy while the pointer is outside"
  fi
done

# The pointer inside, spot after spot: the cursor's sprite stands at it, and the panel
# keeps its blend under the cursor's own additive trail.
n=0
for spot in "${spots[@]}"; do
  read -r sx sy <<<"$spot"
  n=$((n + 1))
  xdotool mousemove --window "$wid" "$sx" "$sy"
  wait_line "^pointer $sx $sy\$"
  # The frame with the cursor there reaches the screen a little later: poll, bounded.
  for _ in $(seq 50); do
    import -window root "$dir/cursor-$n.png" || fail "import could not take a screenshot"
    cursor_at "$dir/cursor-$n.png" "$sx" "$sy" && break
    e2e_nap 0.1
  done
  cursor_at "$dir/cursor-$n.png" "$sx" "$sy" ||
    fail "no cursor at the pointer ($sx, $sy) within 5 s: pixel" \
      "$(pixel "$dir/cursor-$n.png" $((sx + cursor_dx + win_x)) $((sy + cursor_dy + win_y)))," \
      "not $cursor_r,$cursor_g,$cursor_b"
  check_scene "$dir/cursor-$n.png" "$win_x" "$win_y"
done

# Out again: the cursor is drawn nowhere.
xdotool mousemove 1279 1023
left() { [ "$(grep -c '^pointer outside$' "$stdout_file")" -ge 2 ]; }
for _ in $(seq 100); do
  left && break
  e2e_nap 0.1
done
left || fail "the demo did not see the pointer leave within 10 s"
read -r sx sy <<<"${spots[-1]}"
for _ in $(seq 50); do
  import -window root "$dir/left.png" || fail "import could not take a screenshot"
  cursor_at "$dir/left.png" "$sx" "$sy" || break
  e2e_nap 0.1
done
if cursor_at "$dir/left.png" "$sx" "$sy"; then
  fail "the cursor still shows at $sx,$sy 5 s after the pointer has left the window"
fi

kill -TERM "$demo_pid"
wait_demo 10
[ "$demo_status" = 0 ] || fail "SIGTERM ended the demo with status $demo_status"

# Escape ends it, from the held frame as from the running ones.
"$demo" --frames 30 --hold >"$dir/escape.txt" 2>&1 &
demo_pid=$!
for _ in $(seq 300); do
  grep -q '^holding$' "$dir/escape.txt" 2>/dev/null && break
  kill -0 "$demo_pid" 2>/dev/null || fail "the Escape run ended before holding its last frame"
  e2e_nap 0.1
done
wid=$(find_window)
[ -n "$wid" ] || fail "no window for the Escape run within 30 s"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
# The keyboard is polled once a frame: the key stays down until the demo has ended.
xdotool keydown Escape
wait_demo 5
xdotool keyup Escape
[ "$demo_status" = 0 ] || fail "Escape ended the demo with status $demo_status"
