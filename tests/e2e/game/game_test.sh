#!/usr/bin/env bash
# The game program as a player meets it, under a private Xvfb of 1280x1024, started from
# the repository root as `make run` starts it, with the real mixer writing to a file: a
# 1024x768 window, one copy only, the splash, the start-up steps and the program's end
# after them, and the log and config.xml it leaves. Then a copy of the program whose
# splash list the script writes: a long first picture with its sound, padded to its
# control, not stretched; Alt+Return to full screen; clicks that skip it; an item whose
# file lies outside the data, refused; a second picture; the full bar green through a long
# fade-out. Then copies without splash items: over a truncated config.xml (kept aside,
# replaced at exit), and over a broken settings file (status 1, nothing saved). Every wait
# is bounded generously; no row measures speed. Screenshots, logs and the program's stderr
# stay in OUT_DIR.
# Usage: game_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZPAK
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zpak=$4
e2e_name="game"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
export SDL_AUDIODRIVER=disk
e2e_reexec_under_xvfb game 1280x1024x24 "$0" "$@"
export SDL_DISKAUDIOFILE=$out/audio.raw

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html
count_in_log() { log_text | grep -cF -- "$1" || true; }

# 1. First start from the repository root.
cd "$root"
"$program" >"$out/game.out" 2>"$out/game.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window titled Quillomar"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1024x768 ] || fail "the window is $geometry, not 1024x768"
e2e_wait_log "$log" "Switch to scene Splash. " 60

# A second copy meanwhile: status 0, no second window, the log untouched.
second=0
timeout 30 "$program" >"$out/second.out" 2>"$out/second.err" || second=$?
[ "$second" = 0 ] || fail "the second copy ended with status $second"
windows=$(xdotool search --name "$caption" | wc -l)
[ "$windows" = 1 ] || fail "$windows windows titled Quillomar"

# The splash, the steps, and the program's end by itself.
game_end_after_start 120

# What the run left.
[ "$(count_in_log "Log on.")" = 1 ] || fail "the log holds $(count_in_log "Log on.") 'Log on.' lines"
[ "$(count_in_log "Engine initialized in")" = 1 ] || fail "the second copy touched the log"
log_text >"$out/log1.txt"
steps=("Emitters loading..." "Emitters loading 2..." "Emitters loading 3..." "Emitters loading 4..."
  "Emitters loading 5..." "Emitters loading 6..." "Emitters loading 7..." "Emitters loading 8..."
  "Depots creating..." "Profiles loading..." "Common gui creating..." "Common gui creating 2..."
  "Common city creating..." "Menu scene creating..." "City scene creating..." "Shop scene creating..."
  "Game scene creating..." "User data loading..." "Precache sounds...")
expect_in_order "$out/log1.txt" "the first run's log" "Engine initialized in" "Executable build information: " \
  "Version information:  game-code " "Initializing Quillomar..." "Config loading..." "Splash scene creating..." \
  "Switch to scene Splash. " "${steps[@]}" "Game initialized in" "Total init time" "Running Quillomar 0.1..." \
  "Exiting Quillomar..." "Saving config..." "Destroying game objects..." "All seems ok. Bye." "Log off."
# The common dialogs load in their two steps: every control a dialog looks up is in the
# shipped layouts (a missing one is a warning), under the shipped trophies switch.
sed -n '/Common gui creating\.\.\./,/Common city creating\.\.\./p' "$out/log1.txt" >"$out/log1_common_gui.txt"
[ -s "$out/log1_common_gui.txt" ] || fail "the first run's log has no common dialogs' steps"
! grep -E "(^|[[:space:]])(Error|Warning):" "$out/log1_common_gui.txt" ||
  fail "the common dialogs' load logged an error or a warning (log1_common_gui.txt)"
! grep -E "(^|[[:space:]])(Error|Warning):" "$out/log1.txt" || fail "the first run logged an error or a warning"
grep -q 'mus_vol="50" snd_vol="75" custom_cursor="1" windowed="1"' "$save/config.xml" ||
  fail "config.xml is not what the run left: $(cat "$save/config.xml")"
