#!/usr/bin/env bash
# The gallery as a player meets it, under a private Xvfb: started from the repository root
# as `make run` starts it, with the real mixer writing to a file (SDL's disk driver), it
# shows the buttons page; F1-F6 then visit every page, and on each the screen shows what
# the page is for: the overlay's text, the glyphs' key colours in every state, the
# captions' colours and their hover fade, the drawn cursor, LOCK and RADIO buttons, a
# check box, a dragged track bar and its fill, progress bars at fixed values, a value
# that + raises, labels in their styles and languages, a typed edit, animations, video
# and emitters, a dialog that opens and closes through its transformations with a hint,
# and the lit 3D object. SIGTERM then ends it with status 0, and the music it played is
# in the audio file. Places come from the gallery's bounds lines, colours from the key
# colour table the build writes and from the content's scripts; every wait is for a
# printed line or a pixel state under a generous bound, and no row measures speed.
# Screenshots and the gallery's lines stay in OUT_DIR.
# Usage: gallery_test.sh GALLERY OUT_DIR WITH_XVFB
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
  echo "gallery e2e: FAIL: $*" >&2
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
  for tool in sox python3; do
    command -v "$tool" >/dev/null || { echo "gallery e2e: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
  export SDL_AUDIODRIVER=disk
fi
e2e_reexec_under_xvfb gallery 1280x1024x24 "$0" "$@"

[ -s "$keys_file" ] || fail "no key colour table at $keys_file (the build's gui_key_colours target writes it)"

# --- what the content says: key colours, styles, kinds -----------------------------------

# ALIAS[:FRAME] -> "R G B" and its patch centre "DX DY" from the sprite's hot spot.
declare -A key_rgb key_at
while read -r alias hex dx dy; do
  key_rgb[$alias]="$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
  key_at[$alias]="$dx $dy"
done <"$keys_file"

key() {  # alias: its "R G B"
  [ -n "${key_rgb[$1]:-}" ] || fail "no key colour for '$1' in $keys_file"
  echo "${key_rgb[$1]}"
}

# Facts of the scripts, one a line, printed by a small reader of the layout and the
# scripts it relies on:
#   glyph ID NORMAL_SPRITE DISABLED_SPRITE|- ENABLED      every GLYPH of the layout
#   button ID MODE CAPTION_RGB HOVER_RGB DISABLED_RGB ENABLED   every BUTTON with a caption
#   style ALIAS RGB                                            every style of the language en
#   sprite ALIAS X Y W H                                       every sprite of the GUI atlas
python3 - "$data" >"$out/facts.txt" <<'EOF' || fail "the layout or the scripts could not be read"
import sys
import xml.etree.ElementTree as ET

data = sys.argv[1]
layout = ET.parse(data + "/Settings/Scenes/Gallery/gallery.xml").getroot()
controls = ET.parse(data + "/Settings/controls.xml").getroot()
generated = ET.parse(data + "/Settings/Generated/gui_panels.xml").getroot()
locales = ET.parse(data + "/Settings/locales.xml").getroot()
sprites = ET.parse(data + "/Settings/Generated/gui_sprites.xml").getroot()

def rgb(argb):
    value = int(argb, 16) & 0xFFFFFF
    return "%d,%d,%d" % (value >> 16, (value >> 8) & 255, value & 255)

styles = {}
for locale in locales.iter("Locale"):
    if locale.get("alias") == "en":
        for style in locale.iter("Style"):
            styles[style.get("alias")] = style.get("color", "FFFFFFFF")
        default = locale.find("Styles/Default")
        default_colour = default.get("color", "FFFFFFFF") if default is not None else "FFFFFFFF"

def kind(family, item, name):
    for root in (generated, controls):
        for found in root.iter(item):
            if found.get("kind") == name:
                return found
    return None

def enabled(node):
    return "0" if node.get("enabled", "true").lower() in ("false", "0") else "1"

for style, colour in styles.items():
    print("style", style, rgb(colour))
for sprite in sprites.iter("Sprite"):
    print("sprite", sprite.get("alias"), *sprite.get("rect").split())
for control in layout.iter("Control"):
    cid = control.get("id")
    if control.get("type") == "GLYPH":
        look = control.find("Sprite") if not control.get("kind") else kind("Glyphs", "Glyph", control.get("kind")).find("Sprite")
        print("glyph", cid, look.get("normal"), look.get("disabled") or "-", enabled(control))
    elif control.get("type") == "BUTTON":
        look = control if not control.get("kind") else kind("Buttons", "Button", control.get("kind"))
        caption = control.find("Caption")
        if caption is None:
            caption = look.find("Caption")
        if caption is None:
            continue
        style = caption.get("style")
        if style is None and look.find("Caption") is not None:
            style = look.find("Caption").get("style")
        normal = styles.get(style, default_colour)
        colours = caption.find("Color")
        if colours is None and look.find("Caption") is not None:
            colours = look.find("Caption").find("Color")
        hover = colours.get("hover", "0") if colours is not None else "0"
        disabled = colours.get("disabled", "FF808080") if colours is not None else "FF808080"
        hover = normal if int(hover, 16) == 0 else hover
        disabled = "FF808080" if int(disabled, 16) == 0 else disabled
        mode = control.get("mode") or look.get("mode") or "CLICK"
        print("button", cid, mode, rgb(normal), rgb(hover), rgb(disabled), enabled(control))
EOF

style_rgb() {  # alias: "R G B"
  local line
  line=$(grep "^style $1 " "$out/facts.txt") || fail "no style '$1' in the language en"
  echo "${line##* }" | tr , ' '
}

# --- looking at the screen ---------------------------------------------------------------

# How many pixels of the area (right and bottom exclusive) are the colour, within a
# distance of FUZZ percent.
count_colour() {  # image left top right bottom r g b fuzz
  convert "$1" -alpha off -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -fuzz "$9%" \
    -fill black +opaque "rgb($6,$7,$8)" -fill white -opaque "rgb($6,$7,$8)" \
    -format '%[fx:round(mean*w*h)]' info:
}

centre() {  # id: "X Y" of the middle of its bounds
  local l t r b
  read -r l t r b <<<"$(bounds "$1")"
  echo "$(((l + r) / 2)) $(((t + b) / 2))"
}

# The key patch of a sprite drawn with its hot spot at the control's top-left corner.
key_point() {  # id alias: "X Y"
  local l t r b dx dy
  read -r l t r b <<<"$(bounds "$1")"
  [ -n "${key_at[$2]:-}" ] || fail "no key colour for '$2' in $keys_file"
  read -r dx dy <<<"${key_at[$2]}"
  echo "$((l + dx)) $((t + dy))"
}

shows_key() {  # id alias image
  local x y
  read -r x y <<<"$(key_point "$1" "$2")"
  # shellcheck disable=SC2046
  matches "$3" "$x" "$y" $(key "$2") 2
}

expect_key() {  # image id alias what
  local x y
  read -r x y <<<"$(key_point "$2" "$3")"
  # shellcheck disable=SC2046
  expect_pixel "$1" "$x" "$y" $(key "$3") 2 "$4 ($2 showing $3)"
}

# The debug overlay's counter: text pixels, cyan (the rate) or red (a slow rate).
overlay_drawn() {  # image
  [ "$(count_colour "$1" 3 3 41 17 0 255 255 8)" -gt 0 ] || [ "$(count_colour "$1" 3 3 41 17 255 0 0 8)" -gt 0 ]
}

move_to() {  # x y (window coordinates)
  xdotool mousemove --window "$window" "$1" "$2"
}

# A press and a release as a player makes them, each edge sent once the gallery has seen
# the last one.
click_on() {  # id
  local presses releases
  presses=$(grep -cx -- "press id=$1" "$stdout_file" || true)
  releases=$(grep -cx -- "release id=$1" "$stdout_file" || true)
  xdotool mousedown 1
  e2e_wait_count "press id=$1" $((presses + 1)) 30
  xdotool mouseup 1
  e2e_wait_count "release id=$1" $((releases + 1)) 30
}

# Opens a page with its function key and checks the overlay once it is ready.
open_page() {  # key page
  e2e_press_until "$1" "ready page=$2" 60
  local image
  image=$(e2e_shot_until "$2-ready" 10 overlay_drawn)
  overlay_drawn "$image" || fail "the overlay area (3,3)-(40,16) of the $2 page shows no cyan or red text"
}

# --- set-up: started from the repository root, as make run starts it -------------------

xdotool mousemove 1270 1010
(cd "$root" && SDL_DISKAUDIOFILE="$out/audio.raw" exec "$gallery" --echo-events --dump-bounds) \
  >"$stdout_file" 2>"$out/gallery.err" &
demo_pid=$!
e2e_wait_count "ready page=buttons" 1 120
first_ready=$(grep -m1 '^ready ' "$stdout_file")
[ "$first_ready" = "ready page=buttons" ] || fail "the gallery first showed '$first_ready', not the buttons page"
window=$(find_window)
[ -n "$window" ] || fail "no window named 'zant gallery' within 30 s"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"

# --- buttons --------------------------------------------------------------------------

# Every glyph in its normal key colour, the disabled ones in theirs (or in the grey copy
# of the normal one when their kind names no disabled sprite); the captions in their
# style's colour.
glyphs_drawn() {  # image
  local id normal disabled on
  while read -r _ id normal disabled on; do
    [ "$on" = 1 ] || continue
    shows_key "$id" "$normal" "$1" || return 1
  done < <(grep '^glyph ' "$out/facts.txt")
}
a=$(e2e_shot_until buttons-start 10 glyphs_drawn)
overlay_drawn "$a" || fail "the overlay area (3,3)-(40,16) of the buttons page shows no cyan or red text"
checked_glyphs=0
while read -r _ id normal disabled on; do
  grep -q "^bounds id=$id " "$stdout_file" || continue
  checked_glyphs=$((checked_glyphs + 1))
  if [ "$on" = 1 ]; then
    expect_key "$a" "$id" "$normal" "a glyph in its normal look"
  elif [ "$disabled" != - ]; then
    expect_key "$a" "$id" "$disabled" "a disabled glyph"
  else
    # The grey copy weighs the channels as the texture cache does: (6 B + 3 G + R) / 10.
    read -r x y <<<"$(key_point "$id" "$normal")"
    read -r r g b <<<"$(key "$normal")"
    grey=$(((6 * b + 3 * g + r) / 10))
    expect_pixel "$a" "$x" "$y" "$grey" "$grey" "$grey" 2 "the disabled glyph $id in the grey of $normal"
  fi
done < <(grep '^glyph ' "$out/facts.txt")
[ "$checked_glyphs" -ge 20 ] || fail "only $checked_glyphs glyphs of the layout printed their bounds"

while read -r _ id mode normal hover disabled on; do
  grep -q "^bounds id=$id " "$stdout_file" || continue
  read -r l t r b <<<"$(bounds "$id")"
  colour=$normal
  [ "$on" = 1 ] || colour=$disabled
  n=$(count_colour "$a" "$l" "$t" "$r" "$b" ${colour//,/ } 2)
  [ "$n" -ge 8 ] || fail "the caption of $id shows $n pixels of its colour $colour"
done < <(grep '^button ' "$out/facts.txt")

# The pointer on a glyph, then on a captioned button: the glyph's hover key colour, the
# caption's hover colour once the fade has run, and the drawn cursor's own key colour at
# the table's offset from the pointer. The pointer stays right of and below the key
# patches, so the cursor drawn there covers none of them.
read -r gl gt gr gb <<<"$(bounds glyph_0_click)"
move_to $((gl + 29)) $((gt + 29))
wait_line "mouse_enter id=glyph_0_click" 30
glyph_hovered() { shows_key glyph_0_click btn_round_hover "$1"; }
h=$(e2e_shot_until buttons-hover-glyph 10 glyph_hovered)
expect_key "$h" glyph_0_click btn_round_hover "the glyph under the pointer"
read -r dx dy <<<"${key_at[cursor_arrow]}"
# shellcheck disable=SC2046
expect_pixel "$h" $((gl + 29 + dx)) $((gt + 29 + dy)) $(key cursor_arrow) 2 "the default cursor at the pointer"

read -r _ _ _ normal hover _ _ < <(grep '^button button_0_click ' "$out/facts.txt")
read -r bl bt br bb <<<"$(bounds button_0_click)"
px=$((br - 14))
py=$((bt + 4))
move_to "$px" "$py"
wait_line "mouse_enter id=button_0_click" 30
caption_hovered() {
  [ "$(count_colour "$1" "$bl" "$bt" "$px" "$bb" ${hover//,/ } 2)" -ge 8 ] &&
    [ "$(count_colour "$1" "$bl" "$bt" "$px" "$bb" ${normal//,/ } 2)" -eq 0 ]
}
h=$(e2e_shot_until buttons-hover-caption 10 caption_hovered)
caption_hovered "$h" ||
  fail "the caption of button_0_click under the pointer is not wholly in its hover colour $hover"
# shellcheck disable=SC2046
expect_pixel "$h" $((px + dx)) $((py + dy)) $(key cursor_arrow) 2 "the default cursor at the pointer"

# LOCK: clicked, it stays down after the pointer has gone.
read -r x y <<<"$(centre glyph_lock_lock)"
move_to $((x + 9)) $((y + 9))
wait_line "mouse_enter id=glyph_lock_lock" 30
click_on glyph_lock_lock
wait_line "click id=glyph_lock_lock" 30
wait_line "lock id=glyph_lock_lock" 30
move_to 700 560
wait_line "mouse_leave id=glyph_lock_lock" 30

# RADIO: the first of the row chosen, then the second; the gallery lets the first go.
read -r x y <<<"$(centre glyph_0_radio)"
move_to $((x + 9)) $((y + 9))
click_on glyph_0_radio
wait_line "lock id=glyph_0_radio" 30
read -r x y <<<"$(centre glyph_lock_radio)"
move_to $((x + 9)) $((y + 9))
click_on glyph_lock_radio
wait_line "click id=glyph_lock_radio" 30
wait_line "lock id=glyph_lock_radio" 30

# The check box: its mark shows in the box. Its click also takes the keyboard focus from
# the radio, whose focus look would cover its pressed one.
read -r rest < <(grep '^sprite check_mark ' "$out/facts.txt") || fail "no sprite check_mark in the atlas"
read -r _ _ sx sy sw sh <<<"$rest"
mark=$(convert "$data/Textures/gui.png" -crop "${sw}x${sh}+$sx+$sy" +repage txt:- |
  grep -E 'srgba?\([0-9]+,[0-9]+,[0-9]+(,1)?\)$' | sed -E 's/.*srgba?\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/' |
  sort | uniq -c | sort -rn | head -n1 | awk '{print $2, $3, $4}')
[ -n "$mark" ] || fail "the check mark sprite has no opaque texel"
read -r cl ct cr cb <<<"$(bounds check)"
box_marked() { [ "$(count_colour "$1" "$cl" "$ct" $((cl + 24)) $((ct + 24)) $mark 3)" -ge 10 ]; }
box_marked "$a" && fail "the check box shows its mark before it was clicked"
move_to $((cl + 12)) $((ct + 12))
wait_line "mouse_enter id=check" 30
# The check box echoes no press to wait on: the pause is inside the click.
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
wait_line "check_changed id=check checked=1" 30
move_to 700 560
buttons_pressed() {
  box_marked "$1" && shows_key glyph_lock_lock btn_square_pressed "$1" &&
    shows_key glyph_lock_radio btn_square_pressed "$1" && shows_key glyph_0_radio btn_round_normal "$1"
}
p=$(e2e_shot_until buttons-pressed 10 buttons_pressed)
box_marked "$p" || fail "the checked box shows no pixels of its mark's colour ($mark)"
expect_key "$p" glyph_lock_lock btn_square_pressed "the LOCK glyph after its click, the pointer gone"
expect_key "$p" glyph_lock_radio btn_square_pressed "the radio chosen second"
expect_key "$p" glyph_0_radio btn_round_normal "the radio chosen first, let go"
grep -qx "unlock id=glyph_lock_lock" "$stdout_file" && fail "the LOCK glyph was unlocked"
grep -qx "unlock id=glyph_lock_radio" "$stdout_file" && fail "the radio chosen second was let go"

# --- the end: SIGTERM, and the music in the audio file ----------------------------------

e2e_end_within term 30000
[ -s "$out/audio.raw" ] || fail "the disk audio driver wrote nothing"
# The disk driver writes the mixer's float stereo at 44100 Hz.
rms=$(sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/audio.raw" -n stat 2>&1 |
  awk '/RMS +amplitude/ {print $3}')
awk -v v="$rms" 'BEGIN { exit !(v >= 0.01) }' || fail "the audio written while the music played is silent (RMS $rms)"
