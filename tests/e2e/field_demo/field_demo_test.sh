#!/usr/bin/env bash
# The field demo as a player meets it, under a private Xvfb: every chip the board line
# names shows its key colour at its cell's centre; a clicked chip wears the selection
# ring; a click on its plain neighbour swaps them back (a wrong move) and leaves every
# chip as it was; dragging the cascade pair's chip onto its partner breaks its line and
# the line the fall makes, scores them, and leaves the board the driver test of the same
# level, seed, step and actions expects; a press on the outer quarter of a last-column
# chip selects it. The appear, at a fixed step in each form: flat, the rows grow from the
# top (the first two together, never fewer later) and then every chip shows; in 3D (as in
# the game) the picture mid-appear is not the flat one and the chips after it are the
# same. A bonus armed from the panel shows its picture at the pointer and goes back on a
# right click. Every wait is for a line of the demo, bounded; screenshots stay in OUT_DIR.
# Usage: field_demo_test.sh DEMO OUT_DIR WITH_XVFB KEY_COLOURS EXPECTED_BOARD
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
keys=$4
expected_board=$5
caption='^Quillomar field demo$'
stdout_file=$out/demo.txt
fail() {
  echo "field_demo e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; grep -v '^field_demo: cell ' "$stdout_file" | tail -n 40 >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb field_demo 1280x1024x24 "$0" "$@"

# The cells the demo's level was made for (tests/e2e/field_demo/FieldDemoSetup.h).
plain_chip=22
plain_neighbour=23
cascade_chip=52
cascade_partner=51
last_column_chip=15

# The key colours by alias as RRGGBB, read once (an alias's first line counts).
declare -A key_hex=()
while read -r alias hex _; do
  [ -n "${alias:-}" ] && [ -z "${key_hex[$alias]+set}" ] || continue
  key_hex[$alias]=${hex:-}
done <"$keys"
# Sets kr kg kb to the key colour of an alias.
key_of() {  # alias
  local hex=${key_hex[$1]:-}
  [ -n "$hex" ] || fail "no key colour for '$1' in $keys"
  [[ "$hex" =~ ^[0-9A-Fa-f]{6}$ ]] || fail "the key colour of '$1' in $keys is '$hex', not RRGGBB"
  kr=$((16#${hex:0:2})) kg=$((16#${hex:2:2})) kb=$((16#${hex:4:2}))
}

# The cells' centres as "x y" by index, from a demo's "cell I L T R B" lines; read once
# per run of the demo.
centres=()
centres_file=
read_centres() {  # file
  local _ word i l t r b
  centres=()
  centres_file=$1
  while read -r _ word i l t r b; do
    [ "$word" = cell ] && [ -z "${centres[$i]+set}" ] || continue
    centres[i]="$(((l + r) / 2)) $(((t + b) / 2))"
  done < <(grep '^field_demo: cell ' "$1")
}
# Sets cx cy to the centre of a cell.
centre_of() {  # cell
  [ -n "${centres[$1]+set}" ] || fail "no line for cell $1 in $centres_file"
  read -r cx cy <<<"${centres[$1]}"
}

# Checks an image against queries, one a line (tests/e2e/pixel_queries.py says them: "X Y
# R G B WHAT" for a key colour within 2, "sides ..." for the selection ring's gold or
# light dashes on at least three sides round a chip); prints one line per failed query.
judge() {  # image queries_file
  e2e_pixels_missing "$1" "$(<"$2")"
}
# The selection ring round a chip's centre, as a query.
ring_query() {  # x y what
  echo "sides $1 $2 19 23 3 240 192 64 255 251 224 24 $3"
}

# Queries: every cell of the board line shows its chip's key colour.
board_queries() {  # board_line
  local i=0 token type
  for token in $1; do
    if [[ $token =~ c([0-9]+) ]]; then
      type=${BASH_REMATCH[1]}
      centre_of $i
      key_of "chip_$type"
      echo "$cx $cy $kr $kg $kb cell $i (chip $type)"
    fi
    i=$((i + 1))
  done
}

# Takes screenshots until the queries hold, at most 10 s, and fails with what is still
# wrong in the last one.
expect_shot() {  # name queries what
  local image="$out/$1.png" end=$((SECONDS + 10)) found
  while :; do
    import -window "$window" "$image" || fail "import could not capture the window"
    found=$(judge "$image" "$2")
    [ -n "$found" ] || return 0
    [ "$SECONDS" -lt "$end" ] || fail "$3: $(basename "$image"): $found"
    sleep 0.05
  done
}

last_board() {
  grep '^field_demo: board ' "$stdout_file" | tail -n1 | sed 's/^field_demo: board //'
}
last_score() {
  grep '^field_demo: score ' "$stdout_file" | tail -n1 | sed 's/^field_demo: score //'
}
count() {  # line
  grep -cx -- "$1" "$stdout_file" || true
}

# A left press and release at a window point, each held until the demo has seen it; then
# the field's next rest.
press_at() {  # x y
  local before
  before=$(grep -c '^field_demo: press ' "$stdout_file" || true)
  xdotool mousemove --window "$window" "$1" "$2" mousedown 1
  local end=$((SECONDS + 20))
  while [ "$(grep -c '^field_demo: press ' "$stdout_file" || true)" -le "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "the press at $1 $2 was not seen within 20 s"; }
    sleep 0.02
  done
}
release_here() {
  local before
  before=$(grep -c '^field_demo: release ' "$stdout_file" || true)
  xdotool mouseup 1
  local end=$((SECONDS + 20))
  while [ "$(grep -c '^field_demo: release ' "$stdout_file" || true)" -le "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the release was not seen within 20 s"
    sleep 0.02
  done
}
click_at() {  # x y
  local idle
  idle=$(count 'field_demo: idle')
  press_at "$1" "$2"
  release_here
  e2e_wait_count 'field_demo: idle' $((idle + 1)) 60
}

# A wrong option: the usage and status 2, without a window.
status=0
"$demo" --bogus >"$out/usage.txt" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a wrong option ended the demo with status $status, not 2"
grep -q '^usage: field_demo' "$out/usage.txt" || fail "a wrong option printed no usage"

# The pointer starts off the window, as the driver test's does: the move hint searches
# around a random cell while the pointer is off the field, which draws a number. Its light
# waves wait 600 s, as the driver test's: a wave ends by drawing the next pause, so one
# that came while this script waits would change the chips that fall in.
xdotool mousemove 1279 1023
"$demo" --seed 42 --fixed-dt 0.004 --wave-pause 600 --print-board --dump-cells >"$stdout_file" 2>&1 &
demo_pid=$!
wait_line 'field_demo: ready' 60
[ "$(grep -c '^field_demo: cell ' "$stdout_file")" = 64 ] || fail "the demo did not list the 64 cells of its level"
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar field demo' within 30 s"
read_centres "$stdout_file"
e2e_wait_drawn 30
timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
# Out of the field, so no mark shows yet.
xdotool mousemove --window "$window" 900 700

# 1. Every chip where the board line names it.
first_board=$(last_board)
board_queries "$first_board" >"$out/step1_queries.txt"
expect_shot step1_board "$out/step1_queries.txt" "the first board"

# 2. A clicked chip wears the selection ring.
centre_of $plain_chip
px=$cx py=$cy
click_at "$px" "$py"
ring_query "$px" "$py" "the selected chip" >"$out/step2_queries.txt"
expect_shot step2_selected "$out/step2_queries.txt" "the clicked chip"

# 3. Its plain neighbour: a wrong move, swapped back; every chip as in step 1.
moves=$(grep -c '^field_demo: move ' "$stdout_file" || true)
centre_of $plain_neighbour
nx=$cx ny=$cy
click_at "$nx" "$ny"
grep '^field_demo: move ' "$stdout_file" | sed -n "$((moves + 1))p" | grep -q ' kind=2 ' ||
  fail "the plain swap was not reported as a wrong move (kind 2)"
xdotool mousemove --window "$window" 900 700
[ "$(last_board)" = "$first_board" ] || fail "the wrong move changed the board: $(last_board)"
expect_shot step3_swapped_back "$out/step1_queries.txt" "the board after the wrong move"

# 4. The cascade pair dragged: its line, then the line the fall makes (cascade 1); the
# score grows by their points; the board is the driver test's.
moves=$(grep -c '^field_demo: move ' "$stdout_file" || true)
score_before=$(last_score)
idle=$(count 'field_demo: idle')
centre_of $cascade_chip
ax=$cx ay=$cy
centre_of $cascade_partner
bx=$cx by=$cy
press_at "$ax" "$ay"
# Held onto the partner until the swap has been reported: the drag alone swaps.
xdotool mousemove --window "$window" "$bx" "$by"
end=$((SECONDS + 60))
while [ "$(grep -c '^field_demo: move ' "$stdout_file" || true)" -le "$moves" ]; do
  [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "dragging onto the partner made no move within 60 s"; }
  sleep 0.02
done
release_here
e2e_wait_count 'field_demo: idle' $((idle + 1)) 60
reports=$(grep '^field_demo: move ' "$stdout_file" | sed -n "$((moves + 1)),\$p")
first=$(sed -n 1p <<<"$reports")
second=$(sed -n 2p <<<"$reports")
grep -q ' kind=1 ' <<<"$first" || fail "the drag was not reported as a move (kind 1): $first"
grep -q ' kind=3 cascade=1 ' <<<"$second" || fail "no cascade 1 (kind 3) followed the move: $second"
points=0
while read -r line; do
  points=$((points + ${line##*points=}))
done <<<"$reports"
score_after=$(last_score)
[ "$points" -gt 0 ] || fail "the drag's reports scored no points"
[ "$score_after" = $((score_before + points)) ] ||
  fail "the score went from $score_before to $score_after, not by the reports' $points points"
xdotool mousemove --window "$window" 900 700
after_board=$(last_board)
[ "$after_board" = "$(tr -d '\n' <"$expected_board")" ] ||
  fail "the board after the drag is not the driver test's: $after_board"
board_queries "$after_board" >"$out/step4_queries.txt"
expect_shot step4_after_cascade "$out/step4_queries.txt" "the board after the cascade"

# 5. A press on the outer quarter of a last-column chip selects it.
centre_of $last_column_chip
lx=$cx ly=$cy
click_at $((lx + 18)) "$ly"
xdotool mousemove --window "$window" 900 700
ring_query "$lx" "$ly" "the last-column chip pressed on its outer quarter" >"$out/step5_queries.txt"
expect_shot step5_outer_quarter "$out/step5_queries.txt" "the last-column chip"

# 6. H asks for a move hint: its two cells make a line when swapped on the printed board;
# the next H shows another move, and its emitter lights the spot between its cells.
width=$(awk '$2 == "cell" && $3 == 0 { top = $5 } $2 == "cell" && $5 == top { n++ } END { print n }' "$stdout_file")
# Whether swapping cells A and B of the board line makes a line of three or more through
# either of them.
hint_makes_line() {  # board a b
  awk -v a="$2" -v b="$3" -v w="$width" '{
    for (i = 1; i <= NF; i++) { t[i - 1] = "-"; if (match($i, /c[0-9]+/)) t[i - 1] = substr($i, RSTART + 1, RLENGTH - 1) }
    h = NF / w; s = t[a]; t[a] = t[b]; t[b] = s; ok = 0
    for (k = 0; k < 2; k++) {
      c = k ? b : a; ty = t[c]; if (ty == "-") continue
      x = c % w; y = int(c / w); n = 1
      for (i = x - 1; i >= 0 && t[y * w + i] == ty; i--) n++
      for (i = x + 1; i < w && t[y * w + i] == ty; i++) n++
      if (n >= 3) ok = 1
      n = 1
      for (i = y - 1; i >= 0 && t[i * w + x] == ty; i--) n++
      for (i = y + 1; i < h && t[i * w + x] == ty; i++) n++
      if (n >= 3) ok = 1
    }
    exit !ok
  }' <<<"$1"
}
# Holds H until the demo prints one more hint line; prints that line's two cells.
hint_on_h() {
  local before end
  before=$(grep -c '^field_demo: hint ' "$stdout_file" || true)
  xdotool keydown h
  end=$((SECONDS + 20))
  while [ "$(grep -c '^field_demo: hint ' "$stdout_file" || true)" -le "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || { xdotool keyup h; fail "H showed no move hint within 20 s"; }
    sleep 0.02
  done
  xdotool keyup h
  grep '^field_demo: hint ' "$stdout_file" | tail -n1 | awk '{ print $3, $4 }'
}
# The mean brightness (0..1) of a 40x40 box centred on a window point.
spot_brightness() {  # image x y
  convert "$1" -crop 40x40+$(($2 - 20))+$(($3 - 20)) +repage -colorspace gray -format '%[fx:mean]' info:
}
board=$(last_board)
! grep -q '^field_demo: hint ' "$stdout_file" || fail "a hint showed before H was pressed"
import -window "$window" "$out/step6_before_hint.png" || fail "import could not capture the window"
read -r h1a h1b <<<"$(hint_on_h)"
read -r h2a h2b <<<"$(hint_on_h)"
for pair in "$h1a $h1b" "$h2a $h2b"; do
  read -r ha hb <<<"$pair"
  [ "$ha" -lt "$hb" ] || fail "the hint's cells are not lower first: $ha $hb"
  hint_makes_line "$board" "$ha" "$hb" || fail "swapping the hint's cells $ha and $hb makes no line on: $board"
done
[ "$h1a $h1b" != "$h2a $h2b" ] || fail "the second H showed the same move as the first: $h1a $h1b"
centre_of "$h2a"
ax=$cx ay=$cy
centre_of "$h2b"
bx=$cx by=$cy
mx=$(((ax + bx) / 2))
my=$(((ay + by) / 2))
base=$(spot_brightness "$out/step6_before_hint.png" "$mx" "$my")
hint_lit() {  # image
  awk -v now="$(spot_brightness "$1" "$mx" "$my")" -v base="$base" 'BEGIN { exit !(now > base + 0.03) }'
}
shot=$(e2e_shot_until step6_hint 10 hint_lit)
hint_lit "$shot" ||
  fail "the hint's emitter did not light the spot between cells $h2a and $h2b ($(basename "$shot"): $(spot_brightness "$shot" "$mx" "$my"), before $base)"

# 7. A bonus in hand: key 1 arms the hammer, whose picture glides from its button to the
# pointer and stays there (its key colour is flat at the hot spot); a right click off the
# field sends it home.
xdotool mousemove --window "$window" 900 500
e2e_press_until 1 'field_demo: bonus armed 0' 20
key_of bonus_hammer
hammer_query="900 500 $kr $kg $kb the hammer's key colour at the pointer"
hammer_at_pointer() {  # image
  [ -z "$(e2e_pixels_missing "$1" "$hammer_query")" ]
}
shot=$(e2e_shot_until step7_hammer_in_hand 10 hammer_at_pointer)
missing=$(e2e_pixels_missing "$shot" "$hammer_query")
[ -z "$missing" ] || fail "the armed hammer's picture is not at the pointer ($(basename "$shot"): $missing)"
let_go=$(count 'field_demo: bonus let go 0')
xdotool mousedown 3
e2e_wait_count 'field_demo: bonus let go 0' $((let_go + 1)) 20
xdotool mouseup 3

! grep -q '^field_demo: finished' "$stdout_file" || fail "the level ended during the e2e"
e2e_end_within term 2000

# 6. The appear. The demo's level once more in each form at a fixed step, until ready: the
# frames the appear began and ended in, and the board it shows.
appear_run() {  # name args...
  local name=$1
  shift
  stdout_file=$out/$name.txt
  "$demo" --seed 42 --fixed-dt 0.01 --print-board --dump-cells "$@" >"$stdout_file" 2>&1 &
  demo_pid=$!
  wait_line 'field_demo: ready' 90
  e2e_end_within term 2000
}
appear_frames() {  # file: "FROM TO"
  sed -n 's/^field_demo: appear from=\([0-9]*\) to=\([0-9]*\)$/\1 \2/p' "$1" | head -n1
}
# Pictures of the demo from one run (a start costs more than many frames): NAME at its
# K-th and last frame, and each "K2 NAME2" line of SHOTS at its K2-th (K2 before K), as a
# run ending there would show it.
appear_shots() {  # name K shots args...
  local name=$1 frames=$2 k shot names=() shot_args=()
  while read -r k shot; do
    [ -n "$k" ] || continue
    names+=("$shot")
    shot_args+=(--shot "$k" "$out/$shot.png")
  done <<<"$3"
  shift 3
  "$demo" --seed 42 --fixed-dt 0.01 --frames "$frames" --screenshot "$out/$name.png" "${shot_args[@]}" "$@" \
    >"$out/$name.txt" 2>&1 || fail "the demo's shot $name at frame $frames${names[*]:+ (with ${names[*]})} failed"
  for shot in "$name" "${names[@]}"; do
    [ -s "$out/$shot.png" ] || fail "no picture $shot.png"
  done
}
# Queries for row_counts: each chip of the board line shows its key colour within 12 at
# its cell's centre, named by its row and cell.
row_queries() {  # board_line
  local i=0 token
  for token in $1; do
    if [[ $token =~ c([0-9]+) ]]; then
      centre_of $i
      key_of "chip_${BASH_REMATCH[1]}"
      echo "some $cx $cy $cx $cy $kr $kg $kb 12 row $((i / 8)) cell $i"
    fi
    i=$((i + 1))
  done
}
# Per row of the board, how many of its chips show their key colour at their centres:
# rows_shown[N] for each row N that has chips, from one decode of the image.
row_counts() {  # image queries_file
  local missing line row
  missing=$(e2e_pixels_missing "$1" "$(<"$2")")
  rows_shown=()
  while read -r _ _ _ _ _ _ _ _ _ _ row _; do
    rows_shown[row]=$((${rows_shown[row]:-0} + 1))
  done <"$2"
  while read -r line; do
    [[ "$line" =~ ^row\ ([0-9]+)\ cell\ [0-9]+\ nowhere\  ]] ||
      fail "$(basename "$1"): the rows' chips could not be counted: $line"
    row=${BASH_REMATCH[1]}
    rows_shown[row]=$((rows_shown[row] - 1))
  done < <([ -z "$missing" ] || echo "$missing")
}

appear_run flat_appear --flat
grep -qx 'field_demo: form flat' "$stdout_file" || fail "--flat did not give the flat form"
read -r flat_from flat_to <<<"$(appear_frames "$stdout_file")"
[ -n "${flat_to:-}" ] || fail "the flat demo printed no 'appear from=S to=E' before ready"
flat_board=$(last_board)
flat_cells=$out/flat_appear.txt
read_centres "$flat_cells"
row_queries "$flat_board" >"$out/flat_rows_queries.txt"
[ $((flat_to - flat_from)) -ge 8 ] || fail "the flat appear lasted only frames $flat_from to $flat_to"
grep -n 'field_demo: appear from=' "$stdout_file" | grep -q . &&
  [ "$(grep -n 'field_demo: appear from=' "$stdout_file" | cut -d: -f1)" -lt "$(grep -n 'field_demo: ready' "$stdout_file" | head -n1 | cut -d: -f1)" ] ||
  fail "the appear line did not come before ready"

# While it grows (the first half of its frames; the level-start emitter plays in the
# rest) the drawn rows are a top prefix, rows 0 and 1 go together, and a later frame draws
# no fewer rows. Those frames' pictures and the one after the appear (below) come from
# one run.
after=$((flat_to + 2))
shots=
for part in 1 2 3 4; do
  k=$((flat_from + (flat_to - flat_from) * part / 8))
  shots+="$k flat_appear_$k"$'\n'
done
appear_shots "flat_after_$after" "$after" "$shots" --flat
previous_drawn=0
for part in 1 2 3 4; do
  k=$((flat_from + (flat_to - flat_from) * part / 8))
  last_appear_k=$k
  drawn=0
  gap=0
  row0=-1
  row_counts "$out/flat_appear_$k.png" "$out/flat_rows_queries.txt"
  for row in "${!rows_shown[@]}"; do
    shown=${rows_shown[row]}
    [ "$row" = 0 ] && row0=$shown
    if [ "$row" = 1 ]; then
      if { [ "$shown" -gt 0 ] && [ "$row0" = 0 ]; } || { [ "$shown" = 0 ] && [ "$row0" -gt 0 ]; }; then
        fail "frame $k: row 0 shows $row0 chips and row 1 $shown; they grow together"
      fi
    fi
    if [ "$shown" -gt 0 ]; then
      [ "$gap" = 0 ] || fail "frame $k: row $row is drawn below a row that is not"
      drawn=$((drawn + 1))
    else
      gap=1
    fi
  done
  [ "$drawn" -ge "$previous_drawn" ] || fail "frame $k draws $drawn rows, fewer than the $previous_drawn before it"
  [ "$drawn" -lt 8 ] || [ "$part" -gt 1 ] || fail "frame $k, early in the appear, already draws every row"
  previous_drawn=$drawn
done
[ "$previous_drawn" -gt 0 ] || fail "no row was drawn while the flat field appeared"

# After it, every cell shows its chip.
board_queries "$flat_board" >"$out/flat_after_queries.txt"
stdout_file=$flat_cells
found=$(judge "$out/flat_after_$after.png" "$out/flat_after_queries.txt")
[ -z "$found" ] || fail "after the flat appear: $found"

# The 3D form as in the game: it says so under Xvfb, its picture mid-appear is not the
# flat one, and after both appears the chips are the same.
appear_run scroll_appear
grep -qx 'field_demo: form 3d' "$stdout_file" || fail "the demo did not use the 3D form under Xvfb"
read -r scroll_from scroll_to <<<"$(appear_frames "$stdout_file")"
[ -n "${scroll_to:-}" ] || fail "the 3D demo printed no 'appear from=S to=E' before ready"
[ "$(last_board)" = "$flat_board" ] || fail "the 3D demo's board is not the flat one's"
mid=$((flat_from + (flat_to - flat_from) / 2))
[ "$mid" -lt "$scroll_to" ] || mid=$((scroll_from + (scroll_to - scroll_from) / 2))
# The flat picture at that frame was taken already when the middle is the last frame
# above: the demo draws the same picture at the same fixed step.
if [ "$mid" = "$last_appear_k" ]; then
  cp "$out/flat_appear_$mid.png" "$out/flat_mid_$mid.png"
else
  appear_shots "flat_mid_$mid" "$mid" "" --flat
fi
after=$((scroll_to > flat_to ? scroll_to + 2 : flat_to + 2))
appear_shots "scroll_after_$after" "$after" "$mid scroll_mid_$mid"
differing=$(compare -metric AE "$out/flat_mid_$mid.png" "$out/scroll_mid_$mid.png" null: 2>&1 || true)
[ "${differing%% *}" -gt 1000 ] 2>/dev/null || fail "mid-appear the 3D picture differs from the flat one in only '$differing' pixels"
stdout_file=$out/scroll_appear.txt
found=$(judge "$out/scroll_after_$after.png" "$out/flat_after_queries.txt")
[ -z "$found" ] || fail "after the 3D appear: $found"
