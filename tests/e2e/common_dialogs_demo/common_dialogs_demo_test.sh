#!/usr/bin/env bash
# The intro and the outro as a player meets them, under a private Xvfb: I opens the intro
# and its frame and first picture show their key colours; a click (on the click zone over
# the pictures) jumps to the next skip point, so the next picture shows long before its
# script time, while the old screen stands upright over it, half faded on the way; a click
# with no skip point ahead changes nothing; Escape closes the intro, and I again plays it
# from the start; O opens the outro and Escape closes it; SIGTERM ends the demo with status
# 0 and a log without warnings. Key S held slows the dialogs to a 16th, so a screenshot
# catches the skip's half-second transition on a loaded machine. Then the shared dialogs:
# P opens the pause, whose sound bar's thumb dragged changes the sound volume and not the
# music and stands at its new place, and Escape closes it through its result 9; H opens
# the help, whose next-page button turns to pages 1 and 2, and its back button closes it
# (result 4); T opens a tutorial hint on a 180 x 180 target round the pointer, its panel
# placed beside the target where the hint's rules put it, the screen dimmed to a third
# outside the opening and clear at its centre, and its continue button closes it (result
# 2); D shows the top panel until its level time runs into the danger. Each dialog is shot
# once open, its frame in its key colour. Colours come from the build's key colour table,
# the pictures' places from the shipped scripts and the controls' from the bounds lines;
# every wait is bounded and waits for a line or a pixel state. Screenshots and the demo's
# lines stay in OUT_DIR.
# Usage: common_dialogs_demo_test.sh DEMO OUT_DIR WITH_XVFB KEY_COLOURS
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
keys=$4
caption='^Quillomar common dialogs demo$'
stdout_file=$out/demo.txt
here=$(cd "$(dirname "$0")" && pwd)
data=$(cd "$here/../../../data" && pwd)
fail() {
  echo "common_dialogs e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; grep -v '^bounds ' "$stdout_file" | tail -n 40 >&2; }
  [ -e "$out/demo.err" ] && { echo "--- $out/demo.err" >&2; tail -n 20 "$out/demo.err" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$here/../e2e_common.sh"
if [ -z "${ZANT_E2E_INSIDE:-}" ]; then
  command -v python3 >/dev/null || { echo "common_dialogs e2e: python3 is missing (scripts/install-deps.sh)" >&2; exit 1; }
  export SDL_AUDIODRIVER=dummy
fi
e2e_reexec_under_xvfb common_dialogs 1280x1024x24 "$0" "$@"
[ -s "$keys" ] || fail "no key colour table at $keys (the build's gui_key_colours target writes it)"

# Where a picture's key colour shows on the screen: its first item's place in the script
# plus the key's point in the sprite, and the colour, as "x y r g b".
key_point() {  # script picture_id
  python3 - "$data/$1" "$2" "$keys" <<'EOF'
import sys
import xml.etree.ElementTree as ET
script, wanted, table = sys.argv[1:4]
keys = {}
for line in open(table, encoding="utf-8"):
    f = line.split()
    if len(f) >= 4 and f[0] not in keys:
        keys[f[0]] = f[1:4]
for picture in ET.parse(script).getroot().iter("Picture"):
    if picture.get("id") != wanted:
        continue
    item = picture.find("Layer/Item")
    if item is None or item.get("alias") not in keys:
        sys.exit(1)
    hexa, kx, ky = keys[item.get("alias")]
    ox, oy = (float(v) for v in (item.get("offset") or "0 0").split())
    print(round(ox) + int(kx), round(oy) + int(ky), int(hexa[0:2], 16), int(hexa[2:4], 16), int(hexa[4:6], 16))
    sys.exit(0)
sys.exit(1)
EOF
}
intro=Settings/Scenes/Common/intro_dialog.xml
outro=Settings/Scenes/Common/outro_dialog.xml
read -r frame_x frame_y frame_r frame_g frame_b < <(key_point "$intro" intro_frame) ||
  fail "no key point for intro_frame (its script or the key colour table)"
read -r first_x first_y first_r first_g first_b < <(key_point "$intro" intro_harbour) ||
  fail "no key point for intro_harbour"
read -r next_x next_y next_r next_g next_b < <(key_point "$intro" intro_builders) ||
  fail "no key point for intro_builders"
read -r outro_x outro_y outro_r outro_g outro_b < <(key_point "$outro" outro_frame) ||
  fail "no key point for outro_frame"
# The time the script shows the next picture at: a skip must jump there from well before.
next_time=$(python3 - "$data/$intro" <<'EOF'
import sys
import xml.etree.ElementTree as ET
times = [float(e.get("time", "0")) for e in ET.parse(sys.argv[1]).getroot().iter("Event")
         if e.get("type") == "show" and "intro_builders" in (e.get("ids") or "").split()]
print(min(times) if times else "")
EOF
)
[ -n "$next_time" ] || fail "the intro's script never shows intro_builders"

# Watches a window pixel straight from the server until it is the colour (within 6), in
# the background: started before the action that shows the colour, so a slow start of the
# watcher cannot miss a colour that stands only a second or two.
watch_colour() {  # x y r g b seconds
  python3 -c "$e2e_drawn_poller" "$window" "$demo_pid" "$6" "$1" "$2" 6 "$3,$4,$5" >"$out/watcher.txt" 2>/dev/null &
  watcher=$!
  until grep -qx watching "$out/watcher.txt" 2>/dev/null || ! kill -0 "$watcher" 2>/dev/null; do e2e_nap 0.02; done
}
# Waits for the watcher's verdict; fails naming WHAT unless the colour showed.
watched() {  # what
  local status=0
  wait "$watcher" || status=$?
  case $status in
    10) ;;
    3) fail "the demo ended before $1 showed" ;;
    4) shot "missing-$(tr ' ' _ <<<"$1")" >/dev/null; fail "$1 did not show in time" ;;
    *) fail "the window's pixels could not be read (status $status)" ;;
  esac
}
wait_colour() {  # x y r g b seconds what
  watch_colour "$1" "$2" "$3" "$4" "$5" "$6"
  watched "$7"
}
count() { grep -cx -- "$1" "$stdout_file" || true; }
# A click as the demo sees it: the button held until it printed the press, then the release.
click_at() {  # x y
  local presses releases
  presses=$(grep -c '^press ' "$stdout_file" || true)
  releases=$(grep -c '^release ' "$stdout_file" || true)
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  local end=$((SECONDS + 20))
  until [ "$(grep -c '^press ' "$stdout_file" || true)" -gt "$presses" ]; do
    [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "the press at $1 $2 was not seen within 20 s"; }
    e2e_nap 0.02
  done
  xdotool mouseup 1
  end=$((SECONDS + 20))
  until [ "$(grep -c '^release ' "$stdout_file" || true)" -gt "$releases" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the release at $1 $2 was not seen within 20 s"
    e2e_nap 0.02
  done
}
# How many pixels of the rectangle (L T R B) differ by more than about 3 % between two images.
# (compare's status 1 only says they differ: under pipefail it would end the script.)
differ() {  # a b l t r b
  { compare -metric AE -fuzz 3% "$1[$(($5 - $3))x$(($6 - $4))+$3+$4]" "$2[$(($5 - $3))x$(($6 - $4))+$3+$4]" null: 2>&1 ||
    true; } | sed -E 's/^([0-9]+).*/\1/'
}

"$demo" --echo-events --dump-bounds >"$stdout_file" 2>"$out/demo.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window within 30 s"
wait_line ready 60
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"

# --- I: the intro opens on its frame and its first picture ---------------------------------

echo "common_dialogs e2e: ${SECONDS} s: the intro"
# Clicks land on the first picture's sky, away from every point looked at; the pointer
# waits there.
click_x=$((first_x + 150))
click_y=$((first_y - 150))
xdotool mousemove --window "$window" "$click_x" "$click_y"
# The first picture stands unchanged for a second and a half: the watcher starts first.
watch_colour "$first_x" "$first_y" "$first_r" "$first_g" "$first_b" 30
e2e_press_until i "opened dialog=intro" 30
watched "the first picture"
# Slowed at once, so the script's clock stays in that second and a half.
xdotool keydown s
wait_line "slow on" 20
end=$((SECONDS + 30))
until grep -q '^bounds id=ID_SKIP ' "$stdout_file"; do
  [ "$SECONDS" -lt "$end" ] || fail "no bounds line for the click zone ID_SKIP within 30 s"
  e2e_nap 0.05
done
# The click zone over the pictures takes the clicks there.
read -r skip_l skip_t skip_r skip_b <<<"$(bounds ID_SKIP)"
((skip_l <= click_x && click_x < skip_r && skip_t <= click_y && click_y < skip_b)) ||
  fail "the click zone ID_SKIP ($skip_l $skip_t $skip_r $skip_b) does not cover the first picture at $click_x $click_y"
before=$(shot before_skip)
expect_pixel "$before" "$frame_x" "$frame_y" "$frame_r" "$frame_g" "$frame_b" 6 "the intro's frame"
expect_pixel "$before" "$first_x" "$first_y" "$first_r" "$first_g" "$first_b" 6 "the first picture before the click"

# --- a click: the next skip point, its transition caught slowed down -----------------------

echo "common_dialogs e2e: ${SECONDS} s: the first skip"
click_at "$click_x" "$click_y"
# The script's clock jumps to the skip point, well before the next picture's time.
skipped() { grep -c '^skipped dialog=intro ' "$stdout_file" || true; }
end=$((SECONDS + 20))
until [ "$(skipped)" -ge 1 ]; do
  [ "$SECONDS" -lt "$end" ] || fail "the click made the intro skip nothing within 20 s"
  e2e_nap 0.02
done
read -r from to < <(sed -n -E 's/^skipped dialog=intro from=([0-9.]+) to=([0-9.]+)$/\1 \2/p' "$stdout_file" | head -n1)
awk -v f="$from" -v t="$to" -v n="$next_time" 'BEGIN { exit !(f + 1 <= n && t >= n) }' ||
  fail "the skip went from ${from:-?} s to ${to:-?} s of the script, not from well before ${next_time} s to past it"
echo "common_dialogs e2e: the click skipped the intro from ${from} s to ${to} s (the next picture at ${next_time} s)"
# Shots through the transition (16 times its length) until the next picture stands alone.
n=0
end=$((SECONDS + 60))
while :; do
  n=$((n + 1))
  shot "transition_$n" >/dev/null
  if matches "$out/transition_$n.png" "$next_x" "$next_y" "$next_r" "$next_g" "$next_b" 6 &&
    ! matches "$out/transition_$n.png" "$first_x" "$first_y" "$first_r" "$first_g" "$first_b" 40; then
    break
  fi
  [ "$SECONDS" -lt "$end" ] || fail "the next picture did not stand alone within 60 s of the click (transition_$n.png)"
  e2e_nap 0.2
done
mv "$out/transition_$n.png" "$out/after_skip.png"
after=$out/after_skip.png
# The transition shot nearest half way: at the first picture's key points the old screen
# (before_skip) lies over the new one (after_skip) at about half its opacity; where the
# screen turned upside down would put them it does not.
verdict=$(python3 - "$before" "$after" "$first_x" "$first_y" "$out"/transition_*.png <<'EOF'
import re, subprocess, sys
def load(path):
    data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    head = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    w, h, at = int(head.group(1)), int(head.group(2)), head.end()
    return lambda x, y: data[at + (y * w + x) * 3: at + (y * w + x) * 3 + 3], h
old, h = load(sys.argv[1])
new, _ = load(sys.argv[2])
x0, y0 = int(sys.argv[3]), int(sys.argv[4])
points = [(x0 + dx, y0 + dy) for dx in (-3, 0, 3) for dy in (-3, 0, 3)]
# Only points where the two screens differ enough to tell how far one lies over the other.
points = [p for p in points if sum((a - b) ** 2 for a, b in zip(old(*p), new(*p))) >= 40 ** 2]
if not points:
    print("bad the first picture's key points look alike before and after the skip")
    sys.exit()
def over(shot, p, q):
    """How far the old screen's point q lies over the new screen at p in the shot, and the misfit."""
    o, n, s = old(*q), new(*p), shot(*p)
    d = [a - b for a, b in zip(o, n)]
    size = sum(v * v for v in d)
    if size < 40 ** 2:
        return None
    a = sum((c - b) * v for c, b, v in zip(s, n, d)) / size
    return a, max(abs(c - (a * u + (1 - a) * b)) for c, u, b in zip(s, o, n))
best = None
for path in sys.argv[5:]:
    shot, _ = load(path)
    alphas = sorted(over(shot, p, p)[0] for p in points)
    a = alphas[len(alphas) // 2]
    if best is None or abs(a - 0.5) < abs(best[1] - 0.5):
        best = (path, a, shot)
path, a, shot = best
name = path.rsplit("/", 1)[-1]
if not 0.25 <= a <= 0.75:
    print("bad no shot caught the old screen half faded: the nearest, %s, has it at %.2f" % (name, a))
    sys.exit()
misfit = max(abs(c - (a * u + (1 - a) * b)) for p in points for c, u, b in zip(shot(*p), old(*p), new(*p)))
if misfit > 16:
    print("bad in %s the old screen does not lie evenly over the new one (off by %d)" % (name, misfit))
    sys.exit()
# Turned upside down, the first picture would show where its mirror image lies: at each
# mirrored point whose old colour differs from the key point's, the shot must fit the old
# screen as it was there, not the key point's colour.
told, upright = 0, 0
for (x, y) in points:
    m = (x, h - 1 - y)
    if sum((a - b) ** 2 for a, b in zip(old(*m), old(x, y))) < 40 ** 2:
        continue
    told += 1
    fit_upright = max(abs(c - (a * u + (1 - a) * b)) for c, u, b in zip(shot(*m), old(*m), new(*m)))
    fit_turned = max(abs(c - (a * u + (1 - a) * b)) for c, u, b in zip(shot(*m), old(x, y), new(*m)))
    upright += fit_upright < fit_turned
if not told or upright < told:
    print("bad in %s the old screen is not upright: %d of %d mirrored points fit it upright"
          % (name, upright, told))
    sys.exit()
print("ok %s %.2f" % (name, a))
EOF
)
case $verdict in
  ok*) echo "common_dialogs e2e: the old screen half faded and upright over the new one in ${verdict#ok }" ;;
  *) fail "${verdict#bad }" ;;
