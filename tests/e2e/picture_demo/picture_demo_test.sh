#!/usr/bin/env bash
# The picture demo as a player meets it, under a private Xvfb: after 90 fixed frames the
# screen and the demo's own screenshot of that frame show every colour the demo prints
# where it says (the colour drawing the items directly gives): the background beside
# picture A's faded layer unchanged (no dark box), A's blue square covering its red while
# B's lets the red through, the soft disc's ring, the label, and the cloud strip where its
# start position and speed put it; the sparks' area is brighter than the background on
# every channel. SIGTERM then ends it with status 0. Screenshots are kept in OUT_DIR.
# Every wait is bounded.
# Usage: picture_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar picture demo$'

dir=$out
stdout_file=$dir/demo.txt
fail() {
  echo "picture_demo e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; cat "$stdout_file" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
e2e_reexec_under_xvfb picture_demo 1280x1024x24 "$0" "$@"

# The mean colour of an area as "R G B", 0..255.
mean() {  # image left top right bottom
  convert "$1" -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage \
    -format '%[fx:int(255*mean.r+0.5)] %[fx:int(255*mean.g+0.5)] %[fx:int(255*mean.b+0.5)]\n' info:
}

red_of() {  # image x y
  local got
  got=$(pixel "$1" "$2" "$3")
  echo "${got%%,*}"
}

check() {  # image offset_x offset_y
  local image=$1 ox=$2 oy=$3 kind a b c d e f g h what x y m mr mg mb
  local names=""
  while read -r kind a b c d e f g h what; do
    x=$((a + ox)) y=$((b + oy))
    case $kind in
      probe)  # x y r g b tolerance name
        names="$names $g"
        matches "$image" "$x" "$y" "$c" "$d" "$e" "$f" ||
          fail "$g: pixel ($x, $y) of $image is $(pixel "$image" "$x" "$y"), not $c,$d,$e ± $f" ;;
      brighter)  # left top right bottom r g b name
        m=$(mean "$image" "$x" "$y" $((c + ox)) $((d + oy)))
        read -r mr mg mb <<<"$m"
        [ "$mr" -gt "$e" ] && [ "$mg" -gt "$f" ] && [ "$mb" -gt "$g" ] ||
          fail "$h: mean $mr,$mg,$mb of ($a,$b)-($c,$d) in $image is not brighter than $e,$f,$g on every channel" ;;
    esac
  done < <(grep -E '^(probe|brighter) ' "$stdout_file")
  for name in a-beside a-overlap b-overlap a-disc-ring label cloud; do
    [[ " $names " == *" $name "* ]] || fail "the demo printed no probe '$name'"
  done
  # Faded as one picture the red does not show through the blue; faded one by one it does.
  local a_at b_at a_red b_red
  a_at=$(grep -E ' a-overlap$' "$stdout_file" | cut -d' ' -f2,3)
  b_at=$(grep -E ' b-overlap$' "$stdout_file" | cut -d' ' -f2,3)
  a_red=$(red_of "$image" $((${a_at% *} + ox)) $((${a_at#* } + oy)))
  b_red=$(red_of "$image" $((${b_at% *} + ox)) $((${b_at#* } + oy)))
  [ $((a_red + 30)) -lt "$b_red" ] || fail "the overlap's red in A ($a_red) is not clearly below B's ($b_red) in $image"
}

mkdir -p "$dir"
"$demo" --frames 90 --hold --screenshot "$dir/shot.png" >"$stdout_file" 2>&1 &
demo_pid=$!
e2e_wait_count holding 1 30  # the last counted frame is drawn and held

wid=$(find_window)
[ -n "$wid" ] || fail "no window named 'Quillomar picture demo' within 30 s"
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