cp "$log" "$out/log1.html"

# 2. A copy whose splash list this script writes. The first picture fills its control's
# width and three quarters of its height, so its texture pads to the control's size; its
# two colours meet at 3/8 of the control's height, where a padded texture puts the border
# (a stretched one would put it at half the height).
read -r image_left image_top image_w image_h < <(game_layout_rect "$game_splash_layout" SplashDialog ID_IMAGE)
read -r bar_left bar_top bar_w bar_h < <(game_layout_rect "$game_splash_layout" InitDialog ID_PROGRESS)
top_rgb=200,40,150
bottom_rgb=40,160,200
outside_rgb=230,200,30
second_rgb=120,60,220
hex() { IFS=, read -r r g b <<<"$1" && printf '#%02x%02x%02x' "$r" "$g" "$b"; }
pictures=$out/pictures
mkdir -p "$pictures/E2e"
convert -size "${image_w}x$((image_h * 3 / 8))" "xc:$(hex "$top_rgb")" -size "${image_w}x$((image_h * 3 / 8))" \
  "xc:$(hex "$bottom_rgb")" -append "PNG24:$pictures/E2e/first.png" || fail "convert could not draw the first picture"
convert -size "${image_w}x$((image_h * 3 / 4))" "xc:$(hex "$second_rgb")" "PNG24:$pictures/E2e/second.png" ||
  fail "convert could not draw the second picture"
# The refused item's picture exists where its name leads: beside the program's folder.
convert -size "${image_w}x$((image_h * 3 / 4))" "xc:$(hex "$outside_rgb")" "PNG24:$out/outside.png" ||
  fail "convert could not draw the outside picture"
# The refused item would stand 60 s unskippable, the second one 3 s unskippable.
splashes='<?xml version="1.0" encoding="utf-8"?>
<Splashes>
  <Splash duration="60" fade_time="0.5" skippable_after_time="0.5">
    <Image file="E2e/first.png"/>
    <Sound file="Sounds/chime.wav"/>
  </Splash>
  <Splash duration="60" fade_time="0.5" skippable_after_time="60">
    <Image file="../outside.png"/>
  </Splash>
  <Splash duration="3" fade_time="0.3" skippable_after_time="3">
    <Image file="E2e/second.png"/>
  </Splash>
</Splashes>
'
# The init dialog fades for 2.5 s, so the full bar stands long enough to be seen.
slow_init=$(python3 - "$root/data/$game_splash_layout" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
text, n = re.subn(r'(<InitDialog\b[^>]*?\bfade_time=")[^"]*"', r'\g<1>2.5"', text)
if n != 1:
    sys.exit(1)
sys.stdout.write(text)
PY
) || fail "the splash layout has no InitDialog fade_time to lengthen"
game_overlay=$pictures game_copy "$out/splash" "$game_splash_list" "$splashes" "$game_splash_layout" "$slow_init"

# Screen coordinates of a point of the game's 1024x768 in an image of the whole window:
# the game scaled to fit (num/den) and centred, rounded to the nearest pixel.
at() {  # image x y → x y
  local e2e_raw e2e_raw_w e2e_raw_h num den
  e2e_decoded "$1" || return 1
  if ((e2e_raw_w * 768 <= e2e_raw_h * 1024)); then num=$e2e_raw_w den=1024; else num=$e2e_raw_h den=768; fi
  echo $(((e2e_raw_w * den - 1024 * num + (2 * $2 + 1) * num) / (2 * den))) \
    $(((e2e_raw_h * den - 768 * num + (2 * $3 + 1) * num) / (2 * den)))
}
# The point of each picture's colour checks: the middle of the first picture's top part and
# of its bottom part, in the game's coordinates.
mid_x=$((image_left + image_w / 2))
top_y=$((image_top + image_h * 3 / 16))
bottom_y=$((image_top + image_h * 9 / 16))
shows_at() {  # rgb x y image
  local x y r g b
  read -r x y < <(at "$4" "$2" "$3") || return 1
  IFS=, read -r r g b <<<"$1"
  matches "$4" "$x" "$y" "$r" "$g" "$b" 4
}
border_y=$((image_top + image_h * 3 / 8))
# Both colours, and each on its side of the border close to it: a frame drawn before the
# window's new size took effect is not the picture in its place.
first_picture() {  # image
  shows_at "$top_rgb" "$mid_x" "$top_y" "$1" && shows_at "$top_rgb" "$mid_x" $((border_y - 8)) "$1" &&
    shows_at "$bottom_rgb" "$mid_x" $((border_y + 8)) "$1" && shows_at "$bottom_rgb" "$mid_x" "$bottom_y" "$1"
}
# The first row below the picture's top that is no longer its top colour, down the middle.
border_row() {  # image
  convert "$1" -alpha off -depth 8 ppm:- | python3 -c "
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
w, h, at = int(head.group(1)), int(head.group(2)), head.end()
want = [int(v) for v in '$top_rgb'.split(',')]
for y in range($image_top + 4, h):
    p = data[at + (y * w + $mid_x) * 3: at + (y * w + $mid_x) * 3 + 3]
    if any(abs(a - b) > 8 for a, b in zip(p, want)):
        print(y)
        break"
}