esac
xdotool keyup s
wait_line "slow off" 20

# --- clicks on: the last skip point, then none ahead --------------------------------------

echo "common_dialogs e2e: ${SECONDS} s: the last skip point, then a click with none ahead"
click_at "$click_x" "$click_y"
# The last skip point's transition (1 s, the script halted) ends; slowed, the script's
# clock then barely moves while the last click is looked at.
e2e_nap 1.5
xdotool keydown s
wait_line "slow on" 20
quiet=$(shot no_skip_before)
closed=$(count "closed dialog=intro")
click_at "$click_x" "$click_y"
e2e_nap 1
still=$(shot no_skip_after)
xdotool keyup s
wait_line "slow off" 20
[ "$(count "closed dialog=intro")" = "$closed" ] || fail "a click with no skip point ahead closed the intro"
[ "$(skipped)" = 2 ] || fail "the intro skipped $(skipped) times, not twice (once for each skip point)"
# The story pictures' window, below the ribbon that disappears meanwhile.
changed=$(differ "$quiet" "$still" 224 104 800 504)
[ "${changed:-1}" -le 1200 ] 2>/dev/null ||
  fail "a click with no skip point ahead changed $changed pixels of the pictures (no_skip_before/after.png)"
expect_pixel "$still" "$next_x" "$next_y" "$next_r" "$next_g" "$next_b" 6 "the picture after a click with no skip point ahead"

