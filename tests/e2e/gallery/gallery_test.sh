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
#   button ID MODE R,G,B HOVER_R,G,B DISABLED_R,G,B ENABLED   every BUTTON with a caption
#   label PAGE ID STYLE                                   every LABEL of a page
#   style ALIAS R,G,B                                     every style of the language en
#   sprite ALIAS X Y W H                                  every sprite of the GUI atlas
#   tint KIND PERCENT R,G,B                               a progress kind's colour stage
#   emitter ID ADDITIVE(1|0) R,G,B                        an emitter's brightest colour
#   shadow STYLE ALPHA DX DY                              a style's shadow (black at ALPHA/255)
#   place ID LEFT TOP RIGHT BOTTOM                        a sized control, popup or hint
#                                                         (hint:CONTROL) where the layout puts it
python3 - "$data" >"$out/facts.txt" <<'EOF' || fail "the layout or the scripts could not be read"
import glob
import sys
import xml.etree.ElementTree as ET

data = sys.argv[1]
layout = ET.parse(data + "/Settings/Scenes/Gallery/gallery.xml").getroot()
controls = ET.parse(data + "/Settings/controls.xml").getroot()
generated = ET.parse(data + "/Settings/Generated/gui_panels.xml").getroot()
locales = ET.parse(data + "/Settings/locales.xml").getroot()
sprites = ET.parse(data + "/Settings/Generated/gui_sprites.xml").getroot()
emitter_files = [ET.parse(name).getroot() for name in sorted(glob.glob(data + "/Particles/*.xml"))]

def rgb(argb):
    value = int(argb, 16) & 0xFFFFFF
    return "%d,%d,%d" % (value >> 16, (value >> 8) & 255, value & 255)

def channels(argb):
    value = int(argb, 16)
    return [(value >> 16) & 255, (value >> 8) & 255, value & 255]

styles = {}
for locale in locales.iter("Locale"):
    if locale.get("alias") == "en":
        default = locale.find("Styles/Default")
        default_colour = default.get("color", "FFFFFFFF") if default is not None else "FFFFFFFF"
        for style in locale.iter("Style"):
            styles[style.get("alias")] = style.get("color", default_colour)

def kind(item, name):
    for root in (generated, controls):
        for found in root.iter(item):
            if found.get("kind") == name:
                return found
    return None

def enabled(node):
    return "0" if node.get("enabled", "true").lower() in ("false", "0") else "1"

for style, colour in styles.items():
    print("style", style, rgb(colour))
for locale in locales.iter("Locale"):
    if locale.get("alias") == "en":
        for style in locale.iter("Style"):
            if style.get("shadow", "0") in ("1", "true"):
                alpha = int(style.get("shadow_color", "FF000000"), 16) >> 24
                dx, dy = style.get("shadow_offset", "1 1").split()
                print("shadow", style.get("alias"), alpha, dx, dy)
for sprite in sprites.iter("Sprite"):
    print("sprite", sprite.get("alias"), *sprite.get("rect").split())
for bar in controls.iter("ProgressBar"):
    stages = bar.find("Colors")
    if stages is None or stages.get("linear", "0") != "1":
        continue
    points = [(float(s.get("percent")), channels(s.get("color"))) for s in stages.iter("Stage")]
    for percent in (25, 50, 75, 100):
        ratio = percent / 100.0
        for (p0, c0), (p1, c1) in zip(points, points[1:]):
            if p0 / 100.0 <= ratio <= p1 / 100.0:
                t = (ratio - p0 / 100.0) / (p1 / 100.0 - p0 / 100.0)
                tint = [int(a + (b - a) * t) for a, b in zip(c0, c1)]
                print("tint", bar.get("kind"), percent, "%d,%d,%d" % tuple(tint))
                break
for page in layout.iter("Page"):
    for control in page.iter("Control"):
        if control.get("type") == "LABEL":
            print("label", page.get("id"), control.get("id"), control.get("style"))
for node in layout.iter():
    if node.tag in ("Control", "Popup", "Hint") and node.get("width") and node.get("left"):
        name = node.get("id") if node.tag != "Hint" else "hint:" + node.get("control_id", "")
        left, top = int(node.get("left")), int(node.get("top"))
        print("place", name, left, top, left + int(node.get("width")), top + int(node.get("height")))
for control in layout.iter("Control"):
    cid = control.get("id")
    if control.get("type") == "GLYPH":
        look = control.find("Sprite") if not control.get("kind") else kind("Glyph", control.get("kind")).find("Sprite")
        print("glyph", cid, look.get("normal"), look.get("disabled") or "-", enabled(control))
    elif control.get("type") == "BUTTON":
        look = control if not control.get("kind") else kind("Button", control.get("kind"))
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
    elif control.get("type") == "EMITTER":
        for root in emitter_files:
            for emitter in root.iter("Emitter"):
                if emitter.get("name") != control.get("emitter"):
                    continue
                for particle in emitter.iter("ParticleType"):
                    keys = [channels(key.get("value")) for key in particle.iter("Key") if key.get("value", "").isalnum() and len(key.get("value")) == 6]
                    brightest = [max(c[i] for c in keys) for i in range(3)] if keys else [255, 255, 255]
                    additive = "1" if particle.get("additive", "false").lower() in ("true", "1") else "0"
                    print("emitter", cid, additive, "%d,%d,%d" % tuple(brightest))
EOF

