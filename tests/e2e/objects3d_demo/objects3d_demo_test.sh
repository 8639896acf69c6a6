#!/usr/bin/env bash
# The 3D demo as a player meets it, under private Xvfb servers. Windowed: with the scroll
# paused flat after 30 frames, every probe the demo prints (the lit pyramid's faces, the
# scroll's four colours, the checker beside it, the sprite drawn after) holds in its own
# screenshot and in a screenshot of the screen, and no magenta shows inside the scroll's
# rectangle; the program has exactly one window; a quit request ends it with status 0, the
# log names the bridge's renderer and nothing complains of a lost context. Full screen on
# 1280x720: the scroll is centred at (640, 360), sized by the letterbox, between black
# bars. Screenshots are kept in OUT_DIR. Every wait is bounded.
# Usage: objects3d_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar 3D demo$'

if [ "${ZANT_E2E_INSIDE:-}" = "" ]; then
  rm -rf "$out"
  for part in windowed fullscreen; do
    mkdir -p "$out/$part/home" "$out/$part/runtime"
    chmod 700 "$out/$part/runtime"
  done
  export ZANT_NO_MESSAGE_BOX=1
  unset SDL_VIDEODRIVER XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME
  HOME="$out/windowed/home" XDG_RUNTIME_DIR="$out/windowed/runtime" ZANT_E2E_INSIDE=windowed \
    ZANT_XVFB_SCREEN=1280x1024x24 "$with_xvfb" bash "$0" "$@"
  HOME="$out/fullscreen/home" XDG_RUNTIME_DIR="$out/fullscreen/runtime" ZANT_E2E_INSIDE=fullscreen \
    ZANT_XVFB_SCREEN=1280x720x24 "$with_xvfb" bash "$0" "$@"
  echo "objects3d_demo e2e: passed; screenshots in $out"
  exit 0
fi

part=$ZANT_E2E_INSIDE
dir=$out/$part
stdout_file=$dir/demo.txt
log_file=$dir/home/.local/share/Quillomar/Objects3dDemo/log.html
fail() {
  echo "objects3d_demo e2e ($part): FAIL: $*" >&2
  for f in "$stdout_file" "$log_file"; do [ -e "$f" ] && { echo "--- $f" >&2; sed 's/<[^>]*>//g' "$f" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"

start_and_hold() {  # demo arguments...
  "$demo" --flat --frames 30 --hold "$@" >"$stdout_file" 2>&1 &
  demo_pid=$!
  e2e_wait_count holding 1 30  # the last counted frame is drawn and held
}

# Probe lines as "x y r g b tolerance name", mapped by scale (a fraction num/den) and offset.
check_probes() {  # image offset_x offset_y num den
  local image=$1 ox=$2 oy=$3 num=$4 den=$5 x y r g b tol what
  while read -r _ x y r g b tol what; do
    local px=$((x * num / den + ox)) py=$((y * num / den + oy))
    matches "$image" "$px" "$py" "$r" "$g" "$b" "$tol" ||
      fail "$what: pixel ($px, $py) of $image is $(pixel "$image" "$px" "$py"), not $r,$g,$b ± $tol"
  done < <(grep -E '^probe ' "$stdout_file")
}

# No magenta pixel inside the rectangle of the image.
no_magenta() {  # image left top right bottom
  local w=$(($4 - $2)) h=$(($5 - $3)) max
  max=$(convert "$1" -crop "${w}x${h}+$2+$3" +repage -fuzz 12% -fill black +opaque "rgb(255,0,255)" \
    -format '%[max]' info:) || fail "convert could not read $1"
  [ "${max%%.*}" = 0 ] || fail "magenta inside the scroll's rectangle ($2,$3)-($4,$5) of $1"
}

if [ "$part" = windowed ]; then
  start_and_hold --screenshot "$dir/shot.png"
  read -r _ _ left top right bottom < <(grep -E '^rect scroll ' "$stdout_file") || fail "the demo printed no scroll rectangle"
  wid=$(find_window)
  [ -n "$wid" ] || fail "no window named 'Quillomar 3D demo' within 30 s"
  windows=$(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null | wc -l)
  [ "$windows" = 1 ] || fail "the demo shows $windows windows, not 1"
  x= y=
  while IFS='=' read -r key value; do
    case $key in X) x=$value ;; Y) y=$value ;; esac
  done < <(xdotool getwindowgeometry --shell "$wid")
  import -window root "$dir/screen.png" || fail "import could not take a screenshot"
  check_probes "$dir/shot.png" 0 0 1 1
  check_probes "$dir/screen.png" "$x" "$y" 1 1
  no_magenta "$dir/shot.png" "$left" "$top" "$right" "$bottom"
  no_magenta "$dir/screen.png" $((left + x)) $((top + y)) $((right + x)) $((bottom + y))
  kill -TERM "$demo_pid"
  wait_demo 10
  [ "$demo_status" = 0 ] || fail "SIGTERM ended the demo with status $demo_status"
  grep -q 'Using renderer: Zant' "$log_file" || fail "the log lacks 'Using renderer: Zant'"
  ! grep -q 'cannot make its context current' "$stdout_file" ||
    fail "the teardown after the quit used a context it no longer had"