# --- Escape closes it; I plays it again from the start -----------------------------------

echo "common_dialogs e2e: ${SECONDS} s: Escape, then the intro again"
e2e_press_until Escape "closed dialog=intro" 30
kill -0 "$demo_pid" 2>/dev/null || fail "Escape on the intro ended the demo"
watch_colour "$first_x" "$first_y" "$first_r" "$first_g" "$first_b" 30
e2e_press_until i "opened dialog=intro" 30
watched "the first picture again"
xdotool keydown s
wait_line "slow on" 20
again=$(shot again)
xdotool keyup s
wait_line "slow off" 20
! matches "$again" "$next_x" "$next_y" "$next_r" "$next_g" "$next_b" 6 ||
  fail "the intro played again shows the next picture with its first (again.png)"
e2e_press_until Escape "closed dialog=intro" 30

# --- O: the outro ------------------------------------------------------------------------

echo "common_dialogs e2e: ${SECONDS} s: the outro"
e2e_press_until o "opened dialog=outro" 30
wait_colour "$outro_x" "$outro_y" "$outro_r" "$outro_g" "$outro_b" 30 "the outro's frame"
shot outro >/dev/null
e2e_press_until Escape "closed dialog=outro" 30
kill -0 "$demo_pid" 2>/dev/null || fail "Escape on the outro ended the demo"

