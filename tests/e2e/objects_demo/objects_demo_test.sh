#!/usr/bin/env bash
# The objects demo as a player meets it, under a private Xvfb: after 120 fixed frames
# the screen shows the sprites' quadrant colours, the strip's current frame colour and
# the labels' colours inside their boxes where the demo says; the demo's own screenshot
# of that frame shows the same. A quit request then ends it with status 0. The
# screenshots are kept in OUT_DIR. Every wait is bounded.
# Usage: objects_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar objects demo$'


dir=$out
stdout_file=$dir/demo.txt
fail() {
  echo "objects_demo e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; cat "$stdout_file" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
e2e_reexec_under_xvfb objects_demo 1280x1024x24 "$0" "$@"

# Whether the area of an image holds at least one pixel of r,g,b (within 8 %).
has_colour() {  # image left top right bottom r g b
  local w=$(($4 - $2)) h=$(($5 - $3)) max
  max=$(convert "$1" -crop "${w}x${h}+$2+$3" +repage -fuzz 8% -fill black +opaque "rgb($6,$7,$8)" \
    -format '%[max]' info:) || return 1
  [ "${max%%.*}" != 0 ]
}

check() {  # image offset_x offset_y
  local image=$1 ox=$2 oy=$3 kind a b c d e f g h what
  while read -r kind a b c d e f g h what; do
    case $kind in
      probe)  # x y r g b tolerance
        matches "$image" $((a + ox)) $((b + oy)) "$c" "$d" "$e" "$f" ||
          fail "$g $h $what: pixel ($((a + ox)), $((b + oy))) of $image is $(pixel "$image" $((a + ox)) $((b + oy))), not $c,$d,$e ± $f" ;;
      area)  # left top right bottom r g b
        has_colour "$image" $((a + ox)) $((b + oy)) $((c + ox)) $((d + oy)) "$e" "$f" "$g" ||
          fail "$h $what: no pixel of $e,$f,$g in ($a,$b)-($c,$d) of $image" ;;
    esac
  done < <(grep -E '^(probe|area) ' "$stdout_file")
}

"$demo" --frames 120 --hold --screenshot "$dir/shot.png" >"$stdout_file" 2>&1 &
demo_pid=$!
e2e_wait_count holding 1 30  # the last counted frame is drawn and held
grep -q '^probe .* strip frame [0-3]$' "$stdout_file" || fail "the demo printed no strip frame"

wid=$(find_window)
[ -n "$wid" ] || fail "no window named 'Quillomar objects demo' within 30 s"
x= y=
while IFS='=' read -r key value; do
  case $key in X) x=$value ;; Y) y=$value ;; esac
done < <(xdotool getwindowgeometry --shell "$wid")
import -window root "$dir/screen.png" || fail "import could not take a screenshot"
check "$dir/screen.png" "$x" "$y"
check "$dir/shot.png" 0 0

kill -TERM "$demo_pid"
wait_demo 10
[ "$demo_status" = 0 ] || fail "SIGTERM ended the demo with status $demo_status"
