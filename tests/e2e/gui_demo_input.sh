#!/usr/bin/env bash
# The second controls as a player uses them, under a private Xvfb: a name typed into the
# edit (and shown as the reference label in the same style shows it), a refused "|", a
# check box click, a track bar drag that the progress bar follows, and a radio group that
# switches the swatch pages. Places come from the demo's bounds lines; every wait is for a
# printed line, bounded. Screenshots are kept in OUT_DIR.
# Usage: gui_demo_input.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar gui demo$'
stdout_file=$out/demo.txt
fail() {
  echo "gui_demo_input e2e: FAIL: $*" >&2
  for f in "$stdout_file" "$out/demo.err"; do [ -e "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb gui_demo_input 1280x1024x24 "$0" "$@"

# A press and a release, each edge held until the demo has seen it.
click_here() {
  e2e_click_seen 30
}
not_black() { [ "$(convert "$1" -format '%[fx:maxima>0?1:0]' info:)" = 1 ]; }
# The last value the track bar reported.
track_value() {
  local last
  last=$(grep "^value_changed id=ID_TRACK " "$stdout_file" | tail -n1)
  echo "${last##*value=}"
}
move_to() {  # x y
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.1
}

xdotool mousemove 1270 1010
"$demo" --echo-events --layout Settings/Scenes/layout_controls2.xml >"$stdout_file" 2>"$out/demo.err" &
demo_pid=$!
wait_line ready 60
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar gui demo' within 30 s"
e2e_shot_until 0-start 5 not_black >/dev/null

# 1. Typed text.
read -r nl nt nr nb <<<"$(bounds ID_NAME)"
move_to $(((nl + nr) / 2)) $(((nt + nb) / 2))
click_here
wait_line "click id=ID_NAME" 30
xdotool type --delay 150 Ann
wait_line "text_changed id=ID_NAME text=Ann" 30
wait_line "text_changed id=ID_NAME text=A" 5
wait_line "text_changed id=ID_NAME text=An" 5
xdotool key Return
wait_line "text_done id=ID_NAME text=Ann" 30
read -r rl rt rr rb <<<"$(bounds ID_NAME_REF)"
w=$((rr - rl))
h=$((rb - rt))
# Pixels where the typed name and the reference label differ; polled until none do.
name_differs() {  # image
  convert "$1" -crop "${w}x${h}+${rl}+${rt}" +repage "$out/ref.png"
  convert "$1" -crop "${w}x${h}+${nl}+${nt}" +repage "$out/name.png"
  compare -metric AE -fuzz 1.5% "$out/ref.png" "$out/name.png" null: 2>&1 || true
}
name_matches() { [ "$(name_differs "$1")" = 0 ]; }
typed=$(e2e_shot_until 1-typed 5 name_matches)
differing=$(name_differs "$typed")
[ "$differing" = "0" ] || fail "the typed name differs from the reference label in $differing pixels"
click_here
e2e_wait_count "click id=ID_NAME" 2 30
xdotool type --delay 150 '|'
wait_line "text_rejected id=ID_NAME" 30
xdotool key Return
e2e_wait_count "text_done id=ID_NAME text=Ann" 2 30

# 2. Check box.
read -r cl ct cr cb <<<"$(bounds ID_CHECK)"
move_to $(((cl + cr) / 2)) $(((ct + cb) / 2))
click_here
wait_line "check_changed id=ID_CHECK checked=1" 30

# 3. Track bar drag: a track click at the track start + 90 (50), then the thumb along.
read -r tl tt tr tb <<<"$(bounds ID_TRACK)"
row=$(((tt + tb) / 2))
move_to $((tl + 110)) "$row"
xdotool mousedown 1
wait_line "value_changed id=ID_TRACK value=50" 30
for x in 119 128 137 146; do
  move_to $((tl + x)) "$row"
done
xdotool mouseup 1
for _ in $(seq 250); do
  within "$(track_value)" 70 1 && break
  e2e_nap 0.02
done
value=$(track_value)
within "$value" 70 1 || fail "the drag ended at $value, not 70, within 5 s"
read -r bl bt br bb <<<"$(bounds ID_BAR)"
filled=$(((br - bl) * value / 100))
middle=$(((bt + bb) / 2))
bar_filled() {
  matches "$1" $((bl + filled - 3)) "$middle" 0 192 255 2 && matches "$1" $((bl + filled + 3)) "$middle" 0 0 0 2
}
dragged=$(e2e_shot_until 2-dragged 5 bar_filled)
expect_pixel "$dragged" $((bl + filled - 3)) "$middle" 0 192 255 2 "the bar inside its filled width"
expect_pixel "$dragged" $((bl + filled + 3)) "$middle" 0 0 0 2 "the bar past its filled width"

# 4. The group's second item shows the second page.
read -r gl gt gr gb <<<"$(bounds ID_GROUP/1)"
move_to $(((gl + gr) / 2)) $(((gt + gb) / 2))
click_here
wait_line "selection_changed id=ID_GROUP key=1 caption=" 30
read -r sl st sr sb <<<"$(bounds ID_SWATCH2)"
second_page() { matches "$1" $(((sl + sr) / 2)) $(((st + sb) / 2)) 0 255 0 2; }
paged=$(e2e_shot_until 3-paged 5 second_page)
expect_pixel "$paged" $(((sl + sr) / 2)) $(((st + sb) / 2)) 0 255 0 2 "the second page's swatch"

# 5. Escape ends it cleanly; the key is held until the demo has ended.
xdotool keydown Escape
wait_demo 30
xdotool keyup Escape
[ "$demo_status" -eq 0 ] || fail "the demo ended with status $demo_status"