# --- the shared dialogs: pause, help, tutorial hint, top panel ------------------------------

# Whether and where a dialog's frame shows its key colour: the first control of its element
# in the layout that draws a sprite of the key colour table, at the control's place from its
# bounds line (or the layout's), the key's point added: "x y r g b".
frame_key() {  # element
  python3 - "$data/$layout" "$1" "$keys" "$stdout_file" <<'EOF'
import sys
import xml.etree.ElementTree as ET
layout, element, table, lines = sys.argv[1:5]
keys = {}
for line in open(table, encoding="utf-8"):
    f = line.split()
    if len(f) >= 4 and f[0] not in keys:
        keys[f[0]] = f[1:4]
bounds = {}
for line in open(lines, encoding="utf-8"):
    f = line.split()
    if len(f) == 6 and f[0] == "bounds":
        bounds[f[1][3:]] = [int(v) for v in f[2:6]]
dialog = ET.parse(layout).getroot().find(element)
if dialog is None:
    sys.exit(1)
for control in dialog.iter("Control"):
    alias = control.get("sprite")
    if alias not in keys:
        continue
    # Layout places are the screen's; a dialog that moves has its controls' bounds lines.
    if control.get("id") in bounds:
        x, y = bounds[control.get("id")][:2]
    else:
        x, y = int(control.get("left", "0")), int(control.get("top", "0"))
    hexa, kx, ky = keys[alias]
    print(x + int(kx), y + int(ky), int(hexa[0:2], 16), int(hexa[2:4], 16), int(hexa[4:6], 16))
    sys.exit(0)
sys.exit(1)
EOF
}
# Fails unless the shot shows the dialog's frame in its key colour.
expect_frame() {  # image element what
  local x y r g b
  read -r x y r g b < <(frame_key "$2") || fail "no key colour for the frame of $2 (its layout or the key colour table)"
  expect_pixel "$1" "$x" "$y" "$r" "$g" "$b" 6 "$3"
}
# Waits until the demo has printed a bounds line for the control.
wait_bounds() {  # id seconds
  local end=$((SECONDS + $2))
  until grep -q "^bounds id=$1 " "$stdout_file"; do
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it printed the bounds of $1"
    [ "$SECONDS" -lt "$end" ] || fail "no bounds line for $1 within $2 s"
    e2e_nap 0.05
  done
}
# The centre of a control, from its last bounds line.
centre() {  # id
  local l t r b
  read -r l t r b <<<"$(bounds "$1")"
  echo $(((l + r) / 2)) $(((t + b) / 2))
}
# A click on a control's centre, seen by the demo.
click_on() {  # id
  local x y
  wait_bounds "$1" 20
  read -r x y < <(centre "$1")
  click_at "$x" "$y"
}
last_volume() { sed -n -E 's/^volume music=([0-9]+) sound=([0-9]+)$/\1 \2/p' "$stdout_file" | tail -n1; }
# Fails unless the demo printed the line after the line BEFORE (a count of it).
printed_after() {  # line count_before what
  [ "$(count "$1")" -gt "$2" ] || fail "$3: no '$1'"
}
# Waits, the left button held, until the demo has printed more lines matching the pattern
# than the count; lets the button go when it fails.
held_until() {  # pattern count seconds what
  local end=$((SECONDS + $3))
  until [ "$(grep -cE -- "$1" "$stdout_file" || true)" -gt "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "$4 within $3 s"; }
    e2e_nap 0.02
  done
}
# A click on the dialog's control that answers VALUE: the demo reads the result and closes
# the dialog.
answer_with() {  # id dialog value
  local results closed
  results=$(count "result dialog=$2 value=$3")
  closed=$(count "closed dialog=$2")
  click_on "$1"
  e2e_wait_count "closed dialog=$2" $((closed + 1)) 30
  printed_after "result dialog=$2 value=$3" "$results" "$1 on the $2"
}
layout=Settings/Scenes/Common/common_dialogs.xml

echo "common_dialogs e2e: ${SECONDS} s: the pause"
read -r music0 sound0 < <(last_volume) || true
[ -n "${sound0:-}" ] || fail "no volume line since ready"
e2e_press_until p "opened dialog=pause" 30
expect_frame "$(shot pause)" PauseDialog "the pause's frame"
wait_bounds ID_SOUND/thumb 20
# The sound bar's thumb dragged to the bar's quarter away from it.
read -r bar_l _ bar_r _ <<<"$(bounds ID_SOUND)"
read -r thumb_x thumb_y < <(centre ID_SOUND/thumb)
read -r thumb_l thumb_t _ _ <<<"$(bounds ID_SOUND/thumb)"
if ((thumb_x > (bar_l + bar_r) / 2)); then drop_x=$((bar_l + (bar_r - bar_l) / 4)); else drop_x=$((bar_r - (bar_r - bar_l) / 4)); fi
presses=$(grep -c '^press ' "$stdout_file" || true)
releases=$(grep -c '^release ' "$stdout_file" || true)
xdotool mousemove --window "$window" "$thumb_x" "$thumb_y" mousedown 1
held_until '^press ' "$presses" 20 "the press on the sound bar's thumb was not seen"
xdotool mousemove --window "$window" "$drop_x" "$thumb_y"
# The thumb follows the pointer: its centre under the drop point.
end=$((SECONDS + 20))
until read -r moved_x _ < <(centre ID_SOUND/thumb) && within "$moved_x" "$drop_x" 2; do
  [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "the sound bar's thumb stands at ${moved_x:-?}, not under the pointer at $drop_x, 20 s after the drag"; }
  e2e_nap 0.05
done
xdotool mouseup 1
held_until '^release ' "$releases" 20 "the release after the drag was not seen"
# The volume line with the bar's new place: the sound moved the way of the drag, the music
# stayed, and every volume line meanwhile kept the music.
end=$((SECONDS + 20))
until read -r music1 sound1 < <(last_volume) && [ "$sound1" != "$sound0" ]; do
  [ "$SECONDS" -lt "$end" ] || fail "no volume line with a new sound volume within 20 s of the drag"
  e2e_nap 0.05
done
[ "$music1" = "$music0" ] || fail "dragging the sound bar set the music volume from $music0 to $music1"
if ((drop_x < thumb_x)); then ((sound1 < sound0)); else ((sound1 > sound0)); fi ||
  fail "dragging the sound bar's thumb from $thumb_x to $drop_x set the sound volume from $sound0 to $sound1"
musics=$(sed -n -E 's/^volume music=([0-9]+) .*/\1/p' "$stdout_file" | sort -u)
[ "$musics" = "$music0" ] || fail "a volume line changed the music volume: $(grep '^volume ' "$stdout_file" | tr '\n' ';')"
echo "common_dialogs e2e: the drag set the sound volume from $sound0 to $sound1, the music stayed at $music0"
# The thumb in the shot at its new place in one of its own colours, not at the old one.
read -r thumb_kx thumb_ky thumb_colours < <(python3 - "$data/Settings/controls.xml" "$data/$layout" "$keys" <<'EOF'
import sys
import xml.etree.ElementTree as ET
controls, layout, table = sys.argv[1:4]
keys = {}
for line in open(table, encoding="utf-8"):
    f = line.split()
    if len(f) >= 4 and f[0] not in keys:
        keys[f[0]] = f[1:4]
bar = next((c for c in ET.parse(layout).getroot().find("PauseDialog").iter("Control") if c.get("id") == "ID_SOUND"), None)
if bar is None:
    sys.exit(1)
kind = bar.find("ThumbGlyph")
if kind is None:
    kind = next((k for k in ET.parse(controls).getroot().iter("TrackBar") if k.get("kind") == bar.get("kind", "0")), None)
    kind = None if kind is None else kind.find("ThumbGlyph")
sprite = None if kind is None else kind.find("Sprite")
if sprite is None:
    sys.exit(1)
found = [keys[a] for a in sprite.attrib.values() if a in keys]
if not found:
    sys.exit(1)
print(found[0][1], found[0][2], " ".join("%d,%d,%d" % (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)) for h, _, _ in found))
EOF
) || fail "no key colour for the sound bar's thumb (the pause's layout, controls.xml or the key colour table)"
# The pointer (the game draws its own) leaves the thumb first.
xdotool mousemove --window "$window" "$drop_x" $((thumb_y + 60))
moved=$(shot pause_sound_moved)
read -r new_l new_t _ _ <<<"$(bounds ID_SOUND/thumb)"
thumb_shows() {  # image x y
  local c
  for c in $thumb_colours; do
    IFS=, read -r r g b <<<"$c"
    matches "$1" "$2" "$3" "$r" "$g" "$b" 6 && return 0
  done
  return 1
}
thumb_shows "$moved" $((new_l + thumb_kx)) $((new_t + thumb_ky)) ||
  fail "the sound bar's thumb does not show at its new place ($(pixel "$moved" $((new_l + thumb_kx)) $((new_t + thumb_ky)))) in pause_sound_moved.png"
