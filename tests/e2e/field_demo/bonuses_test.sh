#!/usr/bin/env bash
# The ten bonuses as a player uses them in the field demo, under a private Xvfb, on the
# bonus showcase level (no generators: what a bonus breaks stays empty). For each: its key
# arms it (or applies it at once), the pointer goes onto the target, its icon's key colour
# sits at the pointer, a click applies it; after "bonus finished" and the next board line
# every plain chip and empty cell shows its key colour. Per kind: what the board lost
# matches what the bonus printed (strikes, shape, colour), the twist pairs every movable
# chip once, the time bonus freezes, the magnifier doubles a match's resources, a bomb let
# go keeps its charge, a star over a prize ball lets go, key L fires the last chance.
# Escape ends the demo with status 0 and the log holds no error or warning. Every wait is
# for a line of the demo, bounded; screenshots stay in OUT_DIR.
# Each board a bonus leaves is the one the headless run of the same actions leaves
# (FieldDemoLevelTest computes BOARDS).
# Usage: bonuses_test.sh DEMO OUT_DIR WITH_XVFB KEY_COLOURS BOARDS
set -eEuo pipefail

demo=$1
out=$2
with_xvfb=$3
keys=$4
boards=$5
caption='^Quillomar field demo$'
stdout_file=$out/demo.txt
fail() {
  bonuses_failed=1
  echo "bonuses e2e: FAIL: $*" >&2
  [ -e "$stdout_file" ] && { echo "--- $stdout_file" >&2; grep -v '^field_demo: cell ' "$stdout_file" | tail -n 40 >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
if [ -z "${ZANT_E2E_INSIDE:-}" ]; then
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
fi
e2e_reexec_under_xvfb bonuses 1280x1024x24 "$0" "$@"

# A command that fails outside fail() ends the script through set -e: say which, so a
# run that stops on a loaded machine is not a silent one.
trap 'bonuses_status=$? bonuses_line=$LINENO bonuses_command=$BASH_COMMAND' ERR
bonuses_exit() {
  local status=$?
  if [ "$status" != 0 ] && [ -z "${bonuses_failed:-}" ] && [ -n "${bonuses_line:-}" ]; then
    echo "bonuses e2e: stopped with status ${bonuses_status:-$status} after line $bonuses_line: $bonuses_command" >&2
  fi
  cleanup
}
trap bonuses_exit EXIT

# The showcase's designed matches: each pair swapped makes a line of three 1s.
match_a=(74 75)
match_b=(79 80)

# The key colours, read once: alias -> "r g b".
declare -A key_rgb=()
while read -r alias hex _; do
  [[ $hex =~ ^[0-9A-Fa-f]{6}$ ]] || continue
  key_rgb[$alias]="$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
done <"$keys"
key_of() {  # alias -> "r g b"
  [ -n "${key_rgb[$1]:-}" ] || fail "no key colour for '$1' in $keys"
  echo "${key_rgb[$1]}"
}
# Cell centres in window pixels, from the demo's cell lines once it is ready.
declare -A cell_centre=()
read_cells() {
  local c x y
  while read -r c x y; do cell_centre[$c]="$x $y"; done < <(
    awk '$1 == "field_demo:" && $2 == "cell" { printf "%d %d %d\n", $3, ($4 + $6) / 2, ($5 + $7) / 2 }' "$stdout_file")
}
centre_of() {  # cell -> "x y"
  echo "${cell_centre[$1]}"
}
count() {  # line
  grep -cx -- "$1" "$stdout_file" || true
}
last_board() {
  grep '^field_demo: board ' "$stdout_file" | tail -n1 | sed 's/^field_demo: board //'
}
last_of() {  # prefix: the rest of the last line that starts with "field_demo: PREFIX "
  grep "^field_demo: $1\( \|$\)" "$stdout_file" | tail -n1 | sed "s/^field_demo: $1 *//"
}
token_of() {  # board cell
  local -a tokens
  read -r -a tokens <<<"$1"
  echo "${tokens[$2]}"
}
# A chip at rest the bonuses may take: placed, no lock, not frozen.
plain() { [[ $1 =~ ^1[01]c[0-9]+$ ]]; }
chips_in() {  # board: how many chips it holds
  grep -o 'c[0-9]*' <<<"$1" | wc -l
}
locks_in() {  # board: how many locks its chips hold (L two, l one)
  local double single
  double=$(grep -o 'c[0-9]*L' <<<"$1" | wc -l)
  single=$(grep -o 'c[0-9]*l' <<<"$1" | wc -l)
  echo $((2 * double + single))
}

# A press at a window point, held until the demo has seen it, then let go likewise.
click_at() {  # x y [button]
  local button=${3:-1} before
  before=$(grep -c '^field_demo: press \|^field_demo: bonus let go ' "$stdout_file" || true)
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool mousedown "$button"
  if [ "$button" = 1 ]; then
    local end=$((SECONDS + 20))
    while [ "$(grep -c '^field_demo: press \|^field_demo: bonus let go ' "$stdout_file" || true)" -le "$before" ]; do
      [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "the press at $1 $2 was not seen within 20 s"; }
      sleep 0.02
    done
  else
    sleep 0.3
  fi
  xdotool mouseup "$button"
}
click_cell() {  # cell
  local x y
  read -r x y <<<"$(centre_of "$1")"
  click_at "$x" "$y"
}
point_at_cell() {  # cell
  local x y
  read -r x y <<<"$(centre_of "$1")"
  xdotool mousemove --window "$window" "$x" "$y"
}
# Holds key KEY until the demo prints LINE once more.
press_key() {  # key line
  timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  e2e_press_until "$1" "$2" 20
}
# Waits for the field's next rest after the bonus's end: its "board" line.
wait_rest_after() {  # idle_count_before
  e2e_wait_count 'field_demo: idle' $(($1 + 1)) 60
  # The board of that rest, not of a later one.
  board_rest=$(awk -v n=$(($1 + 1)) '
    /^field_demo: board / { board = substr($0, 19) }
    $0 == "field_demo: idle" && ++idle == n { print board; exit }' "$stdout_file")
}

# Which queried pixels of an image are not their colours, one line each: one decode of
# the image, every query read from it. Queries, one a line: "x y r g b what...".
pixels_missing() {  # image queries
  convert "$1" -alpha off -depth 8 ppm:- | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
head = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
if not head:
    print("the image could not be decoded")
    sys.exit()
w, h, at = int(head.group(1)), int(head.group(2)), head.end()
for q in sys.argv[1].splitlines():
    f = q.split()
    x, y = min(max(int(f[0]), 0), w - 1), min(max(int(f[1]), 0), h - 1)
    want = [int(v) for v in f[2:5]]
    got = data[at + (y * w + x) * 3 : at + (y * w + x) * 3 + 3]
    if any(abs(a - b) > 2 for a, b in zip(got, want)):
        print(" ".join(f[5:]), "at", x, y, "is", ",".join(map(str, got)), "not", ",".join(map(str, want)))
' "$2"
}
# Queries: every plain chip of the board shows its chip's key colour at its centre, every
# empty floor cell the floor's.
board_queries() {  # board
  local -a tokens
  local i token
  read -r -a tokens <<<"$1"
  for i in "${!tokens[@]}"; do
    token=${tokens[$i]}
    if plain "$token"; then
      echo "${cell_centre[$i]} ${key_rgb[chip_${token#*c}]} cell $i (chip ${token#*c})"
    elif [ "$token" = 10 ]; then
      echo "${cell_centre[$i]} $floor_key cell $i (floor)"
    fi
  done
}
# True when the image shows the queries, for e2e_shot_until.
shows() {  # queries image
  [ -z "$(pixels_missing "$2" "$1")" ]
}
# True when the image shows the newest board line, for e2e_shot_until; the board it
# was held against stays in shown_board (a later line may follow at once).
shows_board() {  # image
  shown_board=$(last_board)
  shows "$(board_queries "$shown_board")" "$1"
}
after_shot() {  # name
  local missing
  # The pointer off the field: the default cursor would hide a cell.
  xdotool mousemove --window "$window" 1000 700
  e2e_shot_until "$1" 20 shows_board >/dev/null
  missing=$(pixels_missing "$out/$1.png" "$(board_queries "$shown_board")")
  [ -z "$missing" ] || fail "$1: cells do not show what the board line names: $(head -n5 <<<"$missing")"
}
# The armed bonus's icon at the pointer, once its glide has ended.
armed_shot() {  # name alias cell
  local query
  query="$(centre_of "$3") $(key_of "$2") the $2 icon"
  e2e_shot_until "$1" 10 shows "$query" >/dev/null
  shows "$query" "$out/$1.png" || fail "$1: $(pixels_missing "$out/$1.png" "$query")"
}
# A targeted bonus: armed by its key, pointed at CELL (the affected line follows), its
# icon at the pointer, clicked, finished; the board after it shown.
use_targeted() {  # index key alias cell name
  local index=$1 idle
  press_key "$2" "field_demo: bonus armed $index"
  point_at_cell "$4"
  wait_affected_with "$4"
  armed_shot "$5_armed" "$3" "$4"
  idle=$(count 'field_demo: idle')
  board_before=$(last_board)
  score_before=$(last_of score)
  click_cell "$4"
  wait_line "field_demo: bonus applied $index $4" 20
  shot "$5_in_use" >/dev/null
  wait_line "field_demo: bonus finished $index" 30
  wait_rest_after "$idle"
  after_shot "$5_after"
}
# Waits until N lines start with PREFIX.
e2e_wait_count_prefix() {  # prefix n seconds
  local end=$((SECONDS + $3))
  while [ "$(grep -c "^$1" "$stdout_file" || true)" -lt "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "no '$1' line number $2 within $3 s"
    sleep 0.01
  done
}
# Waits until the last affected line marks CELL (the hovered cell is always among them).
wait_affected_with() {  # cell
  local end=$((SECONDS + 20))
  until [[ " $(last_of affected) " == *" $1 "* ]]; do
    [ "$SECONDS" -lt "$end" ] || fail "no affected line marked cell $1 within 20 s"
    sleep 0.02
  done
}
# A bonus that applies at once: its key, its applied line, its end and the next rest.
use_at_once() {  # index key name [key line instead of the applied one]
  local idle
  idle=$(count 'field_demo: idle')
  board_before=$(last_board)
  score_before=$(last_of score)
  press_key "$2" "${4:-field_demo: bonus applied $1 -1}"
  shot "$3_in_use" >/dev/null
  wait_line "field_demo: bonus finished $1" 30
  wait_rest_after "$idle"
  after_shot "$3_after"
}
# Strike cells: distinct, none a prize ball on the board before when timed; the board lost the chips
# those cells (and SHAPE around them) held without a lock. At once (exact): exactly those.
# Landing one after another (timed): a chip falls (or slides) out of a cell not yet
# struck, or into it, so at least one chip or lock goes and at most one per strike.
check_strikes() {  # what cells shape_offsets exact|timed
  local what=$1 cells=$2 shape=$3 how=${4:-exact} c dx dy col row n lost want=0 entries=0 token line=0
  declare -A seen=() hit=()
  for c in $cells; do
    [ -z "${seen[$c]:-}" ] || fail "$what struck cell $c twice"
    seen[$c]=1
    token=$(token_of "$board_before" "$c")
    # The cells a bonus chose itself (timed) are never a prize ball; a row or a square
    # given by the player may hold one, which the bonus passes over.
    [ "$how" = exact ] || [[ ! $token =~ c3[0-2] ]] || fail "$what struck the prize ball at $c"
    col=$((c % 9)) row=$((c / 9))
    for off in $shape; do
      dx=${off%,*} dy=${off#*,}
      ((col + dx >= 0 && col + dx < 9 && row + dy >= 0 && row + dy < 9)) || continue
      hit[$(((row + dy) * 9 + col + dx))]=1
      entries=$((entries + 1))
    done
  done
  for c in "${!hit[@]}"; do
    token=$(token_of "$board_before" "$c")
    if plain "$token"; then
      want=$((want + 1))
    fi
  done
  n=$(chips_in "$board_before")
  lost=$((n - $(chips_in "$board_rest")))
  # The chips falling into the gaps may make lines; those take chips of their own and
  # score, while what a bonus breaks earns nothing.
  [ "$(last_of score)" = "$score_before" ] || line=1
  if [ "$how" = exact ]; then
    if [ "$line" = 0 ]; then
      [ "$lost" = "$want" ] || fail "$what: the board lost $lost chips, not the $want its cells held"
    else
      [ "$lost" -gt "$want" ] || fail "$what: the board lost $lost chips with a line after it, not more than $want"
    fi
    return 0
  fi
  # Timed: strikes land one after another and chips fall into struck cells in between, so
  # what the cells held before says nothing; each strike of a shape's cell breaks at most
  # one chip or one lock, and the first breaks one.
  lost=$((lost + $(locks_in "$board_before") - $(locks_in "$board_rest")))
  [ "$lost" -ge 1 ] || fail "$what: the board lost no chip and no lock"
  [ "$line" = 1 ] || [ "$lost" -le "$entries" ] ||
    fail "$what: the board lost $lost chips and locks, more than its $entries strikes of a cell can break"
}

# The board WHAT left (board_rest, or the given one) is the headless run's.
expect_board() {  # what [board]
  local want
  want=$(sed -n "s/^$1: //p" "$boards" | head -n1)
  [ -n "$want" ] || fail "no board named '$1' in $boards"
  [ "${2:-$board_rest}" = "$want" ] || fail "$1 left the board ${2:-$board_rest}, the headless run left $want"
}

# The plain chip of the last board nearest the middle that is no prize ball, or -1.
nearest_middle() {
  local -a tokens
  local c d target=-1 best=999
  read -r -a tokens <<<"$(last_board)"
  for c in "${!tokens[@]}"; do
    # A prize ball under a star lets the star go; a bomb's or a phoenix's centre on one
    # would change what the checks expect.
    plain "${tokens[$c]}" && [[ ! ${tokens[$c]} =~ c3[0-2]$ ]] || continue
    d=$(((c % 9 - 4) ** 2 + (c / 9 - 4) ** 2))
    if ((d < best)); then target=$c best=$d; fi
  done
  echo "$target"
}

# What the first swap's line after line MARK of the demo's output moved counters 1 to 3
# by: its first "resources" line after that "move" line, less the last one before.
swap_gain() {  # mark
  awk -v mark="$1" '
    $1 == "field_demo:" && $2 == "resources" && !moved { a = $3; b = $4; c = $5 }
    NR > mark && $1 == "field_demo:" && $2 == "move" && $3 == "kind=1" { moved = 1 }
    moved && $1 == "field_demo:" && $2 == "resources" { print $3 - a, $4 - b, $5 - c; exit }
  ' a=0 b=0 c=0 "$stdout_file"
}

xdotool mousemove 1279 1023
# A day of play time before a board without a move breaks chips of its own (the showcase
# runs out of moves, and on a slow machine the script's steps would give the field time to
# strip it before the last bonuses), before a hint or a light wave draws a number (the
# demo's frames outrun its fixed steps' clock, so how many of them came before a bonus
# would depend on the machine and change what the bonus draws).
"$demo" --level Settings/Scenes/Game/Levels/bonus_showcase.xml --seed 7 --fixed-dt 0.016667 --print-board \
  --dump-cells --no-moves-delay 86400 --hint-delay 86400 --wave-pause 86400 >"$stdout_file" 2>&1 &
demo_pid=$!
wait_line 'field_demo: ready' 90
read_cells
[ "$(grep -c '^field_demo: cell ' "$stdout_file")" = 81 ] || fail "the demo did not list the 81 cells of the showcase"
window=$(find_window)
[ -n "$window" ] || fail "no window named 'Quillomar field demo' within 30 s"
e2e_wait_drawn 30
timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool mousemove --window "$window" 1000 700
floor_key=$(key_of tile_1)
after_shot ready
expect_board ready "$(last_board)"

# The hammer on the top-left chip: that cell empties, nothing else changes.
use_targeted 0 1 bonus_hammer 0 hammer
expect_board hammer
expected=$(sed -E 's/^[^ ]+/10/' <<<"$board_before")
[ "$board_rest" = "$expected" ] || fail "the hammer changed more than cell 0: $board_rest"

# A star over a prize ball marks that cell only; a left click there lets it go, its
# charge kept. Early, while the showcase's prize balls have not reached the bottom.
read -r -a tokens <<<"$(last_board)"
prize=$(for i in "${!tokens[@]}"; do if [[ ${tokens[$i]} =~ ^1[01]c3[0-2]$ ]]; then echo "$i"; fi; done | head -n1)
[ -n "$prize" ] || fail "no prize ball on the board for the star"
press_key 8 'field_demo: bonus armed 7'
point_at_cell "$prize"
wait_line "field_demo: affected $prize" 20
idle=$(count 'field_demo: idle')
click_cell "$prize"
wait_line 'field_demo: bonus let go 7' 20
wait_rest_after "$idle"

# The magnifier: a match of three 1s, the magnifier, then the same match elsewhere; the
# swap's own line moves the counters by twice as much (the lines falling chips make after
# it count apart).
idle=$(count 'field_demo: idle')
mark_a=$(wc -l <"$stdout_file")
click_cell "${match_a[0]}"
click_cell "${match_a[1]}"
wait_rest_after "$idle"
# The second match is one drag right after the multiplier: the demo's loop clock, on which
# the multiplier runs out, goes as fast as its frames.
idle=$(count 'field_demo: idle')
board_before=$(last_board)
press_key 0 'field_demo: bonus applied 9 -1'
shot magnifier_in_use >/dev/null
wait_line 'field_demo: multiplier 2 10' 30
mark_b=$(wc -l <"$stdout_file")
read -r bx by <<<"$(centre_of "${match_b[1]}")"
xdotool mouseup 1 2>/dev/null || true
presses=$(grep -c '^field_demo: press ' "$stdout_file" || true)
point_at_cell "${match_b[0]}"
xdotool mousedown 1
e2e_wait_count_prefix 'field_demo: press ' $((presses + 1)) 20
# Held onto the partner until the swap has been reported: the drag alone swaps.
moves=$(grep -c '^field_demo: move ' "$stdout_file" || true)
xdotool mousemove --window "$window" "$bx" "$by"
e2e_wait_count_prefix 'field_demo: move ' $((moves + 1)) 20
xdotool mouseup 1
wait_line 'field_demo: bonus finished 9' 30
wait_rest_after "$idle"
read -r -a ga <<<"$(swap_gain "$mark_a")"
read -r -a gb <<<"$(swap_gain "$mark_b")"
moved=0
for i in 0 1 2; do
  plain_gain=${ga[i]:-x} doubled=${gb[i]:-y}
  [ "$doubled" = $((2 * plain_gain)) ] || fail "counter $((i + 1)) moved by $doubled under the magnifier, not 2 x $plain_gain"
  [ "$plain_gain" = 0 ] || moved=1
done
[ "$moved" = 1 ] || fail "the match moved no counter"

# A bomb let go: it flies home, its charge stays, and it arms again.
press_key 2 'field_demo: bonus armed 1'
point_at_cell 40
xdotool mousedown 3
wait_line 'field_demo: bonus let go 1' 20
xdotool mouseup 3
shot bomb_flying_home >/dev/null
# The bomb on the chip nearest the middle: its square, no more.
target=$(nearest_middle)
[ "$target" != -1 ] || fail "no plain chip for the bomb"
use_targeted 1 2 bonus_bomb "$target" bomb
expect_board bomb
check_strikes bomb "$target" "-1,-1 0,-1 1,-1 -1,0 0,0 1,0 -1,1 0,1 1,1"

# The chariot along the bottom row: every chip of it goes, locks and all.
use_targeted 2 3 bonus_chariot 76 chariot
expect_board chariot
check_strikes chariot "72 73 74 75 76 77 78 79 80" "0,0"

# The time bonus freezes the level time for the content's 10 s.
use_at_once 3 4 time
expect_board time
grep -qx 'field_demo: freeze 10' "$stdout_file" || fail "the time bonus printed no 'freeze 10'"

# The lightning: its strikes, distinct, never a prize ball, and what they held lost.
use_at_once 4 5 lightning
expect_board lightning
check_strikes lightning "$(last_of strike)" "0,0" timed

# The phoenix on the chip nearest the middle: its three stages around it.
target=$(nearest_middle)
[ "$target" != -1 ] || fail "no plain chip for the phoenix"
use_targeted 5 6 bonus_phoenix "$target" phoenix
expect_board phoenix
check_strikes phoenix "$target" "0,0 -1,-1 0,-1 1,-1 -1,0 1,0 -1,1 0,1 1,1 0,-2 -2,0 2,0 0,2" timed

# The twist pairs every movable chip exactly once.
use_at_once 6 7 twist
expect_board twist
read -r -a tokens <<<"$board_before"
movable=$(for i in "${!tokens[@]}"; do if plain "${tokens[$i]}"; then echo "$i"; fi; done | sort -n)
paired=$(for pair in $(last_of twist); do
  a=${pair%-*} b=${pair#*-}
  echo "$a"
  [ "$a" = "$b" ] || echo "$b"
done | sort -n)
[ -n "$movable" ] || fail "no movable chip was left for the twist"
[ "$paired" = "$movable" ] || fail "the twist paired $(tr '\n' ' ' <<<"$paired"), not the movable $(tr '\n' ' ' <<<"$movable")"

# The star on a plain chip: no chip of its colour is left but locked or frozen ones.
target=$(nearest_middle)
board_now=$(last_board)
[ "$target" != -1 ] || fail "no plain chip for the star"
colour=$(token_of "$board_now" "$target")
colour=${colour#*c}
use_targeted 7 8 bonus_star "$target" star
expect_board star
# A locked chip of the colour loses a lock to the star and stays; once free it may fall
# anywhere, so the colour's plain chips after are at most the locked ones before.
tokens_like() {  # board pattern: how many of its tokens match the whole pattern
  awk -v p="^($2)\$" '{ for (i = 1; i <= NF; i++) n += $i ~ p } END { print n + 0 }' <<<"$1"
}
locked=$(tokens_like "$board_before" "1[01]c${colour}[Ll]")
left=$(tokens_like "$board_rest" "1[01]c${colour}")
[ "$left" -le "$locked" ] || fail "the star left $left plain chips of colour $colour, $locked were locked: $board_rest"

# The last chance fires by itself once key L holds the time at 4 s; the demo ends at the
# rest after it.
idle=$(count 'field_demo: idle')
board_before=$(last_board)
score_before=$(last_of score)
press_key l 'field_demo: bonus applied 8 -1'
shot last_chance_in_use >/dev/null
wait_line 'field_demo: bonus finished 8' 30
wait_rest_after "$idle"
after_shot last_chance_after
expect_board "last chance"
e2e_end_within escape 3000
check_strikes "the last chance" "$(last_of strike)" "0,0 -1,0 1,0 0,-1 0,1" timed

log=$(find "$out/home" -name log.html | head -n1)
[ -n "$log" ] || fail "the demo wrote no log.html under $out/home"
# Errors and warnings are the log's red lines; the loop's sleep-slack note is a loaded
# machine's, not the demo's.
if grep 'Color = RED' "$log" | sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' | grep -v 'Sleep slack measured' \
  >"$out/log-problems.txt"; then
  fail "the log holds errors or warnings: $(head -n 5 "$out/log-problems.txt")"
fi
