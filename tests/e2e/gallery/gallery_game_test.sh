#!/usr/bin/env bash
# The gallery's game page as a player meets it, under a private Xvfb, set up as the
# gallery's own test is (started from the repository root, the disk audio driver, events
# and bounds printed): the effects move on their swatches and the still one keeps the
# swatch's colour; S sends the effects to their end and E starts them again; Z covers the
# whole window near-black for a second and uncovers it; A dims the screen but for a soft
# opening over the still swatch, with no seam where the bands meet it; SIGTERM ends it
# with status 0 and a log without errors or warnings. Places come from the bounds lines,
# colours from the build's key colour table; every wait is bounded and waits for a line or
# a pixel state. Screenshots and the gallery's lines stay in OUT_DIR.
# Usage: gallery_game_test.sh GALLERY OUT_DIR WITH_XVFB
set -euo pipefail

gallery=$1
out=$2
with_xvfb=$3
caption='^zant gallery$'
stdout_file=$out/gallery.txt
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
data=$root/data
keys_file=$(dirname "$gallery")/content/key_colours.txt
fail() {
  echo "gallery_game e2e: FAIL: $*" >&2
  if [ -e "$stdout_file" ]; then
    echo "--- $stdout_file (without its bounds lines)" >&2
    grep -v '^bounds ' "$stdout_file" >&2 || true
  fi
  [ -e "$out/gallery.err" ] && { echo "--- $out/gallery.err" >&2; tail -n 40 "$out/gallery.err" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$here/../e2e_common.sh"
if [ -z "${ZANT_E2E_INSIDE:-}" ]; then
  command -v python3 >/dev/null || { echo "gallery_game e2e: python3 is missing (scripts/install-deps.sh)" >&2; exit 1; }
  export SDL_AUDIODRIVER=disk
fi
e2e_reexec_under_xvfb gallery_game 1280x1024x24 "$0" "$@"

[ -s "$keys_file" ] || fail "no key colour table at $keys_file (the build's gui_key_colours target writes it)"
swatch_hex=$(awk '$1 == "fx_swatch" {print $2}' "$keys_file")
[ -n "$swatch_hex" ] || fail "no key colour for fx_swatch in $keys_file"
swatch="$((16#${swatch_hex:0:2})) $((16#${swatch_hex:2:2})) $((16#${swatch_hex:4:2}))"
aperture_size=$(python3 - "$data/Settings/Generated/gui_sprites.xml" <<'EOF' || true
import sys
import xml.etree.ElementTree as ET
for sprite in ET.parse(sys.argv[1]).getroot().iter("Sprite"):
    if sprite.get("alias") == "aperture":
        rect = sprite.get("rect").split()
        print(rect[2], rect[3])
EOF
)
[ -n "$aperture_size" ] || fail "no sprite aperture in the GUI sprites"

# Pixel questions on screenshots, through ImageMagick on the rectangle (L T R B) asked about.
geometry() {  # l t r b -> WxH+L+T
  echo "$(($3 - $1))x$(($4 - $2))+$1+$2"
}
# How many pixels of the rectangle differ between two images.
differ() {  # a b l t r b
  local g
  g=$(geometry "$3" "$4" "$5" "$6")
  compare -metric AE -fuzz 3% "$1[$g]" "$2[$g]" null: 2>&1 | sed -E 's/^([0-9]+).*/\1/'
}
# How many pixels of the rectangle are the colour, within about 2 units a channel.
count_colour() {  # image l t r b r g b
  convert "$1[$(geometry "$2" "$3" "$4" "$5")]" -fuzz 2% -fill black +opaque "rgb($6,$7,$8)" \
    -fill white -opaque "rgb($6,$7,$8)" -format "%[fx:round(mean*w*h)]" info:
}
# The brightest channel of the image with the rectangles painted (1, 1, 1) first.
brightest_but() {  # image l t r b...
  local image=$1 draws=()
  shift
  while [ $# -ge 4 ]; do
    draws+=(-draw "rectangle $1,$2 $(($3 - 1)),$(($4 - 1))")
    shift 4
  done
  convert "$image" -fill "rgb(1,1,1)" "${draws[@]}" \
    -format "%[fx:round(255*max(maxima.r,max(maxima.g,maxima.b)))]" info:
}
# The columns and rows about the opening's sides (L T R B) whose mean is brighter than both
# neighbours, or nothing.
seams() {  # image l t r b
  local margin=8
  convert "$1[$(geometry $(($2 - margin)) $(($3 - margin)) $(($4 + margin)) $(($5 + margin)))]" -depth 8 ppm:- |
    python3 -c '
import sys
raw = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while raw[at:at + 1].isspace():
        at += 1
    start = at
    while not raw[at:at + 1].isspace():
        at += 1
    fields.append(raw[start:at])
w, h, data = int(fields[1]), int(fields[2]), raw[at + 1:]
m = int(sys.argv[1])
l, t, r, b = m, m, w - m, h - m
def px(x, y):
    i = (y * w + x) * 3
    return data[i] + data[i + 1] + data[i + 2]
def column(x):
    return sum(px(x, y) for y in range(t + 4, b - 4)) / (3.0 * (b - t - 8))
def row(y):
    return sum(px(x, y) for x in range(l + 4, r - 4)) / (3.0 * (r - l - 8))
found = []
for side, at, mean in (("column", l, column), ("column", r, column), ("row", t, row), ("row", b, row)):
    for v in range(at - 3, at + 4):
        here, before, after = mean(v), mean(v - 1), mean(v + 1)
        if here > before + 0.5 and here > after + 0.5:
            found.append("%s %+d from the side (%.1f between %.1f and %.1f)" % (side, v - at, here, before, after))
print("; ".join(found))
' "$margin"
}

# Where the pixels of a colour (within 8 units a channel) lie about the rectangle's centre,
# as angles clockwise from straight up, -180 to 180: "COUNT MIN MAX MEAN", the mean that of
# their centroid; "0" when none.
colour_angles() {  # image l t r b r g b
  convert "$1[$(geometry "$2" "$3" "$4" "$5")]" -depth 8 ppm:- | python3 -c '
import math, sys
raw = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while raw[at:at + 1].isspace():
        at += 1
    start = at
    while not raw[at:at + 1].isspace():
        at += 1
    fields.append(raw[start:at])
w, h, data = int(fields[1]), int(fields[2]), raw[at + 1:]
wr, wg, wb = (int(v) for v in sys.argv[1:4])
cx, cy = w / 2.0, h / 2.0
angles, sx, sy = [], 0.0, 0.0
for i in range(0, w * h * 3, 3):
    if abs(data[i] - wr) <= 8 and abs(data[i + 1] - wg) <= 8 and abs(data[i + 2] - wb) <= 8:
        y, x = divmod(i // 3, w)
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        angles.append(math.degrees(math.atan2(dx, -dy)))
        sx += dx
        sy += dy
if not angles:
    print(0)
else:
    print(len(angles), round(min(angles)), round(max(angles)), round(math.degrees(math.atan2(sx, -sy))))
' "$6" "$7" "$8"
}

# Attributes of the page's layout as words, in the order asked, each ID:ATTRIBUTE taken from
# the control or its first child that has it; "?" where there is none.
layout_words() {  # id:attribute...
  python3 - "$data/Settings/Scenes/Gallery/game.xml" "$@" <<'EOF' || true
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
words = []
for asked in sys.argv[2:]:
    wanted, attribute = asked.split(":")
    value = "?"
    for element in root.iter():
        if element.get("id") == wanted:
            for child in [element] + list(element):
                if child.get(attribute) is not None:
                    value = child.get(attribute)
                    break
            break
    words.append(value)
print(" ".join(words))
EOF
}

# The place a control first had (the layout's), as "L T R B".
first_bounds() {  # id
  local line
  line=$(grep -m1 "^bounds id=$1 " "$stdout_file") || fail "no bounds line for $1"
  echo "${line#"bounds id=$1 "}"
}
# A control's first place grown by a margin, where its effect moves, turns or grows it.
cell() {  # id margin
  local l t r b
  read -r l t r b <<<"$(first_bounds "$1")"
  echo "$((l - $2)) $((t - $2)) $((r + $2)) $((b + $2))"
}
centre() {  # id
  local l t r b
  read -r l t r b <<<"$(first_bounds "$1")"
  echo "$(((l + r) / 2)) $(((t + b) / 2))"
}
# shellcheck disable=SC2046,SC2086  # the cell and the colour are words
swatch_pixels() {  # image id
  count_colour "$1" $(cell "$2" 24) $swatch
}

# --- start: the effects move, the still swatch does not -----------------------------------

# The cursor waits at the window's right edge above the controls, away from every swatch,
# control and fader check.
cursor_x=1012
cursor_y=140
(cd "$root" && SDL_DISKAUDIOFILE="$out/audio.raw" exec "$gallery" --page game --echo-events --dump-bounds) \
  >"$stdout_file" 2>"$out/gallery.err" &
demo_pid=$!
e2e_wait_count "ready page=game" 1 120
window=$(find_window)
[ -n "$window" ] || fail "no window named 'zant gallery' within 30 s"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool mousemove --window "$window" "$cursor_x" "$cursor_y"
echo "gallery_game e2e: ${SECONDS} s: the game page"

first=$(shot start-1)
# A loaded machine may draw no new frame for a while: wait for one that moved both.
# shellcheck disable=SC2046
both_moved() { [ "$(differ "$first" "$1" $(cell fx_pulse 24))" -gt 0 ] && [ "$(differ "$first" "$1" $(cell fx_color 24))" -gt 0 ]; }
sleep 0.25
e2e_shot_noted start-2 10 e2e_noted both_moved
second=$shot
[ "$shot_ok" = 0 ] || for id in fx_pulse fx_color; do
  # shellcheck disable=SC2046
  [ "$(differ "$first" "$second" $(cell "$id" 24))" -gt 0 ] || fail "$id's cell did not change within 10 s"
done
# shellcheck disable=SC2046
[ "$(differ "$first" "$second" $(cell fx_still 4))" = 0 ] || fail "fx_still's cell changed"
read -r still_x still_y <<<"$(centre fx_still)"
# shellcheck disable=SC2086
expect_pixel "$first" "$still_x" "$still_y" $swatch 3 "fx_still shows the swatch's colour"

# --- S: every effect at its end, no more restarts; E: they start again -------------------

echo "gallery_game e2e: ${SECONDS} s: S"
gone() { [ "$(swatch_pixels "$1" fx_transparency)" = 0 ]; }
xdotool keydown s
e2e_shot_noted s-1 10 e2e_noted gone
ended=$shot
xdotool keyup s
[ "$shot_ok" = 0 ] || fail "fx_transparency's cell still shows the swatch's colour after S"
sleep 0.25
ended2=$(shot s-2)
gone "$ended2" || fail "fx_transparency shows the swatch's colour again after S"
# shellcheck disable=SC2046
[ "$(differ "$ended" "$ended2" $(cell fx_transparency 24))" = 0 ] ||
  fail "fx_transparency's cell changed after S, which stops the restarts"

echo "gallery_game e2e: ${SECONDS} s: E"
# shellcheck disable=SC2046
restarted() { [ "$(differ "$ended" "$1" $(cell fx_transparency 24))" -gt 0 ]; }
start_ms=$(date +%s%N)
xdotool keydown e
e2e_shot_noted e-1 5 e2e_noted restarted
xdotool keyup e
[ "$shot_ok" = 0 ] || fail "fx_transparency's cell did not change after E"
e_ms=$((($(date +%s%N) - start_ms) / 1000000))
echo "gallery_game e2e: E changed fx_transparency's cell in $e_ms ms"
[ "$e_ms" -le 1000 ] || echo "gallery_game e2e: (slower than a second: the machine is loaded)"

# --- the game controls: trophies, the winder, the circle, fireworks ------------------------

# A sprite's key colour from the table as "R G B".
key_rgb() {  # alias
  local hex
  hex=$(awk -v a="$1" '$1 == a {print $2}' "$keys_file")
  [ -n "$hex" ] || fail "no key colour for $1 in $keys_file"
  echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
}
# The page polls its keys once a frame, so a tap shorter than a loaded machine's frame
# can be missed: keys without a line to wait for are held a while instead.
hold() {  # key seconds
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}
echo "gallery_game e2e: ${SECONDS} s: the game controls"
# The layout's places: the bar's bounds line follows its fill, and the beam starts hidden.
places=$(layout_words bar:left bar:top bar:width bar:height beam:left beam:top beam:start_pos beam:end_pos)
[[ "$places" =~ ^-?[0-9]+( -?[0-9]+){9}$ ]] || fail "no bar or beam path in the page's layout: '$places'"
read -r bar_l bar_t bar_w bar_h beam_l beam_t beam_start_x beam_start_y _ beam_end_y <<<"$places"
bar_r=$((bar_l + bar_w)) bar_b=$((bar_t + bar_h))
read -r beam_key_x beam_key_y <<<"$(awk '$1 == "beam" {print $3, $4}' "$keys_file")"
beam_x=$((beam_l + beam_key_x)) beam_y=$((beam_t + beam_key_y))
bar_mid=$(((bar_t + bar_b) / 2))
controls=$(shot controls-start)
for pair in trophy_off:trophy_disabled trophy_on:trophy_enabled trophy_denied:trophy_denied; do
  # shellcheck disable=SC2046
  expect_pixel "$controls" $(centre "${pair%%:*}") $(key_rgb "${pair#*:}") 3 "${pair%%:*} shows ${pair#*:}"
done
read -r circle_l circle_t circle_r circle_b <<<"$(first_bounds circle)"
# shellcheck disable=SC2046
[ "$(count_colour "$controls" "$circle_l" "$circle_t" "$circle_r" "$circle_b" $(key_rgb circle_piece))" = 0 ] ||
  fail "circle shows pieces before any value"
# shellcheck disable=SC2046
[ "$(count_colour "$controls" "$((beam_x - 12))" "$beam_end_y" "$((beam_x + 12))" "$beam_start_y" $(key_rgb beam))" = 0 ] ||
  fail "beam shows before B"
bar_light=$(convert "${controls}[$(geometry "$bar_l" "$bar_t" "$bar_r" "$bar_b")]" -format "%[fx:round(255*maxima)]" info:)
[ "$bar_light" -le 8 ] || fail "bar is not empty before P (its brightest channel is $bar_light)"

# A transparent corner of trophy_off's box does not take the pointer; trophy_on's badge does.
read -r off_l off_t _ _ <<<"$(first_bounds trophy_off)"
xdotool mousemove --window "$window" $((off_l + 2)) $((off_t + 2))
sleep 0.5
grep -q "^mouse_enter id=trophy_off" "$stdout_file" && fail "a corner of trophy_off's box took the pointer"
# On the badge left of and below the cup, so the cursor leaves the key at the centre free.
read -r on_l on_t _ _ <<<"$(first_bounds trophy_on)"
xdotool mousemove --window "$window" $((on_l + 6)) $((on_t + 30))
wait_line "mouse_enter id=trophy_on" 10
# shellcheck disable=SC2046,SC2086
hover_shows() { matches "$1" $(centre trophy_on) $(key_rgb trophy_hover_enabled) 3; }
e2e_shot_noted hover 5 e2e_noted hover_shows
[ "$shot_ok" = 0 ] || fail "trophy_on does not show trophy_hover_enabled under the pointer"
xdotool mousemove --window "$window" "$cursor_x" "$cursor_y"

echo "gallery_game e2e: ${SECONDS} s: T, W, G"
e2e_press_until t "trophy_enabled id=trophy_click" 10
# shellcheck disable=SC2046,SC2086
won() { matches "$1" $(centre trophy_click) $(key_rgb trophy_enabled) 3; }
e2e_shot_noted trophy-won 10 e2e_noted won
[ "$shot_ok" = 0 ] || fail "trophy_click does not show trophy_enabled after its animation"
read -r winder_l winder_t winder_r _ <<<"$(bounds winder)"
e2e_press_until w "winder_text id=winder text=1:05:09" 10
# The label grows with its text: the new text reaches past where "0:00" ended. Its bounds
# line comes in the frame that moved it, which a loaded machine may draw late.
end=$((SECONDS + 10))
while read -r _ _ wound_r wound_b <<<"$(bounds winder)"; [ "$wound_r" -le "$winder_r" ] && [ "$SECONDS" -lt "$end" ]; do
  e2e_nap 0.05
done
[ "$wound_r" -gt "$winder_r" ] || fail "winder's box did not grow with its text within 10 s ($winder_r, then $wound_r)"
wound=$(shot winder-wound)
lit() {  # image l t r b: the pixels brighter than half
  convert "$1[$(geometry "$2" "$3" "$4" "$5")]" -colorspace Gray -threshold 50% -format "%[fx:round(mean*w*h)]" info:
}
[ "$(lit "$wound" "$winder_l" "$winder_t" "$winder_r" "$wound_b")" -gt 20 ] || fail "no text pixels in winder's box"
[ "$(lit "$wound" "$((winder_r + 2))" "$winder_t" "$wound_r" "$wound_b")" -gt 10 ] ||
  fail "no text pixels where winder's longer text ends: the label shows an old text"
# shellcheck disable=SC2046
pieces() { [ "$(count_colour "$1" "$circle_l" "$circle_t" "$circle_r" "$circle_b" $(key_rgb circle_piece))" -gt 0 ]; }
# G cycles the circle's value, so it is held a short while (a key held longer repeats).
hold g 0.3
e2e_shot_noted circle-30 10 e2e_noted pieces
filled=$shot
[ "$shot_ok" = 0 ] || fail "circle shows no piece at 30 %"
circle_mid=$(((circle_l + circle_r) / 2))
# shellcheck disable=SC2046
[ "$(count_colour "$filled" "$circle_l" "$circle_t" "$((circle_mid - 6))" "$circle_b" $(key_rgb circle_piece))" = 0 ] ||
  fail "circle at 30 % shows pieces left of its vertical axis"
# Once the fill settles the crest stands at 30 % of the turn (108°, clockwise from the top)
# and the pieces run from the top to about there: none near the bottom (180°).
# shellcheck disable=SC2046
crest_at() { colour_angles "$1" "$circle_l" "$circle_t" "$circle_r" "$circle_b" $(key_rgb circle_crest); }
crest_near() {  # angle image
  local n mean
  read -r n _ _ mean <<<"$(crest_at "$2")"
  [ "$n" -gt 0 ] && within "$mean" "$1" 8
}
e2e_shot_noted circle-30-settled 20 e2e_noted crest_near 108
settled=$shot
[ "$shot_ok" = 0 ] || fail "circle's crest at 30 % is not at about 108°: $(crest_at "$settled")"
# shellcheck disable=SC2046
read -r n lowest highest _ <<<"$(colour_angles "$settled" "$circle_l" "$circle_t" "$circle_r" "$circle_b" \
  $(key_rgb circle_piece))"
[ "$n" -gt 0 ] && [ "$lowest" -ge -6 ] && [ "$highest" -le 114 ] ||
  fail "circle at 30 % shows pieces outside 0° to about 108° (count, lowest, highest: $n $lowest $highest)"
# G again: 100 %, pieces on both sides of the axis and the crest back at the top.
# shellcheck disable=SC2046
full() {
  [ "$(count_colour "$1" "$circle_l" "$circle_t" "$((circle_mid - 6))" "$circle_b" $(key_rgb circle_piece))" -gt 0 ] &&
    crest_near 0 "$1"
}
hold g 0.3
e2e_shot_noted circle-100 20 e2e_noted full
whole=$shot
[ "$shot_ok" = 0 ] || fail "circle at 100 % does not show pieces left of its axis with the crest at the top: \
$(crest_at "$whole")"
# shellcheck disable=SC2046
[ "$(count_colour "$whole" "$((circle_mid + 6))" "$circle_t" "$circle_r" "$circle_b" $(key_rgb circle_piece))" -gt 0 ] ||
  fail "circle at 100 % shows no pieces right of its axis"

echo "gallery_game e2e: ${SECONDS} s: K, X"
read -r sky_l sky_t sky_r sky_b <<<"$(first_bounds sky)"
before_sky=$(shot sky-before)
sky_changed() { [ "$(differ "$before_sky" "$1" "$sky_l" "$sky_t" "$sky_r" "$sky_b")" -gt 0 ]; }
xdotool keydown k
e2e_shot_noted sky-during 10 e2e_noted sky_changed
xdotool keyup k
[ "$shot_ok" = 0 ] || fail "sky did not change within 10 s of K"
e2e_press_until x "fireworks_closed id=fireworks" 10
sleep 0.3
after_sky=$(shot sky-after)
[ "$(differ "$before_sky" "$after_sky" "$sky_l" "$sky_t" "$sky_r" "$sky_b")" = 0 ] ||
  fail "sky is not as before K after X"

echo "gallery_game e2e: ${SECONDS} s: P, B"
hold p 0.3
sleep 0.2
hold p 0.3
sleep 1.5
bubbles_1=$(shot bar-1)
# The next frame the machine draws moves them.
bubbles_moved() { [ "$(differ "$bubbles_1" "$1" "$bar_l" "$((bar_mid + 4))" "$bar_r" "$bar_b")" -gt 0 ]; }
e2e_shot_noted bar-2 10 e2e_noted bubbles_moved
bubbles_2=$shot
[ "$shot_ok" = 0 ] || fail "no bubbles move in bar's filled half within 10 s"
[ "$(differ "$bubbles_1" "$bubbles_2" "$bar_l" "$bar_t" "$bar_r" "$((bar_mid - 4))")" = 0 ] ||
  fail "bar's empty half changed"
before_beam=$(shot beam-before)
# B is held a short while: held through the wait it would repeat and show the beam anew.
hold b 0.3
# The emitter's path runs up the beam's middle; some time during its travel it passes the
# path's middle (when depends on how fast a loaded machine draws).
travels() {
  [ "$(differ "$before_beam" "$1" $((beam_start_x - 20)) $((beam_end_y + 40)) $((beam_start_x + 20)) \
    $((beam_start_y - 20)))" -gt 0 ]
}
e2e_shot_noted beam-travel 5 e2e_noted travels
[ "$shot_ok" = 0 ] || fail "no travel-emitter pixels on beam's path"
# shellcheck disable=SC2046,SC2086
beam_full() { matches "$1" "$beam_x" "$beam_y" $(key_rgb beam) 3; }
e2e_shot_noted beam-full 10 e2e_noted beam_full
[ "$shot_ok" = 0 ] || fail "beam does not show its colour at full strength"

# --- Z: covered near-black while held, then uncovered ---------------------------------------

read -r tab_l tab_t _ tab_b <<<"$(first_bounds tabs/0)"
tab_x=$((tab_l + 20))
tab_y=$(((tab_t + tab_b) / 2))
before=$(shot before-faders)
read -r tab_r tab_g tab_b0 <<<"$(pixel "$before" "$tab_x" "$tab_y" | tr , ' ')"
[ "$((tab_r + tab_g + tab_b0))" -gt 60 ] || fail "the tab's pixel ($tab_x, $tab_y) is too dark to see a fader: $tab_r,$tab_g,$tab_b0"
darker() { ! matches "$1" "$tab_x" "$tab_y" "$tab_r" "$tab_g" "$tab_b0" 3; }

echo "gallery_game e2e: ${SECONDS} s: Z"
# Z held: the fader rises and stays at the top until Z is let go, however slow the frames.
overlay_and_cursor=(0 0 460 20 $((cursor_x - 4)) $((cursor_y - 4)) $((cursor_x + 40)) $((cursor_y + 40)))
covered() { [ "$(brightest_but "$1" "${overlay_and_cursor[@]}")" -le 3 ]; }
xdotool keydown z
e2e_shot_until z-start 10 darker >/dev/null
wait_line "fader_done id=fader alpha=255" 30
e2e_shot_noted z-held 20 e2e_noted covered
xdotool keyup z
[ "$shot_ok" = 0 ] || fail "while Z held the fader at 255 the screen did not read (1, 1, 1) ± 2 but for the overlay \
and the cursor"
wait_line "fader_done id=fader alpha=0" 30
# shellcheck disable=SC2086
still_shows() { matches "$1" "$still_x" "$still_y" $swatch 3; }
e2e_shot_noted z-done 5 e2e_noted still_shows
[ "$shot_ok" = 0 ] || fail "after the fader closed fx_still does not show the swatch's colour"

# --- A: dimmed to 135 but for a soft opening over fx_still ----------------------------------

echo "gallery_game e2e: ${SECONDS} s: A"
xdotool keydown a
e2e_shot_until a-start 10 darker >/dev/null
xdotool keyup a
wait_line "fader_done id=fader_ex alpha=135" 30
dimmed=$(shot a-dimmed)
# shellcheck disable=SC2086
expect_pixel "$dimmed" "$still_x" "$still_y" $swatch 3 "fx_still's centre in the opening"
keep() { echo $((($1 * (255 - 135) + 127) / 255)); }
expect_pixel "$dimmed" "$tab_x" "$tab_y" "$(keep "$tab_r")" "$(keep "$tab_g")" "$(keep "$tab_b0")" 3 \
  "the tab under the fader at 135"
read -r aperture_w aperture_h <<<"$aperture_size"
seams=$(seams "$dimmed" $((still_x - aperture_w / 2)) $((still_y - aperture_h / 2)) \
  $((still_x + aperture_w / 2)) $((still_y + aperture_h / 2)))
[ -z "$seams" ] || fail "where the bands meet the opening: $seams"

# --- the end: SIGTERM, and a clean log ----------------------------------------------------

echo "gallery_game e2e: ${SECONDS} s: SIGTERM"
e2e_end_within term 30000
log=$(find "$out/home" -name log.html | head -n1)
[ -n "$log" ] || fail "the gallery wrote no log.html under $out/home"
# Errors and warnings are the log's red lines; how late the machine wakes the loop is the
# machine's, not the page's.
if grep 'Color = RED' "$log" | sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' | grep -v 'Sleep slack measured' \
  >"$out/log-problems.txt"; then
  fail "the log holds errors or warnings: $(head -n 5 "$out/log-problems.txt")"
fi