! thumb_shows "$moved" $((thumb_l + thumb_kx)) $((thumb_t + thumb_ky)) ||
  fail "the sound bar's thumb still shows at its old place in pause_sound_moved.png"
# Escape still reaches the pause though the dragged bar holds the keyboard's focus.
results=$(count "result dialog=pause value=9")
e2e_press_until Escape "closed dialog=pause" 30
printed_after "result dialog=pause value=9" "$results" "Escape on the pause after the drag"

echo "common_dialogs e2e: ${SECONDS} s: the help"
pages=$(count "page dialog=help index=0")
e2e_press_until h "opened dialog=help" 30
e2e_wait_count "page dialog=help index=0" $((pages + 1)) 20
expect_frame "$(shot help)" HelpDialog "the help's frame"
for page in 1 2; do
  before=$(count "page dialog=help index=$page")
  click_on ID_NEXT_PAGE
  e2e_wait_count "page dialog=help index=$page" $((before + 1)) 20
done
answer_with ID_BACK help 4

echo "common_dialogs e2e: ${SECONDS} s: a tutorial hint"
# The target: 180 x 180 round the pointer, where the panel does not simply go above it.
target_x=700
target_y=250
xdotool mousemove --window "$window" "$target_x" "$target_y"
e2e_press_until t "opened dialog=tutorial_hint" 30
wait_bounds ID_PANEL 20
read -r panel_l panel_t panel_r panel_b <<<"$(bounds ID_PANEL)"
expected=$(python3 - "$data/$layout" "$target_x" "$target_y" $((panel_r - panel_l)) $((panel_b - panel_t)) <<'EOF'
import sys
import xml.etree.ElementTree as ET
layout = ET.parse(sys.argv[1]).getroot().find("TutorialHintDialog")
settings = None if layout is None else layout.find("Settings")
d = float(settings.get("distance_to_target", "0")) if settings is not None else 0.0
x, y, pw, ph = (float(v) for v in sys.argv[2:6])
W, H, w, h = 1024.0, 768.0, 180.0, 180.0
L, T, R, B = max(x - w / 2, 0), max(y - h / 2, 0), min(x + w / 2, W), min(y + h / 2, H)
candidates = [((0, 0, R, T), (R - pw, T - ph - d)), ((0, 0, L, B), (L - pw - d, B - ph)),
              ((L, 0, W, T), (L, T - ph - d)), ((R, 0, W, B), (R + d, B - ph)),
              ((0, T, L, H), (L - pw - d, T)), ((0, B, R, H), (R - pw, B + d)),
              ((R, T, W, H), (R + d, T)), ((L, B, W, H), (L, B + d))]
area = lambda r: (r[2] - r[0]) * (r[3] - r[1])
some = lambda r: r[2] > r[0] and r[3] > r[1]
fits = lambda r: some(r) and r[2] - r[0] >= pw and r[3] - r[1] >= ph
for numbers, test in ((range(6), fits), ((6, 7), fits), (range(8), some)):
    best = None
    for n in numbers:
        if test(candidates[n][0]) and (best is None or area(candidates[n][0]) > area(candidates[best][0])):
            best = n
    if best is not None:
        print(round(candidates[best][1][0]), round(candidates[best][1][1]), best)
        sys.exit(0)
sys.exit(1)
EOF
) || fail "no placement for the tutorial hint's panel"
read -r want_l want_t want_n <<<"$expected"
{ within "$panel_l" "$want_l" 1 && within "$panel_t" "$want_t" 1; } ||
  fail "the tutorial hint's panel stands at $panel_l $panel_t, not at $want_l $want_t (candidate $want_n) for a target at $target_x $target_y"