export SDL_DISKAUDIOFILE=$out/splash.raw
"$out/splash/quillomar" >"$out/splash.out" 2>"$out/game.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window on the splash copy's start"
e2e_wait_log "$log" "Switch to scene Splash. " 60
# (a) The first picture, its border where the padded texture puts it.
e2e_shot_noted first 30 e2e_noted first_picture
[ "$shot_ok" = 0 ] || fail "the first picture did not show within 30 s: $(pixel "$shot" "$mid_x" "$top_y") at" \
  "($mid_x, $top_y), $(pixel "$shot" "$mid_x" "$bottom_y") at ($mid_x, $bottom_y) in first.png"
border=$(border_row "$shot")
{ [ -n "$border" ] && within "$border" "$border_y" 1; } ||
  fail "the first picture's border is at row ${border:-none}, not $border_y (first.png)"
# (b) Its sound, not the music: the music waits for the start-up.
level=$(game_sound_level "$out/splash.raw" peak)
awk -v v="$level" 'BEGIN { exit !(v >= 0.02) }' || fail "the first picture's sound is silent (peak $level)"
# (c) Full screen: the picture stays.
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool key alt+Return
e2e_wait_log "$log" "Application toggling to full screen mode..." 30
e2e_shot_noted full_screen 30 e2e_noted first_picture
[ "$shot_ok" = 0 ] || fail "the first picture is gone after Alt+Return (full_screen.png)"
[ "$(identify -format %wx%h "$shot")" = 1280x1024 ] || fail "Alt+Return did not fill the screen (full_screen.png)"
# (d) A click on the picture once a second skips it; the refused item never shows and the
# second picture follows. One process watches a point of the picture (off the cursor)
# straight from the server meanwhile: a screenshot on a loaded machine takes longer than the
# second picture stands.
read -r click_x click_y < <(at "$shot" "$mid_x" "$top_y")
read -r watch_x watch_y < <(at "$shot" $((image_left + image_w / 4)) "$top_y")
python3 -c "$e2e_drawn_poller" "$window" "$demo_pid" 20 "$watch_x" "$watch_y" 4 "$second_rgb" "$outside_rgb" \
  >"$out/watcher.txt" 2>/dev/null &
watcher=$!
# The first click once it watches (a loaded machine starts python slowly).
until grep -qx watching "$out/watcher.txt" 2>/dev/null || ! kill -0 "$watcher" 2>/dev/null; do e2e_nap 0.05; done
while kill -0 "$watcher" 2>/dev/null; do
  xdotool mousemove --window "$window" "$click_x" "$click_y" mousedown 1
  e2e_nap 0.1
  xdotool mouseup 1
  e2e_nap 0.9
done
status=0
wait "$watcher" || status=$?
case $status in
  10) ;;
  11) shot outside_shown >/dev/null; fail "the refused picture showed (outside_shown.png)" ;;
  3) fail "the program ended before the second picture showed" ;;
  4) shot no_second >/dev/null; fail "clicks did not bring the second picture within 20 s (no_second.png)" ;;
  *) fail "the window's pixels could not be read (status $status)" ;;
