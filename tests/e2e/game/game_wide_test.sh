#!/usr/bin/env bash
# The game program in full screen on a wide screen, under a private Xvfb of 1920x1080, with
# the real mixer writing to a file: a copy whose first shipped splash item stands 60 s,
# with config.xml in full screen (music at 80): the border pictures fill the side bands,
# the item's picture stands centred between them, scaled to the screen's height, and its
# sound plays; SIGTERM ends it and the options stay. Then a copy whose Screen names are
# swapped and whose splash has no music and no sound: the pictures change sides and the
# run is silent. Every wait is bounded generously; no row measures speed. Screenshots,
# logs and the program's stderr stay in OUT_DIR.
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

# The first splash item's key colour, at its layout place: the picture lies at ID_IMAGE's
# top-left, unscaled in the game's coordinates.
read -r logo_rgb logo_dx logo_dy < <(key_line splash_logo)
read -r image_left image_top _ _ < <(game_layout_rect "$game_splash_layout" SplashDialog ID_IMAGE)
read -r logo_x logo_y < <(at $((image_left + logo_dx)) $((image_top + logo_dy)))
# Whether pixel (x, y) of an image is the key colour RRGGBB.
shows_key() {  # image x y rrggbb
  matches "$1" "$2" "$3" "$((0x${4:0:2}))" "$((0x${4:2:2}))" "$((0x${4:4:2}))" 6
}
# The bands hold the border pictures, the game the logo.
shows_between() {  # left_rgb right_rgb image
  shows_key "$3" "$left_x" "$left_y" "$1" && shows_key "$3" "$right_x" "$right_y" "$2" &&
    shows_key "$3" "$logo_x" "$logo_y" "$logo_rgb"
}
explain() {  # image what
  fail "$2: left key ($left_x,$left_y) $(pixel "$1" "$left_x" "$left_y"), right key ($right_x,$right_y)" \
    "$(pixel "$1" "$right_x" "$right_y"), logo ($logo_x,$logo_y) $(pixel "$1" "$logo_x" "$logo_y")"
}