echo "common_dialogs e2e: the hint's panel at $panel_l $panel_t (candidate $want_n)"
# The pointer waits on the continue button, off the opening.
wait_bounds ID_CONTINUE 20
read -r continue_x continue_y < <(centre ID_CONTINUE)
xdotool mousemove --window "$window" "$continue_x" "$continue_y"
hint_shot=$(shot tutorial_hint)
expect_frame "$hint_shot" TutorialHintDialog "the tutorial hint's frame"
# Dark, about a third of the backdrop, outside the opening and the panel; clear at its centre.
# The demo's backdrop, 0xE6E1D3.
back_r=230 back_g=225 back_b=211
# The ring's sparkles drift over the opening: most points round its centre show the backdrop.
clear=0
for dy in -8 -4 0 4 8; do
  for dx in -8 -4 0 4 8; do
    ! matches "$hint_shot" $((target_x + dx)) $((target_y + dy)) "$back_r" "$back_g" "$back_b" 12 || clear=$((clear + 1))
  done
done
[ "$clear" -ge 18 ] ||
  fail "the opening is not clear at its centre: $clear of 25 points round $target_x $target_y show the backdrop, the centre $(pixel "$hint_shot" "$target_x" "$target_y") (tutorial_hint.png)"
dark=0
for point in "20 20" "1004 20" "20 748" "1004 748" "20 384" "1004 384"; do
  read -r x y <<<"$point"
  # Off the opening (with the ring round it) and off the panel.
  if within "$x" "$target_x" 180 && within "$y" "$target_y" 180; then continue; fi
  if ((panel_l - 8 <= x && x <= panel_r + 8 && panel_t - 8 <= y && y <= panel_b + 8)); then continue; fi
  expect_pixel "$hint_shot" "$x" "$y" $((back_r / 3)) $((back_g / 3)) $((back_b / 3)) 12 "the dimmed screen outside the opening"
  dark=$((dark + 1))