esac
# For the eye: the second picture, or its fade-out on a loaded machine.
shot second >/dev/null
[ "$(count_in_log "Splash: file name refused: ../outside.png.")" = 1 ] ||
  fail "the log does not refuse ../outside.png once"
# (e) After the last step the full bar's green spans a row through the fade-out.
green_row() {  # image: some row across the bar holds 200 green pixels or more within its ends
  local x0 y0 x1 y1
  read -r x0 y0 < <(at "$1" $((bar_left - 4)) "$bar_top") || return 1
  read -r x1 y1 < <(at "$1" $((bar_left + bar_w + 3)) $((bar_top + bar_h - 1))) || return 1
  convert "$1" -alpha off -depth 8 ppm:- | python3 -c "
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', data)
w, h, at = int(head.group(1)), int(head.group(2)), head.end()
x0, x1 = max($x0, 0), min($x1, w - 1)
# Green over red and blue, as the bar stays through most of the fade.
def green(p):
    return p[1] >= 40 and p[1] >= 1.5 * p[0] and p[1] >= 1.5 * p[2]
best = max(sum(green(data[i:i + 3]) for i in range(at + (y * w + x0) * 3, at + (y * w + x1 + 1) * 3, 3))
           for y in range(max($y0, 0), min($y1, h - 1) + 1))
sys.exit(0 if best >= 200 else 1)"
}
e2e_wait_log "$log" "Running Quillomar 0.1..." 60
e2e_shot_noted full_bar 30 e2e_noted green_row
[ "$shot_ok" = 0 ] || fail "no row of the bar showed 200 green pixels during the fade-out (full_bar.png)"
# (f) The program ends by itself and keeps the full screen.
game_end_after_start 60
grep -q 'mus_vol="50" snd_vol="75" custom_cursor="1" windowed="0"' "$save/config.xml" ||
  fail "config.xml does not keep the full screen: $(cat "$save/config.xml")"
cp "$log" "$out/log_splash.html"
sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$out/splash.raw" -b 16 "$out/splash.flac" ||
  fail "sox could not keep the splash's sound"
rm -f "$out/splash.raw"

# Copies without splash items from here on, their sound in one file.
export SDL_DISKAUDIOFILE=$out/quiet.raw
game_copy "$out/quiet" "${game_no_splash[@]}"

# 3. A truncated config.xml: kept aside, no crash, a valid file at exit.
printf '<?xml version="1.0"?>\n<Config mus_vol="80" snd_v' >"$save/config.xml"
cp "$save/config.xml" "$out/truncated.xml"
"$out/quiet/quillomar" >"$out/game3.out" 2>"$out/game.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window on the start over a truncated config.xml"
game_shot_start truncated_config
game_end_after_start 120
cmp -s "$out/truncated.xml" "$save/config.xml.bad" || fail "config.xml.bad is not the truncated file"
python3 -c 'import sys, xml.dom.minidom as m; m.parse(sys.argv[1])' "$save/config.xml" ||
  fail "config.xml after the exit does not parse"
cp "$log" "$out/log3.html"

# 4. A copy over a pak whose game settings do not parse: status 1, the crash line on
# stderr and in the log, nothing saved.
rm -f "$save/config.xml"
game_copy "$out/broken" "${game_no_splash[@]}" Settings/Scenes/Game/game_settings.xml '<GameSettings><Common'
"$out/broken/quillomar" >"$out/game4.out" 2>"$out/game4.err" &
demo_pid=$!
wait_demo 120
[ "$demo_status" = 1 ] || fail "the broken pak gave status $demo_status, not 1"
grep -q "game_settings.xml" "$out/game4.err" || fail "no crash line on stderr"
log_text | grep -q "Error" || fail "no error line in the log"
[ ! -e "$save/config.xml" ] || fail "the broken run wrote config.xml"
cp "$log" "$out/log4.html"
rm -f "$out/quiet.raw"