# A copy of the program whose first shipped splash item stands 60 s (so a loaded machine
# still sees it), with the further changes given as python over the data folder.
wide_copy() {  # folder [python]
  local folder=$1 changes=${2:-}
  rm -rf "$out/changed"
  mkdir -p "$out/changed"
  python3 - "$root/data" "$out/changed" "$game_splash_list" "$changes" <<'PY' ||
import os, re, sys
data, changed, splash_list, changes = sys.argv[1:5]
def read(name):
    return open(os.path.join(data, name), encoding="utf-8").read()
def write(name, text):
    os.makedirs(os.path.dirname(os.path.join(changed, name)), exist_ok=True)
    open(os.path.join(changed, name), "w", encoding="utf-8").write(text)
text, n = re.subn(r'(<Splash\b)([^>]*?)(\s*/?>)', lambda m: m.group(1) + re.sub(r'\s+duration="[^"]*"', "", m.group(2)) + ' duration="60"' + m.group(3), read(splash_list), count=1)
assert n == 1, "no Splash item"
write(splash_list, text)
exec(changes)
PY
    fail "$(basename "$folder"): the data could not be changed"
  game_overlay=$out/changed game_copy "$folder"
  rm -rf "$out/changed"
}
# Screenshots of the window until one shows the first item between the given pictures;
# each capture is bounded (a window that goes away mid-capture must not hang the test), and
# the program's end or the bound fails the test with what the last shot showed.
shoot_until_shown() {  # name left_rgb right_rgb
  image="$out/$1.png"
  local end=$((SECONDS + 60))
  while :; do
    kill -0 "$demo_pid" 2>/dev/null || fail "$1: the program ended before a shot showed the first splash item"
    if timeout 10 import -window "$window" "$image" 2>/dev/null && shows_between "$2" "$3" "$image"; then
      return 0
    fi
    [ "$SECONDS" -lt "$end" ] || explain "$image" "$1: no shot showed the first splash item within 60 s"
    e2e_nap 0.05
  done
}
run_until_shown() {  # name program left_rgb right_rgb
  export SDL_DISKAUDIOFILE=$out/$1.raw
  "$2" >"$out/$1.out" 2>"$out/game.err" &
  demo_pid=$!
  window=$(find_window)
  [ -n "$window" ] || fail "$1: no window titled Quillomar"
  # The configuration has switched the window to full screen before the splash scene.
  e2e_wait_log "$log" "Switch to scene Splash. " 60
  geometry=$(timeout 10 xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p') || true
  [ "$geometry" = "${screen_w}x${screen_h}" ] || fail "$1: the window is $geometry, not full screen"
  # The cursor out of the way of every probe: low in the middle.
  xdotool mousemove $((screen_w / 2)) $((screen_h - 40))
  shoot_until_shown "$1" "$3" "$4"
  [ "$(identify -format %wx%h "$image")" = "${screen_w}x${screen_h}" ] || fail "$1: the shot is not full screen"
}

# 1. config.xml in full screen with the music at 80.
mkdir -p "$save"
printf '<?xml version="1.0"?>\n<Config mus_vol="80" snd_vol="75" custom_cursor="1" windowed="0"/>\n' >"$save/config.xml"
wide_copy "$out/wide"
run_until_shown wide "$out/wide/quillomar" "$left_rgb" "$right_rgb"
# The item's sound plays while it shows.
level=$(game_sound_level "$out/wide.raw" peak)
awk -v v="$level" 'BEGIN { exit !(v >= 0.02) }' || fail "the first splash item is silent (peak $level)"
e2e_end_within term 30000
grep -q 'mus_vol="80"' "$save/config.xml" || fail "mus_vol is not 80 after the run: $(cat "$save/config.xml")"
grep -q 'windowed="0"' "$save/config.xml" || fail "the run did not stay in full screen: $(cat "$save/config.xml")"
grep -qF "Application toggling to full screen mode..." <(log_text) ||
  fail "the log does not say the window went to full screen"
cp "$log" "$out/log_wide.html"
sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/wide.raw" -b 16 "$out/wide.flac" || fail "sox could not keep the sound"
rm -f "$out/wide.raw"

# 2. A copy whose Screen names are swapped, without the splash music, the items' sounds and
# the init dialog's sound: the pictures change sides and the run is silent.
wide_copy "$out/swapped" "$(cat <<'CHANGES'
text = read("Settings/game_cfg.xml")
text = re.sub(r'(left|right)_border_sprite="border_(left|right)"',
              lambda m: m.group(1) + '_border_sprite="border_' + ("right" if m.group(2) == "left" else "left") + '"', text)
assert 'left_border_sprite="border_right"' in text and 'right_border_sprite="border_left"' in text, "names not swapped"
write("Settings/game_cfg.xml", text)
text, n = re.subn(r'\s*<Sound\b[^>]*/>', "", open(os.path.join(changed, splash_list), encoding="utf-8").read())
write(splash_list, text)
layout = "Settings/Scenes/Splash/splash.xml"
text, n = re.subn(r'\s*<Music\b[^>]*/>', "", read(layout))
assert n == 1, "no splash music"
text, n = re.subn(r'(<InitDialog\b[^>]*?)\s+sound="[^"]*"', r"\1", text)
assert n == 1, "no init dialog sound"
write(layout, text)
CHANGES
)"
run_until_shown swapped "$out/swapped/quillomar" "$right_rgb" "$left_rgb"
e2e_end_within term 30000
cp "$log" "$out/log_swapped.html"
level=$(game_sound_level "$out/swapped.raw" rms)
awk -v v="$level" 'BEGIN { exit !(v < 0.0005) }' || fail "the run without sounds is not silent (RMS $level)"
rm -f "$out/swapped.raw"