declare -A style_colour
while read -r kind alias colour; do
  [ "$kind" != style ] || style_colour[$alias]=${colour//,/ }
done <"$out/facts.txt"
style_rgb() {  # alias: "R G B"
  [ -n "${style_colour[$1]:-}" ] || fail "no style '$1' in the language en"
  echo "${style_colour[$1]}"
}

# --- where the gallery placed its controls ----------------------------------------------

# The last "bounds id=ID L T R B" line of every control, read by this shell alone into
# placed[ID]: the checks ask hundreds of places, and a grep and a tail for each cost more
# than all the rest of the script.
declare -A placed
read_bounds() {
  local line id
  local -a lines
  mapfile -t lines <"$stdout_file"
  placed=()
  for line in "${lines[@]}"; do
    [[ "$line" == "bounds id="* ]] || continue
    id=${line#bounds id=}
    id=${id%% *}
    placed[$id]=${line#"bounds id=$id "}
  done
}
# The common bounds, answered from one reading of the file.
bounds() {  # id
  read_bounds
  [ -n "${placed[$1]:-}" ] || fail "no bounds line for $1"
  echo "${placed[$1]}"
}

# --- looking at the screen ---------------------------------------------------------------

# How many pixels of the area (right and bottom exclusive) are the colour, within a
# distance of FUZZ percent.
count_colour() {  # image left top right bottom r g b fuzz
  convert "$1" -alpha off -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -fuzz "$9%" \
    -fill black +opaque "rgb($6,$7,$8)" -fill white -opaque "rgb($6,$7,$8)" \
    -format '%[fx:round(mean*w*h)]' info:
}

# count_colour for many areas of one image in one pass: lines "LEFT TOP RIGHT BOTTOM R G
# B FUZZ" on stdin, one count a line on stdout.
count_colours() {  # image
  local -a args=()
  local l t r b cr cg cb fuzz
  while read -r l t r b cr cg cb fuzz; do
    args+=("(" +clone -crop "$((r - l))x$((b - t))+$l+$t" +repage -fuzz "$fuzz%" -fill black
      +opaque "rgb($cr,$cg,$cb)" -fill white -opaque "rgb($cr,$cg,$cb)" -format '%[fx:round(mean*w*h)]\n'
      -write info:- +delete ")")
  done
  [ "${#args[@]}" -eq 0 ] || convert "$1" -alpha off "${args[@]}" null:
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

# R G B of a texel of the GUI atlas, at (DX, DY) inside a sprite's rect.
texel() {  # alias dx dy
  local rest sx sy
  rest=$(grep "^sprite $1 " "$out/facts.txt") || fail "no sprite $1 in the atlas"
  read -r _ _ sx sy _ _ <<<"$rest"
  pixel "$data/Textures/gui.png" $((sx + $2)) $((sy + $3)) | tr , ' '
}

# Offset from LEFT of the last pixel of row Y, up to WIDTH, that is not the dark page
# behind it (any channel above 40); -1 when none is.
last_lit() {  # image left y width
  convert "$1" -alpha off -crop "${4}x1+$2+$3" +repage txt:- |
    awk -F'[ ,:()]+' 'NR > 1 && ($3 > 40 || $4 > 40 || $5 > 40) { last = $1 } END { print (last == "" ? -1 : last) }'
}

# last_lit for many rows of one image in one pass: lines "LEFT Y WIDTH" on stdin, one
# offset a line on stdout.
last_lits() {  # image
  local -a args=()
  local l y w
  while read -r l y w; do
    args+=("(" +clone -crop "${w}x1+$l+$y" +repage -write txt:- +delete ")")
  done
  [ "${#args[@]}" -eq 0 ] && return
  convert "$1" -alpha off "${args[@]}" null: |
    awk -F'[ ,:()]+' '
      /^#/ { if (rows++) print (last == "" ? -1 : last); last = ""; next }
      $3 > 40 || $4 > 40 || $5 > 40 { last = $1 }
      END { if (rows) print (last == "" ? -1 : last) }'
}

# Mean R G B (0-255) of an area.
mean_rgb() {  # image left top right bottom
  convert "$1" -alpha off -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage \
    -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:
}

# The largest R G B (0-255) of each of many areas of one image, in one pass: lines "LEFT TOP
# RIGHT BOTTOM" on stdin, one "R G B" a line on stdout.
max_rgbs() {  # image
  local -a args=()
  local l t r b
  while read -r l t r b; do
    args+=("(" +clone -crop "$((r - l))x$((b - t))+$l+$t" +repage
      -format '%[fx:int(255*maxima.r)] %[fx:int(255*maxima.g)] %[fx:int(255*maxima.b)]\n' -write info:- +delete ")")
  done
  [ "${#args[@]}" -eq 0 ] || convert "$1" -alpha off "${args[@]}" null:
}

# Whether two images differ inside an area (in more than a few pixels).
area_differs() {  # image image left top right bottom
  local n
  n=$(compare -metric AE -fuzz 2% -extract "$(($5 - $3))x$(($6 - $4))+$3+$4" "$1" "$2" null: 2>&1 || true)
  [[ "$n" =~ ^[0-9.e+]+$ ]] || fail "compare could not compare $(basename "$1") and $(basename "$2"): $n"
  awk -v n="$n" 'BEGIN { exit !(n > 4) }'
}

# Probes of one image in one pass, from lines "X Y R G B TOLERANCE WHAT..." on stdin;
# prints "WHAT: pixel (X, Y) is R,G,B, not R,G,B" for each that fails, nothing when all
# pass.
probe_all() {  # image
  local -a probes=()
  local line format=
  while IFS= read -r line; do
    probes+=("$line")
    read -r x y _ <<<"$line"
    format+="%[pixel:p{$x,$y}]\n"
  done
  [ "${#probes[@]}" -gt 0 ] || return 0
  local i=0 got x y r g b tol what gr gg gb
  while IFS= read -r got; do
    read -r x y r g b tol what <<<"${probes[$i]}"
    i=$((i + 1))
    IFS=, read -r gr gg gb <<<"$(rgb_words <<<"$got")"
    if ! [[ "$gr$gg$gb" =~ ^[0-9]+$ ]] || ! within "$gr" "$r" "$tol" || ! within "$gg" "$g" "$tol" ||
      ! within "$gb" "$b" "$tol"; then
      echo "$what: pixel ($x, $y) is $got, not $r,$g,$b"
    fi
  done < <(convert "$1" -format "$format" info:)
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
  echo "gallery e2e: ${SECONDS} s: the $2 page"
  e2e_press_until "$1" "ready page=$2" 60
  e2e_shot_noted "$2-ready" 30 e2e_noted overlay_drawn
  [ "$shot_ok" = 0 ] || fail "the overlay area (3,3)-(40,16) of the $2 page shows no cyan or red text"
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
echo "gallery e2e: ${SECONDS} s: the buttons page"

# --- buttons --------------------------------------------------------------------------

# Every glyph in its normal key colour, the disabled ones in theirs (or in the grey copy
# of the normal one when their kind names no disabled sprite); the captions in their
# style's colour.
glyph_probes() {
  local id normal disabled on look x y r g b grey l t dx dy
  read_bounds
  while read -r _ id normal disabled on; do
    [ -n "${placed[$id]:-}" ] || continue
    look=$normal
    [ "$on" = 1 ] || [ "$disabled" = - ] || look=$disabled
    [ -n "${key_rgb[$look]:-}" ] || fail "no key colour for '$look' in $keys_file"
    # key_point without a subshell: the sprite's hot spot at the control's top-left corner.
    read -r l t _ <<<"${placed[$id]}"
    read -r dx dy <<<"${key_at[$look]}"
    x=$((l + dx)) y=$((t + dy))
    if [ "$on" = 1 ]; then
      echo "$x $y ${key_rgb[$normal]} 2 the glyph $id in its normal look ($normal)"
    elif [ "$disabled" != - ]; then
      echo "$x $y ${key_rgb[$disabled]} 2 the disabled glyph $id ($disabled)"
    else
      # The grey copy weighs the channels as the texture cache does: (6 B + 3 G + R) / 10.
      read -r r g b <<<"${key_rgb[$normal]}"
      grey=$(((6 * b + 3 * g + r) / 10))
      echo "$x $y $grey $grey $grey 2 the disabled glyph $id in the grey of $normal"
    fi
  done < <(grep '^glyph ' "$out/facts.txt")
}
glyph_probes >"$out/glyph-probes.txt"
[ "$(wc -l <"$out/glyph-probes.txt")" -ge 20 ] ||
  fail "only $(wc -l <"$out/glyph-probes.txt") glyphs of the layout printed their bounds"
glyphs_drawn() { [ -z "$(probe_all "$1" <"$out/glyph-probes.txt")" ]; }
e2e_shot_noted buttons-start 30 e2e_noted glyphs_drawn
a=$shot
overlay_drawn "$a" || fail "the overlay area (3,3)-(40,16) of the buttons page shows no cyan or red text"
[ "$shot_ok" = 0 ] || fail "$(probe_all "$a" <"$out/glyph-probes.txt")"

caption_areas=()
read_bounds
while read -r _ id _ normal _ disabled on; do
  [ -n "${placed[$id]:-}" ] || continue
  colour=$normal
  [ "$on" = 1 ] || colour=$disabled
  caption_areas+=("$id $colour ${placed[$id]} ${colour//,/ } 2")
done < <(grep '^button ' "$out/facts.txt")
paste -d' ' <(printf '%s\n' "${caption_areas[@]}") <(printf '%s\n' "${caption_areas[@]}" | cut -d' ' -f3- |
  count_colours "$a") >"$out/caption-counts.txt"
while read -r id colour _ _ _ _ _ _ _ _ n; do
  [ "$n" -ge 8 ] || fail "the caption of $id shows $n pixels of its colour $colour"
done <"$out/caption-counts.txt"

# The pointer on a glyph, then on a captioned button: the glyph's hover key colour, the
# caption's hover colour once the fade has run, and the drawn cursor's own key colour at
# the table's offset from the pointer. The pointer stays right of and below the key
# patches, so the cursor drawn there covers none of them.
read -r gl gt gr gb <<<"$(bounds glyph_0_click)"
move_to $((gl + 29)) $((gt + 29))
wait_line "mouse_enter id=glyph_0_click" 30
glyph_hovered() { shows_key glyph_0_click btn_round_hover "$1"; }
e2e_shot_noted buttons-hover-glyph 30 e2e_noted glyph_hovered
h=$shot
[ "$shot_ok" = 0 ] || expect_key "$h" glyph_0_click btn_round_hover "the glyph under the pointer"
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
e2e_shot_noted buttons-hover-caption 30 e2e_noted caption_hovered
h=$shot
[ "$shot_ok" = 0 ] ||
  fail "the caption of button_0_click under the pointer is not wholly in its hover colour $hover"
# shellcheck disable=SC2046
expect_pixel "$h" $((px + dx)) $((py + dy)) $(key cursor_arrow) 2 "the default cursor at the pointer"

echo "gallery e2e: ${SECONDS} s: LOCK, RADIO and the check box"
# LOCK: clicked, it stays down after the pointer has gone.
read -r x y <<<"$(centre glyph_lock_lock)"
move_to $((x + 9)) $((y + 9))
wait_line "mouse_enter id=glyph_lock_lock" 30
click_on glyph_lock_lock
wait_line "click id=glyph_lock_lock" 30
wait_line "lock id=glyph_lock_lock" 30
move_to 1020 760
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
e2e_click_seen 30
wait_line "check_changed id=check checked=1" 30
move_to 1020 760
buttons_pressed() {
  box_marked "$1" && shows_key glyph_lock_lock btn_square_pressed "$1" &&
    shows_key glyph_lock_radio btn_square_pressed "$1" && shows_key glyph_0_radio btn_round_normal "$1"
}
e2e_shot_noted buttons-pressed 30 e2e_noted buttons_pressed
p=$shot
if [ "$shot_ok" != 0 ]; then
  box_marked "$p" || fail "the checked box shows no pixels of its mark's colour ($mark)"
  expect_key "$p" glyph_lock_lock btn_square_pressed "the LOCK glyph after its click, the pointer gone"
  expect_key "$p" glyph_lock_radio btn_square_pressed "the radio chosen second"
  expect_key "$p" glyph_0_radio btn_round_normal "the radio chosen first, let go"
fi
grep -qx "unlock id=glyph_lock_lock" "$stdout_file" && fail "the LOCK glyph was unlocked"
grep -qx "unlock id=glyph_lock_radio" "$stdout_file" && fail "the radio chosen second was let go"

# --- values ---------------------------------------------------------------------------

open_page F2 values
v=$(shot values-start)

# The LINEAR bars of the default kind end where their share says (the crest rides lower
# down, so the bar's second row shows the edge alone); the discrete kinds draw no bar of
# their own, only their crest, and these kinds have none; the MULTI_IMAGE bar shows the
# stage of its share; the colour stage at 75 % tints the bar as the kind's stages say,
# seen against the same texel of the bar at 100 %.
# The rows and areas of every bar are read from one decode each.
read_bounds
for share in 25 50 75 100; do
  for id in "progress_0_$share" "progress_single_$share" "progress_multiple_$share"; do
    [ -n "${placed[$id]:-}" ] || fail "no bounds line for $id"
  done
done
mapfile -t edges < <(for share in 25 50 75 100; do
  read -r l t r b <<<"${placed[progress_0_$share]}"
  echo "$l $((t + 1)) $((r - l + 20))"
done | last_lits "$v")
mapfile -t cells < <(for share in 25 50 75 100; do
  for discrete in single multiple; do echo "${placed[progress_${discrete}_$share]}"; done
done | max_rgbs "$v")
[ "${#edges[@]}" = 4 ] && [ "${#cells[@]}" = 8 ] || fail "ImageMagick could not read the bars of $(basename "$v")"
for share in 25 50 75 100; do
  read -r l t r b <<<"${placed[progress_0_$share]}"
  edge=${edges[share / 25 - 1]}
  expected=$(((r - l) * share / 100 - 1))
  within "$edge" "$expected" 2 || fail "the LINEAR bar at $share % ends at +$edge, not +$expected (within 2 px)"
  for discrete in single multiple; do
    read -r mr mg mb <<<"${cells[0]}"
    cells=("${cells[@]:1}")
    [ $((mr + mg + mb)) -le 60 ] || fail "the discrete bar progress_${discrete}_$share draws cells ($mr,$mg,$mb)"
  done
  stage=$((share / 25 - 1))
  expect_key "$v" "progress_images_$share" "progress_stage_$stage" "the MULTI_IMAGE bar at $share %"
done
read -r l t _ _ <<<"$(bounds progress_0_75)"
read -r l100 t100 _ _ <<<"$(bounds progress_0_100)"
IFS=, read -r c75r c75g c75b <<<"$(grep '^tint 0 75 ' "$out/facts.txt" | cut -d' ' -f4)"
IFS=, read -r c100r c100g c100b <<<"$(grep '^tint 0 100 ' "$out/facts.txt" | cut -d' ' -f4)"
for column in 30 60 90; do
  IFS=, read -r fr fg fb <<<"$(pixel "$v" $((l100 + column)) $((t100 + 8)))"
  expect_pixel "$v" $((l + column)) $((t + 8)) $((fr * c75r / c100r)) $((fg * c75g / c100g)) \
    $((fb * c75b / c100b)) 5 "the LINEAR bar's colour stage at 75 % ($c75r,$c75g,$c75b)"
done

# The inline track bar (the one with a filled part): its thumb dragged to the left end,
# then from there to the middle. The fill reaches the thumb, and the back shows past it.
read -r tl tt tr tb <<<"$(bounds track_inline)"
row=$(((tt + tb) / 2))
thumb_half=8
track_start=$((tl + thumb_half))
track_length=$((tr - tl - 2 * thumb_half))
track_value() {
  local last
  last=$(grep "^value_changed id=track_inline " "$stdout_file" | tail -n1)
  echo "${last##*value=}"
}
drag_track() {  # from_x to_x
  local x=$1 step=8
  move_to "$1" "$row"
  wait_line "mouse_enter id=track_inline" 30
  local downs
  downs=$(grep -cx -- 'mouse_down button=0' "$stdout_file" || true)
  xdotool mousedown 1
  # The thumb is taken where the gallery saw the press.
  e2e_wait_count 'mouse_down button=0' $((downs + 1)) 30
  [ "$2" -lt "$1" ] && step=-8
  while [ $(((x - $2) * step)) -lt 0 ]; do
    x=$((x + step))
    [ $(((x - $2) * step)) -gt 0 ] && x=$2
    move_to "$x" "$row"
    sleep 0.03
  done
  sleep 0.2
  xdotool mouseup 1
}
drag_track $((track_start + track_length / 2)) "$tl"
for _ in $(seq 500); do [ "$(track_value)" = 0 ] && break; sleep 0.02; done
[ "$(track_value)" = 0 ] || fail "the track bar dragged to its left end reports $(track_value), not 0"
drag_track "$track_start" $((track_start + track_length / 2))
move_to 1020 760
for _ in $(seq 500); do within "$(track_value)" 50 10 && break; sleep 0.02; done
value=$(track_value)
within "$value" 50 10 || fail "the drag to the middle ended at $value, not 50 within one step (10)"
centre_x=$((track_start + track_length * value / 100))
read -r fill_r fill_g fill_b <<<"$(texel track_fill 0 6)"
read -r back_r back_g back_b <<<"$(texel track_back 0 6)"
filled() {
  matches "$1" $((centre_x - thumb_half - 2)) "$row" "$fill_r" "$fill_g" "$fill_b" 3 &&
    matches "$1" $((centre_x + thumb_half + 2)) "$row" "$back_r" "$back_g" "$back_b" 3
}
e2e_shot_noted values-dragged 30 e2e_noted filled
d=$shot
if [ "$shot_ok" != 0 ]; then
  expect_pixel "$d" $((centre_x - thumb_half - 2)) "$row" "$fill_r" "$fill_g" "$fill_b" 3 "the fill just left of the thumb"
  expect_pixel "$d" $((centre_x + thumb_half + 2)) "$row" "$back_r" "$back_g" "$back_b" 3 "the back just right of the thumb"
fi

# + three times: the gallery's value 1, 2, 3; the indicator's number winds to it and its
# bar twin, hidden at zero, shows a bar (right of its 24-pixel icon).
read -r il it ir ib <<<"$(bounds indicator_coins)"
coins_text=(20 "$it" 200 "$ib")
for n in 1 2 3; do
  e2e_press_until KP_Add "value_changed id=gallery_coins value=$n" 30
done
# Placed once it shows: its bar lies right of its 24-pixel icon, 4 px down.
read -r bl bt br bb <<<"$(bounds indicator_coins_bar)"
[ "$br" -gt "$bl" ] || fail "the coins' bar indicator did not show after + three times"
bar_row=$((bt + 5))
bar_before=$(last_lit "$d" $((bl + 28)) "$bar_row" 200)
wound() {
  area_differs "$d" "$1" "${coins_text[@]}" && [ "$(last_lit "$1" $((bl + 28)) "$bar_row" 200)" -gt 10 ]
}
e2e_shot_noted values-coins 30 e2e_noted wound
w=$shot
[ "$shot_ok" = 0 ] || area_differs "$d" "$w" "${coins_text[@]}" || fail "the coins indicator's number did not change after + three times"
bar_after=$(last_lit "$w" $((bl + 28)) "$bar_row" 200)
[ "$bar_after" -gt "$bar_before" ] && [ "$bar_after" -gt 10 ] ||
  fail "the coins' bar indicator is no longer after + three times ($bar_before, then $bar_after)"

# --- media ----------------------------------------------------------------------------

open_page F4 media
move_to 1020 760

# Frames of an animation seen in its area, by their key colours (each frame's is its
# own), e2e_noted in frame_seen and in a file as "ID:FRAME" lines; both animations from one
# decode of a screenshot.
: >"$out/frames-seen.txt"
declare -A frame_seen
frames_seen() {  # image
  local -a areas=() names=()
  local what id alias frames frame i=0 n
  read_bounds
  for what in "anim_grid sample_anim 8" "anim_frames sample_frames 4"; do
    read -r id alias frames <<<"$what"
    [ -n "${placed[$id]:-}" ] || fail "no bounds line for $id"
    for ((frame = 0; frame < frames; frame++)); do
      [ -n "${key_rgb[$alias:$frame]:-}" ] || fail "no key colour for '$alias:$frame' in $keys_file"
      areas+=("${placed[$id]} ${key_rgb[$alias:$frame]} 1")
      names+=("$id:$frame")
    done
  done
  while read -r n; do
    if [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 9 ]; then
      frame_seen[${names[i]}]=1
      echo "${names[i]}" >>"$out/frames-seen.txt"
    fi
    i=$((i + 1))
  done < <(printf '%s\n' "${areas[@]}" | count_colours "$1")
}
frames_of() {  # id: how many different frames were seen
  local name n=0
  for name in "${!frame_seen[@]}"; do
    [[ "$name" != "$1:"* ]] || n=$((n + 1))
  done
  echo "$n"
}
two_frames_each() {  # image
  frames_seen "$1"
  [ "$(frames_of anim_grid)" -ge 2 ] && [ "$(frames_of anim_frames)" -ge 2 ]
}
e2e_shot_noted media-animations 60 e2e_noted two_frames_each
m=$shot
[ "$shot_ok" = 0 ] ||
  fail "the animations showed fewer than two frame key colours each: $(sort -u "$out/frames-seen.txt" | tr '\n' ' ')"

# The clip's top half is red in every picture.
read -r vl vt vr vb <<<"$(bounds video)"
video_red() {
  matches "$1" $(((vl + vr) / 2)) $((vt + 6)) 255 0 0 24 && matches "$1" $((vl + 10)) $((vt + 10)) 255 0 0 24
}
e2e_shot_noted media-video 30 e2e_noted video_red
m=$shot
[ "$shot_ok" = 0 ] || expect_pixel "$m" $(((vl + vr) / 2)) $((vt + 6)) 255 0 0 24 "the video's top rows"

# Emitters: the additive one adds light on every channel (its brightest pixels outshine
# the page's); the alpha one covers the page without going past its particles' own
# colour, as blending does and adding would not.
# The page behind: a strip at the right edge that nothing of the page covers.
read -r ax ay <<<"$(centre emitter_additive)"
read -r x y <<<"$(centre emitter_alpha)"
mapfile -t brightest < <(printf '%s\n' "1004 100 1024 300" "$((ax - 70)) $((ay - 70)) $((ax + 70)) $((ay + 70))" |
  max_rgbs "$m")
[ "${#brightest[@]}" = 2 ] || fail "ImageMagick could not read the emitters' areas of $(basename "$m")"
read -r bg_r bg_g bg_b <<<"${brightest[0]}"
read -r ar ag ab <<<"${brightest[1]}"
[ "$ar" -gt "$bg_r" ] && [ "$ag" -gt "$bg_g" ] && [ "$ab" -gt "$bg_b" ] ||
  fail "the additive emitter's area ($ar,$ag,$ab) is not brighter than the page ($bg_r,$bg_g,$bg_b) on every channel"
# The additive emitter's sparks fly into the alpha one's area now and then: strongly
# coloured, they are left out (the alpha particles are grey, and so is what blending them
# over the dark page gives, or adding them would).
read -r sr sg sb <<<"$(convert "$m" -alpha off -crop 140x140+$((x - 70))+$((y - 70)) +repage \
  -fx 'max(r, max(g, b)) - min(r, min(g, b)) > 0.25 ? 0 : u' \
  -format '%[fx:int(255*maxima.r)] %[fx:int(255*maxima.g)] %[fx:int(255*maxima.b)]' info:)"
[[ "$sr $sg $sb" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] ||
  fail "ImageMagick could not read the alpha emitter's area of $(basename "$m")"
IFS=, read -r pr pg pb <<<"$(grep '^emitter emitter_alpha ' "$out/facts.txt" | head -n1 | cut -d' ' -f4)"
[ $((sr + sg + sb)) -gt $((bg_r + bg_g + bg_b + 30)) ] || fail "the alpha emitter's area shows no particle"
[ "$sr" -le $((pr + 3)) ] && [ "$sg" -le $((pg + 3)) ] && [ "$sb" -le $((pb + 3)) ] ||
  fail "the alpha emitter's area ($sr,$sg,$sb) goes past its particles' colour ($pr,$pg,$pb)"

# --- dialog ---------------------------------------------------------------------------

open_page F5 dialog
move_to 1020 760
before=$(shot dialog-before)
# The popup prints its bounds only once it shows: its panel's place comes from the layout.
place() {  # id: "LEFT TOP RIGHT BOTTOM"
  local line
  line=$(grep "^place $1 " "$out/facts.txt") || fail "the layout places no '$1'"
  echo "${line#"place $1 "}"
}
read -r pl pt pr pb <<<"$(place popup_panel)"
# The middle of the panel: the opening grows from the centre, so it is covered throughout.
mid=($((((pl + pr) / 2) - 30)) $((((pt + pb) / 2) - 20)) $((((pl + pr) / 2) + 30)) $((((pt + pb) / 2) + 20)))
read -r bg_r bg_g bg_b <<<"$(mean_rgb "$before" "${mid[@]}")"
mids=()
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool keydown d
shot_at=0
while [ "$(grep -cx "dialog_opened id=popup" "$stdout_file" || true)" = 0 ]; do
  kill -0 "$demo_pid" 2>/dev/null || fail "the gallery ended while its dialog opened"
  [ "$shot_at" -lt 100 ] || fail "no 'dialog_opened id=popup' after 100 screenshots"
  shot_at=$((shot_at + 1))
  image=$out/dialog-opening-$shot_at.png
  import -window "$window" "$image" || fail "import could not capture the window"
  # Taken before the line was printed: kept, unless it already shows the opened dialog.
  grep -qx "dialog_opened id=popup" "$stdout_file" || mids+=("$image")
done
xdotool keyup d
sleep 0.3
opened=$(shot dialog-opened)
sleep 0.5
steady=$(shot dialog-steady)
read -r fin_r fin_g fin_b <<<"$(mean_rgb "$steady" "${mid[@]}")"
area_differs "$opened" "$steady" "$pl" "$pt" "$pr" "$pb" && fail "the opened dialog still changed after dialog_opened"
area_differs "$before" "$opened" "${mid[@]}" || fail "the opened dialog does not show over the page"
between() {  # value one other
  local low=$(($2 < $3 ? $2 : $3)) high=$(($2 > $3 ? $2 : $3))
  [ "$1" -ge $((low - 6)) ] && [ "$1" -le $((high + 6)) ]
}
mid_opening=0
for image in "${mids[@]}"; do
  read -r r g b <<<"$(mean_rgb "$image" "${mid[@]}")"
  between "$r" "$bg_r" "$fin_r" && between "$g" "$bg_g" "$fin_g" && between "$b" "$bg_b" "$fin_b" ||
    fail "$(basename "$image"), taken while the dialog opened, shows ($r,$g,$b) in its middle, not between the page ($bg_r,$bg_g,$bg_b) and the panel ($fin_r,$fin_g,$fin_b)"
  within "$r" "$bg_r" 2 && within "$g" "$bg_g" 2 && within "$b" "$bg_b" 2 && continue
  within "$r" "$fin_r" 2 && within "$g" "$fin_g" 2 && within "$b" "$fin_b" 2 && continue
  mid_opening=$((mid_opening + 1))
done
echo "gallery e2e: ${#mids[@]} screenshot(s) before dialog_opened, $mid_opening of them mid-opening"

# The pointer rests on the hint button until the hint shows; then Esc closes the dialog
# backwards and the page shows again.
read -r x y <<<"$(centre popup_hint_button)"
move_to $((x + 50)) $((y + 6))
wait_line "mouse_enter id=popup_hint_button" 30
read -r hl ht hr hb <<<"$(place hint:popup_hint_button)"
hint_shown() { area_differs "$steady" "$1" "$hl" "$ht" "$hr" "$hb"; }
e2e_shot_noted dialog-hint 30 e2e_noted hint_shown
[ "$shot_ok" = 0 ] || fail "no hint showed in ($hl,$ht)-($hr,$hb) while the pointer rested on the hint button"
move_to 1020 760
e2e_press_until Escape "dialog_closed id=popup" 30
page_again() { ! area_differs "$before" "$1" "$pl" "$pt" "$pr" "$pb"; }
e2e_shot_noted dialog-closed 30 e2e_noted page_again
[ "$shot_ok" = 0 ] || fail "the page does not show again where the dialog was after it closed"

# --- 3d -------------------------------------------------------------------------------

open_page F6 3d
move_to 1020 760
# The object's faces: colours that cover at least 300 pixels of its box, other than the
# page's. Lit from one side, two of them differ in brightness.
faces() {  # image: the brightness (R+G+B) of each face, one a line
  local l t r b
  read -r l t r b <<<"$(bounds object3d)"
  convert "$1" -alpha off -crop "$((r - l))x$((b - t))+$l+$t" +repage -format %c histogram:info:- |
    sed -E 's/^ *([0-9]+):[^(]*\( *([0-9.]+), *([0-9.]+), *([0-9.]+).*/\1 \2 \3 \4/' |
    awk '$1 >= 300 && $2 + $3 + $4 > 60 { print int($2 + $3 + $4) }' | sort -n
}
lit() {  # image
  local shades
  shades=$(faces "$1")
  [ "$(echo "$shades" | grep -c .)" -ge 2 ] && [ $(($(echo "$shades" | tail -n1) - $(echo "$shades" | head -n1))) -ge 24 ]
}
e2e_shot_noted 3d-object 30 e2e_noted lit
o=$shot
[ "$shot_ok" = 0 ] || fail "the 3D object's box shows no lit and shaded faces: $(faces "$o" | tr '\n' ' ')"

# --- text -----------------------------------------------------------------------------

open_page F3 text
move_to 1020 760

# Every label of the page shows pixels in its style's colour (the typing line once it
# has typed some).
labels_drawn() {  # image
  local id style
  read_bounds
  while read -r _ _ id style; do
    [ -n "${placed[$id]:-}" ] || fail "no bounds line for $id"
    [ -n "${style_colour[$style]:-}" ] || fail "no style '$style' in the language en"
    echo "${placed[$id]} ${style_colour[$style]} 2"
  done < <(grep '^label text ' "$out/facts.txt") | count_colours "$1" |
    paste - <(grep '^label text ' "$out/facts.txt" | cut -d' ' -f3) | awk '$1 < 5 { print $2 }' >"$out/undrawn-label.txt"
  [ ! -s "$out/undrawn-label.txt" ]
}
check_labels() {  # name: sets shot
  e2e_shot_noted "$1" 30 e2e_noted labels_drawn
  [ "$shot_ok" = 0 ] ||
    fail "labels show no pixel of their style's colour in $(basename "$shot"): $(tr '\n' ' ' <"$out/undrawn-label.txt")"
}
check_labels text-en
en_shot=$shot

# Where pixels of a colour lie inside an area: "LEFT TOP RIGHT BOTTOM" of their box.
colour_box() {  # image left top right bottom r g b
  local box w h x y
  box=$(convert "$1" -alpha off -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -fuzz 2% \
    -fill black +opaque "rgb($6,$7,$8)" -fill white -opaque "rgb($6,$7,$8)" -format %@ info:)
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no pixel of $6,$7,$8 in ($2,$3)-($4,$5)"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  echo "$(($2 + x)) $(($3 + y)) $(($2 + x + w)) $(($3 + y + h))"
}

# The shadow: the choice buttons' captions (style button) cast it on their panels. Where a
# caption's white pixel casts it onto bare panel, that pixel is the panel of the next
# button (same panel, other caption) darkened by the shadow's alpha. The title's shadow
# falls on the dark page, where it cannot show.
read -r _ _ shadow_alpha sdx sdy < <(grep '^shadow button ' "$out/facts.txt") || fail "the style button has no shadow"
# The pixels of both buttons' areas (the size of choices/1's) as lines "A|B X,Y: ...",
# from one decode of the image, for shadow_pixels to read at both offsets.
choice_pixels() {  # image
  local l1 t1 r1 b1 l2 t2
  read -r l1 t1 r1 b1 <<<"$(bounds choices/1)"
  read -r l2 t2 _ _ <<<"$(bounds choices/2)"
  convert "$1" -alpha off \
    "(" +clone -crop "$((r1 - l1))x$((b1 - t1))+$l1+$t1" +repage -write txt:- +delete ")" \
    "(" +clone -crop "$((r1 - l1))x$((b1 - t1))+$l2+$t2" +repage -write txt:- +delete ")" null: |
    awk '/^#/ { n++ } { print (n == 1 ? "A " : "B ") $0 }'
}
shadow_pixels() {  # choice_pixels' file, dx dy: pixels of choices/1 that are choices/2's panel under the shadow
  awk -F'[ ,:()]+' -v ox="$2" -v oy="$3" -v keep="$(awk -v a="$shadow_alpha" 'BEGIN { print 1 - a / 255 }')" '
    $2 == "#" { next }
    { v[$1, $2, $3] = $4 " " $5 " " $6 }
    END {
      n = 0
      for (k in v) {
        split(k, p, SUBSEP)
        if (p[1] != "A") continue
        x = p[2]; y = p[3]
        split(v["A", x - ox, y - oy], t, " ")
        if (t[1] < 250 || t[2] < 250 || t[3] < 250) continue
        split(v["A", x, y], a, " "); split(v["B", x, y], b, " "); split(v["B", x - ox, y - oy], c, " ")
        if (b[1] + b[2] + b[3] > 450 || c[1] + c[2] + c[3] > 450 || b[1] < 20 || b[2] < 20 || b[3] < 20) continue
        ok = 1
        for (i = 1; i <= 3; i++) { r = a[i] / b[i]; if (r < keep - 0.08 || r > keep + 0.08) ok = 0 }
        n += ok
      }
      print n
    }' "$1"
}
choice_pixels "$en_shot" >"$out/choice-pixels.txt"
cast=$(shadow_pixels "$out/choice-pixels.txt" "${sdx%.*}" "${sdy%.*}")
against=$(shadow_pixels "$out/choice-pixels.txt" $((-${sdx%.*})) $((-${sdy%.*})))
[ "$cast" -ge 3 ] && [ "$cast" -gt "$against" ] ||
  fail "the captions cast $cast shadow pixels at their offset (${sdx%.*},${sdy%.*}), $against the other way"

# Right alignment: the text ends within 2 px of its box's right edge.
read -r l t r b <<<"$(bounds text_right)"
# shellcheck disable=SC2046
read -r _ _ ink_right _ <<<"$(colour_box "$en_shot" "$l" "$t" "$r" "$b" $(style_rgb right))"
within "$ink_right" "$r" 2 || fail "the right-aligned text ends at $ink_right, not within 2 px of its box edge $r"

# The paragraph wraps into three rows of text: bands of rows with bright pixels (it
# stands on the dark page).
text_rows() {  # image id
  local l t r b
  read -r l t r b <<<"$(bounds "$2")"
  convert "$1" -alpha off -crop "$((r - l))x$((b - t))+$l+$t" +repage -colorspace gray -threshold 40% \
    -scale "1x$((b - t))!" txt:- |
    awk -F'[ ,:()]+' 'NR > 1 { lit = ($3 > 0); if (lit && !was) bands++; was = lit } END { print bands + 0 }'
}
rows=$(text_rows "$en_shot" text_paragraph)
[ "$rows" = 3 ] || fail "the paragraph spans $rows rows of text, not 3"

# The languages: L twice shows German, then Russian; the labels are laid out again in
# each, most of them at widths of their own.
widths() {
  local id l t r b
  read_bounds
  while read -r _ _ id _; do
    [ -n "${placed[$id]:-}" ] || fail "no bounds line for $id"
    read -r l t r b <<<"${placed[$id]}"
    echo "$id $((r - l))"
  done < <(grep '^label text ' "$out/facts.txt")
}
echo "gallery e2e: ${SECONDS} s: German and Russian"
widths >"$out/widths-en.txt"
previous=en
for language in de ru; do
  e2e_press_until l "ready page=text" 60
  check_labels "text-$language"
  widths >"$out/widths-$language.txt"
  changed=$(paste "$out/widths-$previous.txt" "$out/widths-$language.txt" | awk '$2 != $4' | wc -l)
  [ "$changed" -ge 5 ] || fail "only $changed labels changed width from $previous to $language"
  previous=$language
done

echo "gallery e2e: ${SECONDS} s: the edit"
# The edit: clicked, typed into, and done with Return; its text shows in its box.
read -r el et er eb <<<"$(bounds edit)"
# shellcheck disable=SC2046
ink_before=$(count_colour "$(shot text-edit-before)" "$el" "$et" "$er" "$eb" $(style_rgb edit) 2)
move_to $((el + 20)) $(((et + eb) / 2))
wait_line "mouse_enter id=edit" 30
e2e_click_seen 30
wait_line "click id=edit" 30
xdotool type --delay 150 "zant 42"
wait_line "text_changed id=edit text=zant 42" 30
xdotool key Return
wait_line "text_done id=edit text=zant 42" 30
move_to 1020 760
# shellcheck disable=SC2046
typed() { [ "$(count_colour "$1" "$el" "$et" "$er" "$eb" $(style_rgb edit) 2)" -ge $((ink_before + 20)) ]; }
e2e_shot_noted text-edit-typed 30 e2e_noted typed
[ "$shot_ok" = 0 ] || fail "the edit box shows no more text pixels after typing than before ($ink_before)"

# --- the end: SIGTERM, and the music in the audio file ----------------------------------

echo "gallery e2e: ${SECONDS} s: SIGTERM"
e2e_end_within term 30000
[ -s "$out/audio.raw" ] || fail "the disk audio driver wrote nothing"
# The disk driver writes the mixer's float stereo at 44100 Hz.
rms=$(sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/audio.raw" -n stat 2>&1 |
  awk '/RMS +amplitude/ {print $3}')
awk -v v="$rms" 'BEGIN { exit !(v >= 0.01) }' || fail "the audio written while the music played is silent (RMS $rms)"
# Ten seconds of it stay to listen to; the raw file (tens of MB) goes.
sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/audio.raw" -b 16 "$out/music.flac" trim 0 10 ||
  fail "sox could not keep the music"
rm -f "$out/audio.raw"

# No letter of the three languages was missing from the fonts.
log=$(find "$out/home" -name log.html | head -n1)
[ -n "$log" ] || fail "the gallery wrote no log.html under $out/home"
if grep -o 'unicode symbol[^<]*' "$log" >"$out/missing-letters.txt"; then
  fail "the log names letters the fonts lack: $(head -n3 "$out/missing-letters.txt")"
fi
