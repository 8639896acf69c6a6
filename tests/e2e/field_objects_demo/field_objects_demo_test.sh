#!/usr/bin/env bash
# The field objects demo as a player meets it, under a private Xvfb. At every cell the demo
# lists, the window and the demo's own screenshot show the key colour of the look it names
# there (a chip's body centred on its cell within a pixel); the selected row wears the ring
# round each chip and the resting row does not; each S changes the first chip's printed
# state and its picture together. The same board comes from the loose data folder, and a
# wrong option gives the usage and status 2. Screenshots stay in OUT_DIR; every wait is
# bounded.
# Usage: field_objects_demo_test.sh DEMO OUT_DIR WITH_XVFB KEY_COLOURS DATA_DIR
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
keys=$4
data=$5
caption='^Quillomar field objects demo$'
stdout_file=$out/demo.txt
fail() {
  echo "field_objects_demo e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; tail -n 40 "$stdout_file" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb field_objects_demo 1280x1024x24 "$0" "$@"

# The key colour of an alias as "r g b".
key_of() {  # alias
  local hex
  hex=$(awk -v a="$1" '$1 == a { print $2; exit }' "$keys")
  [ -n "$hex" ] || fail "no key colour for '$1' in $keys"
  echo "$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
}

# Checks an image against queries, one a line, in one pass over its pixels; prints one
# line per failed query (nothing when all hold):
#   key X Y R G B WHAT      the pixel is R G B within 2
#   centred X Y R G B WHAT  the run of R G B through (X, Y) is centred on it within 1 px
#                           along both axes (looked for within 12 px)
#   ring X Y WHAT           the ring's gold or light dashes show round (X, Y) at its radius
#                           on at least three sides
#   bare X Y WHAT           they do not
# Only the pixels of the area LEFT TOP WIDTH HEIGHT are read.
judge() {  # image queries left top width height
  convert "$1" -crop "$5x$6+$3+$4" +repage -depth 8 txt:- | awk -v ox="$3" -v oy="$4" '
    function near(v, w, t) { return (v > w ? v - w : w - v) <= t }
    function is(x, y, r, g, b, t) { k = x SUBSEP y; return (k in R) && near(R[k], r, t) && near(G[k], g, t) && near(B[k], b, t) }
    function ringish(x, y) { return is(x, y, 240, 192, 64, 24) || is(x, y, 255, 251, 224, 24) }
    function box_hit(x0, y0, w, h,   x, y) {
      for (y = y0; y < y0 + h; y++) for (x = x0; x < x0 + w; x++) if (ringish(x, y)) return 1
      return 0
    }
    function centred(x, y, r, g, b,   lo, hi) {
      if (!is(x, y, r, g, b, 2)) return 0
      lo = x; while (lo > x - 12 && is(lo - 1, y, r, g, b, 2)) lo--
      hi = x; while (hi < x + 12 && is(hi + 1, y, r, g, b, 2)) hi++
      if (!near(lo + hi, 2 * x, 2)) return 0
      lo = y; while (lo > y - 12 && is(x, lo - 1, r, g, b, 2)) lo--
      hi = y; while (hi < y + 12 && is(x, hi + 1, r, g, b, 2)) hi++
      return near(lo + hi, 2 * y, 2)
    }
    FNR == NR { q[++n] = $0; next }
    /^[0-9]/ {
      split($1, at, "[,:]"); s = $2; gsub(/[()]/, "", s); split(s, c, ",")
      k = (at[1] + ox) SUBSEP (at[2] + oy); R[k] = c[1] + 0; G[k] = c[2] + 0; B[k] = c[3] + 0
    }
    END {
      for (i = 1; i <= n; i++) {
        split(q[i], f, " "); kind = f[1]; x = f[2] + 0; y = f[3] + 0
        if (kind == "key" && !is(x, y, f[4], f[5], f[6], 2)) {
          k = x SUBSEP y
          print q[i] ": pixel is " R[k] "," G[k] "," B[k]
        } else if (kind == "centred" && !centred(x, y, f[4], f[5], f[6])) {
          print q[i] ": not centred within 1 px"
        } else if (kind == "ring" || kind == "bare") {
          # The band between 19 and 23 px from the centre: the ring, clear of every chip.
          hits = box_hit(x + 19, y - 3, 5, 7) + box_hit(x - 23, y - 3, 5, 7) + box_hit(x - 3, y + 19, 7, 5) + \
                 box_hit(x - 3, y - 23, 7, 5)
          if (kind == "ring" && hits < 3) print q[i] ": no ring"
          if (kind == "bare" && hits > 0) print q[i] ": a ring"
        }
      }
    }' "$2" -
}

# Fails with judge's findings for the image.
expect_all() {  # image queries left top width height
  local found
  found=$(judge "$@")
  [ -z "$found" ] || fail "$(basename "$1"): $found"
}

# A wrong option: the usage and status 2, without a window.
status=0
"$demo" --bogus >"$out/usage.txt" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a wrong option ended the demo with status $status, not 2"
grep -q '^usage: field_objects_demo' "$out/usage.txt" || fail "a wrong option printed no usage"

"$demo" --dump-cells --frames 30 --hold --screenshot "$out/shot.png" >"$stdout_file" 2>&1 &
demo_pid=$!
e2e_wait_count holding 1 30
grep -qx ready "$stdout_file" || fail "the demo did not say ready"
columns=$(grep -c '^cell [0-9]* 0 ' "$stdout_file" || true)
[ "$columns" -ge 14 ] || fail "the demo laid out $columns chip columns, not one per chip type"
[ "$(grep -c '^cell ' "$stdout_file")" = $((4 * columns + 4)) ] || fail "the demo listed a cell count other than 4 rows of $columns and 4 tiles"
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar field objects demo' within 30 s"
screen=$(shot board)
# Every cell shows its look's key colour; chips are centred on their cells; the selected
# row wears the ring round each chip and the row at rest does not.
queries=$out/board_queries.txt
while read -r _ col row x y object type state alias; do
  read -r r g b <<<"$(key_of "$alias")"
  echo "key $x $y $r $g $b cell $col $row ($object $type $state)"
  [ "$object" != chip ] || echo "centred $x $y $r $g $b cell $col $row ($alias)"
  [ "$row" != 1 ] || echo "ring $x $y cell $col $row (selected)"
  [ "$row" != 0 ] || echo "bare $x $y cell $col $row (at rest)"
done < <(grep '^cell ' "$stdout_file") >"$queries"
# The board's area, with the ring's reach round its cells.
read -r _ _ _ bx by _ < <(grep '^cell 0 0 ' "$stdout_file")
ex=$(grep '^cell ' "$stdout_file" | awk '$4 > m { m = $4 } END { print m }')
ey=$(grep '^cell ' "$stdout_file" | awk '$5 > m { m = $5 } END { print m }')
area="$((bx - 30)) $((by - 30)) $((ex - bx + 60)) $((ey - by + 60))"
# shellcheck disable=SC2086  # the area is four words
expect_all "$screen" "$queries" $area
# shellcheck disable=SC2086
expect_all "$out/shot.png" "$queries" $area

# S: the first chip asked for each state in turn. It takes the states its type defines,
# and its picture shows the state it is in: the ring in SELECT only, its body always.
read -r _ _ _ x0 y0 _ _ _ alias0 < <(grep '^cell 0 0 ' "$stdout_file")
defined=$(sed -n '/<Ball type="1"/,/<\/Ball>/p' "$data/Settings/Scenes/Game/field_balls.xml" |
  grep -o 'name="[A-Z_0-9]*"' | tr -d '"' | sed 's/name=//')
read -r r0 g0 b0 <<<"$(key_of "$alias0")"
timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
current=DEFAULT
# Whether the first chip's picture agrees with the state it is in.
first_chip_shows() {  # state image
  local q=$out/first_chip.txt
  { echo "key $x0 $y0 $r0 $g0 $b0 the first chip in $1"; if [ "$1" = SELECT ]; then echo "ring $x0 $y0 in $1"; else echo "bare $x0 $y0 in $1"; fi; } >"$q"
  [ -z "$(judge "$2" "$q" $((x0 - 30)) $((y0 - 30)) 61 61)" ]
}
for press in $(seq 13); do
  before=$(grep -c '^state ' "$stdout_file" || true)
  xdotool keydown s
  end=$((SECONDS + 10))
  while [ "$(grep -c '^state ' "$stdout_file" || true)" -le "$before" ]; do
    [ "$SECONDS" -lt "$end" ] || { xdotool keyup s; fail "S press $press printed no state within 10 s"; }
    e2e_nap 0.02
  done
  xdotool keyup s
  read -r _ name changed < <(grep '^state ' "$stdout_file" | tail -n1)
  if grep -qx "$name" <<<"$defined"; then want=1; else want=0; fi
  [ "$changed" = "$want" ] || fail "S asked for $name: the demo says $changed, the looks say $want"
  [ "$changed" = 0 ] || current=$name
  image=$(e2e_shot_until "s$press-$name" 5 first_chip_shows "$current")
  first_chip_shows "$current" "$image" || fail "after S to $name the first chip does not show $current: $(judge "$image" "$out/first_chip.txt" $((x0 - 30)) $((y0 - 30)) 61 61)"
done
[ "$current" = DEFAULT ] || fail "thirteen presses left the first chip in $current, not DEFAULT"

e2e_end_within term 2000

# The same board from the loose files of the data folder.
"$demo" --data "$data" --dump-cells --frames 3 >"$out/loose.txt" 2>&1 &
demo_pid=$!
wait_demo 30
[ "$demo_status" = 0 ] || fail "the demo over $data ended with status $demo_status"
diff <(grep '^cell ' "$stdout_file") <(grep '^cell ' "$out/loose.txt") >/dev/null ||
  fail "the board over $data differs from the board over the archive"
