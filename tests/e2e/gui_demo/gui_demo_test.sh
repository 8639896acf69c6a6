#!/usr/bin/env bash
# gui_demo as a player meets it, under a private Xvfb. The first screenshot shows the
# panel's nine pieces in their colours, a blue glyph, its grey disabled twin and a grey
# disabled button; the pointer on OK fades its glyph to the hover colour; a press and
# release there click it; two clicks on Lock lock and unlock it; Escape ends the demo with
# status 0. Each control is found through the bounds the demo prints. Screenshots are
# kept in OUT_DIR. Every wait is for a printed line or a colour, bounded.
# Usage: gui_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar gui demo$'
stdout_file=$out/demo.txt
fail() {
  echo "gui_demo e2e: FAIL: $*" >&2
  for f in "$stdout_file" "$out/demo.err"; do [ -e "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb gui_demo 1280x1024x24 "$0" "$@"

# The n-th click on a control as a player makes it, each edge sent once the demo has seen
# the last one.
click_on() {  # id n
  xdotool mousedown 1
  e2e_wait_count "press id=$1" "$2" 30
  xdotool mouseup 1
  e2e_wait_count "release id=$1" "$2" 30
  e2e_wait_count "click id=$1" "$2" 30
}

# 1. Started with the pointer away from the window.
xdotool mousemove 1270 1010
"$demo" --echo-events >"$stdout_file" 2>"$out/demo.err" &
demo_pid=$!
wait_line ready 60
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar gui demo' within 30 s"
read -r pl pt pr pb <<<"$(bounds ID_PANEL)"
shows_panel() { matches "$1" $((pl + 4)) $((pt + 4)) 255 0 0 2; }
a=$(e2e_shot_until 1-start 5 shows_panel)

pcx=$(((pl + pr) / 2))
pcy=$(((pt + pb) / 2))
expect_pixel "$a" $((pl + 4)) $((pt + 4)) 255 0 0 2 "the panel's top-left corner"
expect_pixel "$a" $((pr - 5)) $((pt + 4)) 0 255 0 2 "the panel's top-right corner"
expect_pixel "$a" $((pl + 4)) $((pb - 5)) 0 0 255 2 "the panel's bottom-left corner"
expect_pixel "$a" $((pr - 5)) $((pb - 5)) 255 255 0 2 "the panel's bottom-right corner"
expect_pixel "$a" "$pcx" $((pt + 4)) 0 255 255 2 "the panel's top border"
expect_pixel "$a" "$pcx" $((pb - 5)) 255 0 255 2 "the panel's bottom border"
expect_pixel "$a" $((pl + 4)) "$pcy" 255 128 0 2 "the panel's left border"
expect_pixel "$a" $((pr - 5)) "$pcy" 128 0 128 2 "the panel's right border"
expect_pixel "$a" "$pcx" "$pcy" 128 128 128 2 "the panel's glass"

read -r gl gt gr gb <<<"$(bounds ID_GLYPH)"
expect_pixel "$a" $(((gl + gr) / 2)) $(((gt + gb) / 2)) 0 0 255 2 "the glyph"
read -r gl gt gr gb <<<"$(bounds ID_GLYPH_OFF)"
expect_pixel "$a" $(((gl + gr) / 2)) $(((gt + gb) / 2)) 153 153 153 2 "the disabled glyph"
read -r bl bt br bb <<<"$(bounds ID_OFF)"
expect_pixel "$a" $((bl + 10)) $((bt + 10)) 153 153 153 2 "the disabled button's glyph"

# 2. The pointer on OK: its glyph fades to the hover colour.
read -r ol ot or ob <<<"$(bounds ID_OK)"
xdotool mousemove --window "$window" $(((ol + or) / 2)) $(((ot + ob) / 2))
wait_line "mouse_enter id=ID_OK" 30
hovered=
for i in $(seq 300); do
  b=$(shot 2-hover)
  if matches "$b" $((ol + 10)) $((ot + 10)) 0 255 0 2; then
    hovered=1
    break
  fi
  e2e_nap 0.1
done
[ -n "$hovered" ] || fail "OK's glyph never showed the hover colour: $(pixel "$b" $((ol + 10)) $((ot + 10)))"

# 3. A click on OK, then two on Lock.
click_on ID_OK 1
read -r ll lt lr lb <<<"$(bounds ID_LOCK)"
xdotool mousemove --window "$window" $(((ll + lr) / 2)) $(((lt + lb) / 2))
wait_line "mouse_enter id=ID_LOCK" 30
click_on ID_LOCK 1
wait_line "lock id=ID_LOCK" 30
click_on ID_LOCK 2
wait_line "unlock id=ID_LOCK" 30

# 4. Escape ends it cleanly; the key is held until the demo has ended.
xdotool keydown Escape
wait_demo 30
xdotool keyup Escape
[ "$demo_status" -eq 0 ] || fail "the demo ended with status $demo_status"
