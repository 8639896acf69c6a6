#!/usr/bin/env bash
# The game program in full screen on a wide screen, under a private Xvfb of 1920x1080, with
# the real mixer writing to a file: started from the repository root with config.xml in
# full screen (music at 80), the border pictures fill the side bands, the start-up screen
# stands centred between them and its music sounds; then a copy of the program over a pak
# whose Screen names are swapped and whose start-up layout has no sound theme: the
# pictures change sides and the run is silent. Every wait is bounded generously; no row
# measures speed. Screenshots, logs and the program's stderr stay in OUT_DIR.
# Usage: game_wide_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZPAK KEY_COLOURS
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zpak=$4
key_colours=$5
e2e_name="game_wide"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
for tool in sox python3 convert import xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
[ -s "$key_colours" ] || fail "no key-colour table at $key_colours (build the gui_key_colours target)"
export SDL_AUDIODRIVER=disk
e2e_reexec_under_xvfb game_wide 1920x1080x24 "$0" "$@"

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html
screen_w=1920
screen_h=1080

# Where the layout puts things, in screen pixels: the game's 1024x768 scaled by 1080/768
# and centred, a band of 240 pixels either side; a band narrower than its picture shows the
# picture's left part at the band's scale.
read -r scale margin < <(python3 -c "s = $screen_h / 768; print(s, ($screen_w - 1024 * s) / 2)")
at() {  # logical x y → screen x y, inside the game
  python3 -c "print(round($margin + $1 * $scale), round($2 * $scale))"
}
key_line() {  # alias → "RRGGBB DX DY"
  local line
  line=$(grep -m1 "^$1 " "$key_colours") || fail "no key colour for $1 in $key_colours"
  echo "${line#"$1 "}"
}
read -r left_rgb left_dx left_dy < <(key_line border_left)
read -r right_rgb right_dx right_dy < <(key_line border_right)
read -r left_x left_y < <(python3 -c "print(round($left_dx * $scale), round($left_dy * $scale))")
read -r right_x right_y < <(python3 -c "print(round($screen_w - $margin + $right_dx * $scale), round($right_dy * $scale))")
rgb_of() { printf '%d,%d,%d' "0x${1:0:2}" "0x${1:2:2}" "0x${1:4:2}"; }

# The full bar of the start-up screen, from our layout and its kind.
bar_line=$(grep 'id="ID_PROGRESS"' "$root/data/Settings/Scenes/Init/init.xml")
bar_left=$(sed -E 's/.* left="([0-9]+)".*/\1/' <<<"$bar_line")
bar_top=$(sed -E 's/.* top="([0-9]+)".*/\1/' <<<"$bar_line")
bar_kind=$(grep -m1 -E '<ProgressBar kind="0"' "$root/data/Settings/controls.xml")
bar_width=$(sed -E 's/.* width="([0-9]+)".*/\1/' <<<"$bar_kind")
bar_height=$(sed -E 's/.* height="([0-9]+)".*/\1/' <<<"$bar_kind")
bar_y=$((bar_top + bar_height / 2))
read -r bar_x0 bar_sy < <(at $((bar_left + 3)) "$bar_y")
read -r bar_x1 _ < <(at $((bar_left + bar_width - 4)) "$bar_y")
read -r outside_x _ < <(at $((bar_left - 12)) "$bar_y")