done
[ "$dark" -ge 3 ] || fail "only $dark points to see the dimmed screen at"
answer_with ID_CONTINUE tutorial_hint 2

echo "common_dialogs e2e: ${SECONDS} s: the top panel"
e2e_press_until d "opened dialog=top_panel" 30
wait_line "danger dialog=top_panel on" 60
danger_shot=$(shot top_panel_danger)
expect_frame "$danger_shot" GameTopPanel "the top panel's frame"
# In the danger the lives' heart beats: a later shot shows it otherwise.
read -r heart_l heart_t heart_r heart_b <<<"$(bounds ID_LIFE_DANGER)"
end=$((SECONDS + 20))
while :; do
  beat=$(differ "$danger_shot" "$(shot top_panel_beat)" "$heart_l" "$heart_t" "$heart_r" "$heart_b")
  [ "${beat:-0}" -gt 20 ] 2>/dev/null && break
  [ "$SECONDS" -lt "$end" ] || fail "the lives' heart does not beat in the danger (top_panel_danger.png, top_panel_beat.png)"
  e2e_nap 0.05
done
e2e_press_until d "closed dialog=top_panel" 30
wait_line "danger dialog=top_panel off" 20

# --- the end: SIGTERM, and a clean log -----------------------------------------------------

echo "common_dialogs e2e: ${SECONDS} s: SIGTERM"
e2e_end_within term 30000
log=$(find "$out/home" -name log.html | head -n1)
[ -n "$log" ] || fail "the demo wrote no log.html under $out/home"
# Errors and warnings are the log's red lines; how late the machine wakes the loop is the
# machine's, not the dialogs'.
if grep 'Color = RED' "$log" | sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' | grep -v 'Sleep slack measured' \
  >"$out/log-problems.txt"; then
  fail "the log holds errors or warnings: $(head -n 5 "$out/log-problems.txt")"
fi
echo "common_dialogs e2e: ${SECONDS} s in all"
