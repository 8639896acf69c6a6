#!/usr/bin/env bash
# The dialog demo as a player meets it, under a private Xvfb. The opening held half-way
# shows the panel half-faded at three-quarter size; a close then turns it back from where
# it stood, with no jump, and the closed dialog leaves only the background. Opened, the
# panel reaches its corners; resting the pointer on swatch A shows its hint and leaving
# closes it; the close held half-way mirrors the opening; a click on swatch B closes the
# dialog with a result, and Escape ends the demo with status 0. Screenshots are kept in
# OUT_DIR. Every wait is bounded.
# Usage: dialog_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar dialog demo$'
stdout_file=$out/demo.txt
fail() {
  echo "dialog_demo e2e: FAIL: $*" >&2
  for f in "$stdout_file" "$out/demo.err"; do [ -e "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb dialog_demo 1280x1024x24 "$0" "$@"

# Keys as a player presses them, held until the demo has seen them: a tap between two of
# its polls would be missed.
press() {  # key
  e2e_press_until "$1" "key $1" 10
}
# Words of the start line that begins with the given words.
place() {  # words...
  local line
  line=$(grep -m1 "^$* " "$stdout_file") || fail "no '$*' line"
  echo "${line#"$*" }"
}
# Two screenshots agree within a tolerance on a grid over the dialog's rectangle.
expect_same() {  # image_a image_b tolerance what
  local x y a
  for x in $((dl + 5)) $((dl + dw / 4)) $((dl + dw / 2)) $((dl + 3 * dw / 4)) $((dl + dw - 5)); do
    for y in $((dt + 5)) $((dt + dh / 4)) $((dt + dh / 2)) $((dt + 3 * dh / 4)) $((dt + dh - 5)); do
      a=$(pixel "$1" "$x" "$y")
      IFS=, read -r ar ag ab <<<"$a"
      matches "$2" "$x" "$y" "$ar" "$ag" "$ab" "$3" ||
        fail "$4: pixel ($x, $y) is $a in $(basename "$1") but $(pixel "$2" "$x" "$y") in $(basename "$2")"
    done
  done
}

"$demo" --hold-at-frame 30 >"$stdout_file" 2>"$out/demo.err" &
demo_pid=$!
e2e_wait_count ready 1 30
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar dialog demo' within 30 s"

read -r br bg bb <<<"$(place background)"
read -r dl dt dw dh pr pg pb <<<"$(place dialog)"
read -r al at aw ah <<<"$(place swatch A)"
read -r bl bt bw bh <<<"$(place swatch B)"
read -r hl ht hw hh hr hg hb <<<"$(place hint A)"
cx=$((dl + dw / 2))
cy=$((dt + dh / 2))
# Inside the whole rectangle, outside the one scaled by 0.75 about the centre.
ox=$((dl + dw / 16))
oy=$((dt + dh / 16))
# The panel at alpha 128 of 255 over the background.
half() { echo $((($1 * 127 + $2 * 128) / 255)); }
# What each screenshot waits for (the image comes last); the expectations below then say
# what differs when the bound ran out.
shows_half_open() {  # image
  matches "$1" "$cx" "$cy" "$(half "$br" "$pr")" "$(half "$bg" "$pg")" "$(half "$bb" "$pb")" 3 &&
    matches "$1" "$ox" "$oy" "$br" "$bg" "$bb" 3
}
shows_closed() { matches "$1" "$cx" "$cy" "$br" "$bg" "$bb" 3; }
shows_opened() { matches "$1" $((dl + 2)) $((dt + 2)) "$pr" "$pg" "$pb" 3 && matches "$1" "$cx" "$cy" "$pr" "$pg" "$pb" 3; }
shows_hint() { matches "$1" $((hl + hw / 2)) $((ht + hh / 2)) "$hr" "$hg" "$hb" 3; }

# 1. Opening, held at frame 30 of 60: half faded, three-quarter size.
press o
e2e_wait_count opening 1 10
e2e_wait_count held 1 20
a=$(e2e_shot_until 1-opening-held 5 shows_half_open)
expect_pixel "$a" "$cx" "$cy" "$(half "$br" "$pr")" "$(half "$bg" "$pg")" "$(half "$bb" "$pb")" 3 \
  "the half-way panel at the centre"
expect_pixel "$a" "$ox" "$oy" "$br" "$bg" "$bb" 3 "the background outside the three-quarter panel"

# 2. A close while held turns back from where the opening stood; released, it closes.
press c
e2e_wait_count reversed 1 10
b=$(e2e_shot_until 2-reversed-held 5 shows_half_open)
expect_same "$a" "$b" 3 "the turned-back close"
press space
e2e_wait_count closed 1 20
c=$(e2e_shot_until 3-closed 5 shows_closed)
expect_pixel "$c" "$cx" "$cy" "$br" "$bg" "$bb" 3 "the closed dialog's centre"
expect_pixel "$c" $((al + aw / 2)) $((at + ah / 2)) "$br" "$bg" "$bb" 3 "the closed dialog's swatch A"

# 3. Opened: the full panel colour reaches the corner.
press o
e2e_wait_count opening 2 10
press space
e2e_wait_count opened 1 20
d=$(e2e_shot_until 4-opened 5 shows_opened)
expect_pixel "$d" $((dl + 2)) $((dt + 2)) "$pr" "$pg" "$pb" 3 "the opened panel's corner"
expect_pixel "$d" "$cx" "$cy" "$pr" "$pg" "$pb" 3 "the opened panel's centre"

# 4. Resting on swatch A shows its hint; leaving closes it.
xdotool mousemove --window "$window" $((al + aw / 2)) $((at + ah / 2))
e2e_wait_count "hint A shown" 1 20
e=$(e2e_shot_until 5-hint 5 shows_hint)
expect_pixel "$e" $((hl + hw / 2)) $((ht + hh / 2)) "$hr" "$hg" "$hb" 3 "the hint"
xdotool mousemove --window "$window" "$cx" $((dt + 20))
e2e_wait_count "hint A closing" 1 10

# 5. The close held half-way mirrors the opening.
press c
e2e_wait_count closing 1 10
e2e_wait_count held 2 20
f=$(e2e_shot_until 6-closing-held 5 shows_half_open)
expect_same "$a" "$f" 3 "the half-way close"
press space
e2e_wait_count closed 2 20

# 6. A click on swatch B closes the dialog with a result; Escape ends the demo.
press o
e2e_wait_count opening 3 10
press space
e2e_wait_count opened 2 20
# The pointer's move reaches the demo before the press, in the same queue.
xdotool mousemove --window "$window" $((bl + bw / 2)) $((bt + bh / 2))
xdotool mousedown 1
e2e_wait_count "button down" 1 10
xdotool mouseup 1
e2e_wait_count closed 3 20
grep -Eqx 'result [0-9]+' "$stdout_file" || fail "no 'result N' line after the click on swatch B"
# Held until the demo has ended: its end is what shows it saw the key.
xdotool keydown Escape
wait_demo 30
xdotool keyup Escape
[ "$demo_status" = 0 ] || fail "Escape ended the demo with status $demo_status"