near() {  # "r,g,b" "r,g,b" tolerance
  local r g b er eg eb
  IFS=, read -r r g b <<<"$1"
  IFS=, read -r er eg eb <<<"$2"
  [[ "$r$g$b" =~ ^[0-9]+$ ]] && within "$r" "$er" "$3" && within "$g" "$eg" "$3" && within "$b" "$eb" "$3"
}
green() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  [[ "$r$g$b" =~ ^[0-9]+$ ]] && [ "$g" -ge 150 ] && [ "$r" -le 140 ] && [ "$b" -le 140 ]
}
# The probes of one screenshot, in one convert: left key, right key, the bar's two ends,
# left of the bar.
probes() {  # image
  convert "$1" -format "%[pixel:p{$left_x,$left_y}]\n%[pixel:p{$right_x,$right_y}]\n%[pixel:p{$bar_x0,$bar_sy}]\n%[pixel:p{$bar_x1,$bar_sy}]\n%[pixel:p{$outside_x,$bar_sy}]\n" info: | rgb_words
}
# The held full bar, centred between the bands, with the pictures LEFT_RGB and RIGHT_RGB
# on their sides.
held_between() {  # left_rgb right_rgb image
  local -a p
  mapfile -t p < <(probes "$3") || return 1
  [ "${#p[@]}" = 5 ] || return 1
  near "${p[0]}" "$(rgb_of "$1")" 6 && near "${p[1]}" "$(rgb_of "$2")" 6 && green "${p[2]}" && green "${p[3]}" &&
    ! green "${p[4]}"
}
explain() {  # image what
  local -a p
  mapfile -t p < <(probes "$1")
  fail "$2: left key ($left_x,$left_y) ${p[0]:-?}, right key ($right_x,$right_y) ${p[1]:-?}," \
    "bar ends ($bar_x0,$bar_sy) ${p[2]:-?} ($bar_x1,$bar_sy) ${p[3]:-?}, left of the bar ($outside_x,$bar_sy) ${p[4]:-?}"
}
# RMS amplitude of the mixer's float stereo, all of it or its last SECONDS.
rms() {  # file [seconds]
  local trim=()
  if [ $# -gt 1 ]; then
    local length
    length=$(sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$1" -n stat 2>&1 | awk '/Length/ {print $3}')
    trim=(trim "$(python3 -c "print(max(0.0, $length - $2))")" "$2")
  fi
  sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$1" -n "${trim[@]}" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
# Screenshots of the window until one shows the hold with the pictures on the given sides;
# each capture is bounded (a window that goes away mid-capture must not hang the test), and
# the program's end or the bound fails the test with what the last shot showed.
shoot_until_held() {  # name left_rgb right_rgb
  image="$out/$1.png"
  local end=$((SECONDS + 60))
  while :; do
    kill -0 "$demo_pid" 2>/dev/null || fail "$1: the program ended before a shot showed its hold"
    if timeout 10 import -window "$window" "$image" 2>/dev/null && held_between "$2" "$3" "$image"; then
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || explain "$image" "$1: no shot showed the hold within 60 s"
    e2e_nap 0.05
  done
}
run_until_held() {  # name program left_rgb right_rgb
  export SDL_DISKAUDIOFILE=$out/$1.raw
  "$2" >"$out/$1.out" 2>"$out/$1.err" &
  demo_pid=$!
  window=$(find_window)
  [ -n "$window" ] || fail "$1: no window titled Quillomar"
  # The configuration has switched the window to full screen before the start-up scene.
  e2e_wait_log "$log" "Switch to scene Init. " 60
  geometry=$(timeout 10 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p') || true
  [ "$geometry" = "${screen_w}x${screen_h}" ] || fail "$1: the window is $geometry, not full screen"
  # The drawn cursor out of the way of every probe: low in the middle, on black.
  xdotool mousemove $((screen_w / 2)) $((screen_h - 40))
  # The hold begins once the steps have logged their last line.
  e2e_wait_log "$log" "Running Quillomar 0.1..." 120
  shoot_until_held "$1" "$3" "$4"
  [ "$(identify -format %wx%h "$image")" = "${screen_w}x${screen_h}" ] || fail "$1: the shot is not full screen"
}

# 1. From the repository root, config.xml in full screen with the music at 80.
mkdir -p "$save"
printf '<?xml version="1.0"?>\n<Config mus_vol="80" snd_vol="75" custom_cursor="1" windowed="0"/>\n' >"$save/config.xml"
cd "$root"
run_until_held wide "$program" "$left_rgb" "$right_rgb"
wait_demo 120
[ "$demo_status" = 0 ] || fail "the run ended with status $demo_status"
grep -q 'mus_vol="80"' "$save/config.xml" || fail "mus_vol is not 80 after the run: $(cat "$save/config.xml")"
grep -q 'windowed="0"' "$save/config.xml" || fail "the run did not stay in full screen: $(cat "$save/config.xml")"
grep -qF "Application toggling to full screen mode..." <(sed -e 's/<[^>]*>/ /g' "$log") ||
  fail "the log does not say the window went to full screen"
cp "$log" "$out/log_wide.html"
[ -s "$out/wide.raw" ] || fail "the disk audio driver wrote nothing"
# The hold is the run's last 3 s: its music and breeze sound.
level=$(rms "$out/wide.raw" 2.5)
awk -v v="$level" 'BEGIN { exit !(v >= 0.005) }' || fail "the hold is silent (RMS $level over its last 2.5 s)"
sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/wide.raw" -b 16 "$out/wide.flac" || fail "sox could not keep the sound"
rm -f "$out/wide.raw"

# 2. A copy whose pak swaps the two pictures and has no start-up sound theme; a long hold
# (so a loaded machine still sees it), ended by Escape.
mkdir -p "$out/copy/data"
cp -r "$root/data/." "$out/copy/data/"
sed -i -E -e 's/left_border_sprite="border_left"/left_border_sprite="TMP"/' \
  -e 's/right_border_sprite="border_right"/right_border_sprite="border_left"/' \
  -e 's/left_border_sprite="TMP"/left_border_sprite="border_right"/' "$out/copy/data/Settings/game_cfg.xml"
grep -q 'left_border_sprite="border_right"' "$out/copy/data/Settings/game_cfg.xml" || fail "the names were not swapped"
python3 - "$out/copy/data/Settings/Scenes/Init/init.xml" <<'PY' || fail "the copy's layout keeps its sound theme"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
text, n = re.subn(r"\s*<SoundTheme>.*?</SoundTheme>", "", text, flags=re.S)
text = re.sub(r'hold_time="[0-9.]+"', 'hold_time="60"', text)
open(path, "w", encoding="utf-8").write(text)
sys.exit(0 if n == 1 and "SoundTheme" not in text else 1)
PY
"$zpak" build "$out/copy/data" "$out/copy/resources.pak" >/dev/null || fail "zpak could not build the copy's pak"
rm -rf "$out/copy/data"
cp "$program" "$out/copy/quillomar"
run_until_held swapped "$out/copy/quillomar" "$right_rgb" "$left_rgb"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool keydown Escape
wait_demo 30
xdotool keyup Escape
[ "$demo_status" = 0 ] || fail "Escape ended the copy's hold with status $demo_status"
cp "$log" "$out/log_swapped.html"
level=$(rms "$out/swapped.raw")
awk -v v="$level" 'BEGIN { exit !(v < 0.0005) }' || fail "the run without a sound theme is not silent (RMS $level)"
rm -f "$out/swapped.raw"