else
  # 1024x768 shown at 720/768 between 160-pixel bars.
  start_and_hold --fullscreen
  read -r _ _ left top right bottom < <(grep -E '^rect scroll ' "$stdout_file") || fail "the demo printed no scroll rectangle"
  [ -n "$(find_window)" ] || fail "no full-screen window within 30 s"
  import -window root "$dir/screen.png" || fail "import could not take a screenshot"
  # The scroll's colours where the letterbox puts them; its centre at (640, 360).
  while read -r _ px py r g b _ what; do
    case $what in scroll-*) ;; *) continue ;; esac
    sx=$((160 + px * 15 / 16)) sy=$((py * 15 / 16))
    matches "$dir/screen.png" "$sx" "$sy" "$r" "$g" "$b" 4 ||
      fail "$what: pixel ($sx, $sy) is $(pixel "$dir/screen.png" "$sx" "$sy"), not $r,$g,$b"
  done < <(grep -E '^probe ' "$stdout_file")
  within $(((left + right) * 15 / 32 + 160)) 640 2 || fail "the scroll's centre x is not 640"
  within $(((top + bottom) * 15 / 32)) 360 2 || fail "the scroll's centre y is not 360"
  # Its edges at 480 x 240, within 2 pixels: scroll 3 inside, checker 3 outside.
  sl=$((160 + left * 15 / 16)) sr=$((160 + right * 15 / 16)) st=$((top * 15 / 16)) sb=$((bottom * 15 / 16))
  if [ $((sr - sl)) != 480 ] || [ $((sb - st)) != 240 ]; then fail "the scroll is not 480 x 240 on the screen"; fi
  first=$(grep -E ' scroll-1$' "$stdout_file")
  read -r _ _ _ r1 g1 b1 _ <<<"$first"
  matches "$dir/screen.png" $((sl + 3)) $((st + 40)) "$r1" "$g1" "$b1" 4 || fail "the scroll's left edge is off"
  matches "$dir/screen.png" $((sl + 40)) $((st + 3)) "$r1" "$g1" "$b1" 4 || fail "the scroll's top edge is off"
  ! matches "$dir/screen.png" $((sl - 3)) $((st + 40)) "$r1" "$g1" "$b1" 20 || fail "the scroll reaches past its left edge"
  for point in "10 360" "150 700" "1270 360" "1130 10"; do
    # shellcheck disable=SC2086
    matches "$dir/screen.png" $point 0 0 0 0 || fail "bar pixel ($point) is $(pixel "$dir/screen.png" $point), not black"
  done
  no_magenta "$dir/screen.png" "$sl" "$st" "$sr" "$sb"
  kill -TERM "$demo_pid"
  wait_demo 10
  [ "$demo_status" = 0 ] || fail "SIGTERM ended the full-screen demo with status $demo_status"
fi
