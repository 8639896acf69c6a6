#!/usr/bin/env bash
# The ten bonuses as a player uses them in the field demo, under a private Xvfb, on the
# bonus showcase level (no generators: what a bonus breaks stays empty). For each: its key
# arms it (or applies it at once), the pointer goes onto the target; armed, its icon's key
# colour sits at the pointer and the bonus-over mark's key colour on every cell of the
# affected line; a click applies it. Right after "bonus applied", with key S held so the
# field runs slowly and no short effect is raced, a screenshot is polled (bounded) until
# the bonus's own picture shows where it belongs: the hammer's green stars and the bomb's
# fuchsia ring on the clicked cell (colours of their own, absent there before the click),
# the chariot's flames in the clicked row's band and nowhere above it, the ice on its way
# from button 13 to the time display and, once the time is frozen, landed there with the
# frozen label beside it, a strike at one of the "strike" cells, the phoenix at the
# target, the swirl at the twisted chips' centre, a star burst at a cell of the clicked
# colour, the splash at its fixed point, the flights between button 19 and the resource
# counters and, once the multiplier is given, one at each of the three counters. The
# targeted kinds take their target once the field rests under slow motion, so a field
# left without a move cannot break it first. After "bonus finished" and the next board
# line every plain chip and empty cell shows its key colour. Per kind: what the board lost
# matches what the bonus printed (strikes, shape, colour), the twist pairs every movable
# chip once, the time bonus freezes and its label goes once the freeze has run out, the
# magnifier doubles a match's resources, a bomb let go flies home (its icon seen between
# the pointer and its button) and keeps its charge while a bomb used spends it, a star
# over a prize ball lets go, key L fires the last chance. Escape ends the demo with status
# 0 and the log holds no error or warning. Every wait is for a line of the demo or a
# picture, bounded; screenshots stay in OUT_DIR.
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

# The key colours, read once: alias -> "r g b", and where each lies from the hot spot.
declare -A key_rgb=() key_at=()
while read -r alias hex dx dy _; do
  [[ $hex =~ ^[0-9A-Fa-f]{6}$ ]] || continue
  key_rgb[$alias]="$((16#${hex:0:2})) $((16#${hex:2:2})) $((16#${hex:4:2}))"
  key_at[$alias]="$dx $dy"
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
count() {  # line
  grep -cx -- "$1" "$stdout_file" || true
}
# The waits poll the demo's output without a fork: a poll that forks grep and sleep 50
# times a second takes most of a core, which on two cores the demo's frames (and so its
# play time) would lose. follow reads what the demo printed since its last call, through
# one descriptor the script keeps open, and counts it: each whole line, the lines of each
# first word ("field_demo: WORD ...") and the rest of the last line of each. Only this
# shell follows: a subshell would move the shared descriptor's offset past lines it keeps
# to itself.
declare -A line_count=() word_count=() word_rest=()
demo_fd="" demo_partial="" demo_last_motion=""
follow() {
  local line word
  [ "$BASHPID" = "$$" ] || return 0
  if [ -z "$demo_fd" ]; then
    [ -e "$stdout_file" ] || return 0
    exec {demo_fd}<"$stdout_file"
  fi
  while IFS= read -r -u "$demo_fd" line; do
    line=$demo_partial$line demo_partial=
    [ -n "$line" ] || continue
    line_count[$line]=$((${line_count[$line]:-0} + 1))
    [[ $line == "field_demo: "* ]] || continue
    word=${line#field_demo: } word=${word%% *}
    [ -n "$word" ] || continue
    word_count[$word]=$((${word_count[$word]:-0} + 1))
    [[ $line != "field_demo: bonus let go "* ]] || let_go_count=$((${let_go_count:-0} + 1))
    word_rest[$word]=${line#"field_demo: $word"} word_rest[$word]=${word_rest[$word]# }
    [ "$word" != move ] && [ "$line" != 'field_demo: idle' ] && [ "$line" != 'field_demo: ready' ] ||
      demo_last_motion=$line
  done
  # A line the demo has not ended yet is read again with its end.
  demo_partial+=$line
}
# e2e_wait_count (shared by wait_line and e2e_press_until), its bound, its messages and
# its exact lines kept, polled through follow.
e2e_wait_count() {  # line count seconds
  local end=$((SECONDS + $3))
  follow
  while [ "${line_count[$1]:-0}" -lt "$2" ]; do
    kill -0 "$demo_pid" 2>/dev/null || {
      follow
      [ "${line_count[$1]:-0}" -lt "$2" ] || break
      fail "the demo ended before printing '$1' $2 time(s)"
    }
    [ "$SECONDS" -lt "$end" ] || fail "'$1' was not printed $2 time(s) within $3 s"
    e2e_nap 0.02
    follow
  done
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
  follow
  before=$((${word_count[press]:-0} + ${let_go_count:-0}))
  xdotool mousemove --window "$window" "$1" "$2"
  xdotool mousedown "$button"
  if [ "$button" = 1 ]; then
    local end=$((SECONDS + 20))
    follow
    while [ $((${word_count[press]:-0} + ${let_go_count:-0})) -le "$before" ]; do
      [ "$SECONDS" -lt "$end" ] || { xdotool mouseup 1; fail "the press at $1 $2 was not seen within 20 s"; }
      e2e_nap 0.02
      follow
    done
  else
    sleep 0.3
  fi
  xdotool mouseup "$button"
}
click_cell() {  # cell
  local x y
  read -r x y <<<"${cell_centre[$1]}"
  click_at "$x" "$y"
}
point_at_cell() {  # cell
  local x y
  read -r x y <<<"${cell_centre[$1]}"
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

# Waits for the field's first rest after LINE (a bonus's "finished" line, its last
# printing): its "board" line. A count of rests would not do: under slow motion the field
# may rest while a bonus still runs (the last chance's splash), before what it breaks.
wait_rest_after_line() {  # line
  local end=$((SECONDS + 60)) seen=-1
  while :; do
    follow
    # Asked again only once the demo has printed more.
    if [ "$seen" = "${#line_count[@]}:${word_count[board]:-0}:${word_count[idle]:-0}:${line_count[$1]:-0}" ]; then
      kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it rested after '$1'"
      [ "$SECONDS" -lt "$end" ] || fail "the field did not rest after '$1' within 60 s"
      e2e_nap 0.05
      continue
    fi
    seen="${#line_count[@]}:${word_count[board]:-0}:${word_count[idle]:-0}:${line_count[$1]:-0}"
    board_rest=$(awk -v done="$1" '
      $0 == done { after = 1; board = ""; next }
      after && /^field_demo: board / { board = substr($0, 19) }
      after && $0 == "field_demo: idle" && board != "" { rest = board; after = 0 }
      END { print rest }' "$stdout_file")
    [ -z "$board_rest" ] || return 0
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before it rested after '$1'"
    [ "$SECONDS" -lt "$end" ] || fail "the field did not rest after '$1' within 60 s"
    e2e_nap 0.05
  done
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
# One decode of a screenshot answers the queries a poll waits for and its riders (queries
# asked once, of the screenshot the poll ends on, not waited for): what the image did not
# show stays in shot_missing, what of the riders in shot_rider_missing, a line each. The
# checks after a poll read them; the screenshot is not decoded again.
look() {  # queries riders image
  local answer line
  # A rider's "what" starts with a mark, so its answer (which starts with it) is told apart.
  answer=$(e2e_pixels_missing "$3" "$1${2:+$'\n'}$(sed -E 's/^((some|none|band) )?(-?[0-9]+ )+/&rider: /' <<<"$2")") ||
    answer+=$'\n'"the image could not be checked"
  shot_missing="" shot_rider_missing=""
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    if [[ $line == "rider: "* ]]; then
      shot_rider_missing+=${line#rider: }$'\n'
    else
      shot_missing+=$line$'\n'
    fi
  done <<<"$answer"
}
# True when the image shows every query, for e2e_shot_until; sets shot_ok likewise.
shows() {  # queries [riders] image
  look "$1" "${3:+$2}" "${!#}"
  shot_ok=0
  [ -n "$shot_missing" ] || shot_ok=1
  [ "$shot_ok" = 1 ]
}
# True when the image answers at least one of the queries, for e2e_shot_until; sets
# shot_ok likewise.
shows_any() {  # queries [riders] image
  look "$1" "${3:+$2}" "${!#}"
  shot_ok=0
  [ "$(grep -c . <<<"$shot_missing" || true)" -ge "$(grep -c . <<<"$1")" ] || shot_ok=1
  [ "$shot_ok" = 1 ]
}
# True when the image shows the newest board line, for e2e_shot_until; the board it
# was held against stays in shown_board (a later line may follow at once).
shows_board() {  # [riders] image
  shown_board=$(last_board)
  shows "$(board_queries "$shown_board")" "$@"
}
# Screenshots until CHECK passes on QUERIES (and RIDERS), bounded; fails with what the
# screenshot the poll ended on did not show. Riders are left to the caller.
shot_until() {  # name seconds check queries [riders]
  local name=$1 seconds=$2
  shift 2
  shot_ok=0 shot_missing="no screenshot was checked" shot_rider_missing=
  e2e_shot_until "$name" "$seconds" "$@" >/dev/null
  [ "$shot_ok" = 1 ] || fail "$name: $(head -n 5 <<<"$shot_missing")"
}
after_shot() {  # name [riders]
  # The pointer off the field: the default cursor would hide a cell.
  xdotool mousemove --window "$window" 1000 700
  shot_ok=0 shot_missing="no screenshot was checked" shot_rider_missing=
  e2e_shot_until "$1" 20 shows_board ${2:+"$2"} >/dev/null
  [ "$shot_ok" = 1 ] || fail "$1: cells do not show what the board line names: $(head -n5 <<<"$shot_missing")"
}
# The armed bonus's icon at the pointer, once its glide has ended, and the bonus-over
# mark's key on every cell of the last affected line (on a bracket, clear of the chip and
# of the icon).
armed_shot() {  # name alias cell [riders]
  local query c x y dx dy seen=" "
  query="${cell_centre[$3]} $(key_of "$2") the $2 icon"
  [ -n "${key_at[field_bonus_over]:-}" ] || fail "no key colour for the bonus-over mark in $keys"
  read -r dx dy <<<"${key_at[field_bonus_over]}"
  for c in $(last_of affected); do
    [[ $seen != *" $c "* ]] || continue
    seen+="$c "
    read -r x y <<<"${cell_centre[$c]}"
    query+=$'\n'"$((x + dx)) $((y + dy)) $(key_of field_bonus_over) the bonus-over mark on cell $c"
  done
  shot_until "$1" 10 shows "$query" ${4:+"$4"}
}
# Key S held runs the field slowly, so the in-use pictures (short effects) are looked at
# without racing them, and a target chosen at rest stays there until the click.
slow_on() {
  local n
  timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
  n=$(count 'field_demo: slow on')
  xdotool keydown s
  e2e_wait_count 'field_demo: slow on' $((n + 1)) 20
}
slow_off() {
  local n
  n=$(count 'field_demo: slow off')
  xdotool keyup s
  e2e_wait_count 'field_demo: slow off' $((n + 1)) 20
}
# Waits until the field rests: its last move or rest line is a rest.
wait_at_rest() {
  local end=$((SECONDS + 60))
  follow
  until [[ $demo_last_motion != *move* ]]; do
    [ "$SECONDS" -lt "$end" ] || fail "the field did not come to rest within 60 s"
    e2e_nap 0.05
    follow
  done
}
# The bonuses' own pictures on screen, as "r g b tolerance" (every channel within it):
# additive particles over the board, each in its emitter's hue where it thins out (its core
# burns white), and the hammer's stars and the bomb's shock ring, drawn flat in a full green
# and a fuchsia. Chosen clear of every colour the board, the chips' gloss, their bursts and
# the panel show at rest.
declare -A picture_rgb=(
  [hammer]="64 230 0 28"
  [bomb]="228 6 242 30"
  [chariot]="248 176 248 20"
  [ice]="100 220 255 30"
  [strike]="220 160 248 14"
  [phoenix]="190 252 236 16"
  [swirl]="128 160 240 24"
  [star]="250 250 130 16"
  [splash]="248 184 248 20"
  [flight]="192 224 150 16"
)
# How far from the clicked cell's centre the hammer's or the bomb's explosion is looked
# for: the hammer's stars within its cell, the bomb's ring within its square of cells.
explosion_half() {  # hammer|bomb
  if [ "$1" = hammer ]; then echo 30; else echo 60; fi
}
# A query on the frozen label's box ("frozen N s", white, under the time display), from X0
# to its right end.
frozen_label() {  # some|none x0
  echo "$1 $2 62 1010 90 240 240 240 8"
}
# A query: some pixel within HALF of a point in the picture's colour.
around() {  # x y half picture what...
  local x=$1 y=$2 half=$3 picture=$4
  shift 4
  echo "some $((x - half)) $((y - half)) $((x + half)) $((y + half)) ${picture_rgb[$picture]} the $picture $*"
}
around_cell() {  # cell half picture what...
  local x y cell=$1
  shift
  read -r x y <<<"${cell_centre[$cell]}"
  around "$x" "$y" "$@"
}
# The in-use picture: screenshots while the field runs slowly until one shows it, bounded.
in_use_shot() {  # name check queries [riders]
  shot_until "$1" 30 "$2" "$3" ${4:+"$4"}
}
# A targeted bonus: armed by its key, pointed at CELL (or, with "middle", at the plain chip
# nearest the middle once the field runs slowly at rest), its icon at the pointer and the
# mark on every affected cell, clicked, its picture at work, finished; the board after it
# shown. The cell it went to stays in target.
use_targeted() {  # index key alias cell|middle name
  local index=$1
  target=$4
  [ "$target" != middle ] || target=$(nearest_middle)
  [ "$target" != -1 ] || fail "no plain chip for the $5"
  press_key "$2" "field_demo: bonus armed $index"
  point_at_cell "$target"
  wait_affected_with "$target"
  # The icon's glide at full pace; slowly from there on: a field left without a move
  # breaks chips of its own, which could take the target away before the click.
  e2e_shot_until "$5_armed" 10 shows "${cell_centre[$target]} $(key_of "$3") the $3 icon" >/dev/null
  slow_on
  wait_at_rest
  if [ "$4" = middle ]; then
    target=$(nearest_middle)
    [ "$target" != -1 ] || fail "no plain chip for the $5"
    point_at_cell "$target"
    wait_affected_with "$target"
  fi
  if [ "$5" = hammer ] || [ "$5" = bomb ]; then
    # Before the click the target shows no such colour: what the in-use shot finds there
    # is the explosion's.
    armed_shot "$5_armed" "$3" "$target" "$(around_cell "$target" "$(explosion_half "$5")" "$5" "before the click on cell $target" | sed 's/^some /none /')"
    [ -z "$shot_rider_missing" ] || fail "$5_armed: $shot_rider_missing"
  else
    armed_shot "$5_armed" "$3" "$target"
  fi
  affected_cells=$(last_of affected)
  board_before=$(last_board)
  score_before=$(last_of score)
  click_cell "$target"
  wait_line "field_demo: bonus applied $index $target" 20
  in_use_check "$5" "$target"
  slow_off
  wait_line "field_demo: bonus finished $index" 30
  wait_rest_after_line "field_demo: bonus finished $index"
  after_shot "$5_after"
}
# A bonus that applies at once: its key, its applied line, its picture at work, its end and
# the next rest.
use_at_once() {  # index key name [key line instead of the applied one]
  # Counted at a rest under slow motion, as the targeted kinds' boards are.
  slow_on
  wait_at_rest
  board_before=$(last_board)
  score_before=$(last_of score)
  strikes_before=$(grep -c '^field_demo: strike ' "$stdout_file" || true)
  twists_before=$(grep -c '^field_demo: twist\( \|$\)' "$stdout_file" || true)
  press_key "$2" "${4:-field_demo: bonus applied $1 -1}"
  in_use_check "$3" -1
  slow_off
  wait_line "field_demo: bonus finished $1" 30
  wait_rest_after_line "field_demo: bonus finished $1"
  after_shot "$3_after"
}
# The bonus's own picture where it belongs, right after it was applied.
in_use_check() {  # name cell
  local name=$1 cell=$2 queries="" c x y l t r b n sx sy pair
  case $name in
    phoenix)
      in_use_shot phoenix_in_use shows "$(around_cell "$cell" 26 phoenix "on cell $cell")"
      ;;
    hammer | bomb)
      # Its explosion on the clicked cell.
      in_use_shot "$1_in_use" shows "$(around_cell "$cell" "$(explosion_half "$1")" "$1" "on cell $cell")"
      ;;
    chariot)
      # The row's band, from where the drive comes in to where it leaves.
      read -r l t _ _ <<<"$(cell_box $((cell / 9 * 9)))"
      read -r _ _ r b <<<"$(cell_box $((cell / 9 * 9 + 8)))"
      queries="some $((l - 100)) $t $((r + 100)) $b ${picture_rgb[chariot]} the chariot in row $((cell / 9))"
      # Nowhere else on the board: its flames reach a little over the band's edges.
      read -r l t _ _ <<<"$(cell_box 0)"
      read -r _ _ r b <<<"$(cell_box 80)"
      in_use_shot chariot_in_use shows "$queries" \
        "none $l $t $r $((t + 48 * (cell / 9) - 16)) ${picture_rgb[chariot]} the chariot above row $((cell / 9))"
      [ -z "$shot_rider_missing" ] || fail "chariot_in_use: $shot_rider_missing"
      ;;
    time)
      # On its way from button 13 to the time display; then landed: once the time is frozen
      # (half a second after the landing) the ice still lies at the display, and the frozen
      # label shows beside it (its right half, which the ice does not reach).
      read -r x y <<<"$(button_centre 3)"
      in_use_shot time_in_use shows "some $((x - 40)) 10 940 $((y + 20)) ${picture_rgb[ice]} the ice between button 13 and the time display"
      wait_line 'field_demo: freeze 10' 90
      in_use_shot time_landed shows "$(around 900 40 32 ice at the time display)
$(frozen_label some 950) the frozen label"
      ;;
    lightning)
      # Told in the frame it was applied, a line after the applied one.
      wait_word_count strike $((strikes_before + 1)) 20
      for c in $(last_of strike); do queries+="$(around_cell "$c" 20 strike "on cell $c")"$'\n'; done
      in_use_shot lightning_in_use shows_any "$queries"
      ;;
    twist)
      # The swirl turns round the mean of the twisted chips' centres.
      wait_word_count twist $((twists_before + 1)) 20
      n=0 sx=0 sy=0
      for pair in $(last_of twist); do
        c=${pair%-*}
        read -r x y <<<"${cell_centre[$c]}"
        sx=$((sx + x)) sy=$((sy + y)) n=$((n + 1))
        [ "${pair#*-}" != "$c" ] || continue
        read -r x y <<<"${cell_centre[${pair#*-}]}"
        sx=$((sx + x)) sy=$((sy + y)) n=$((n + 1))
      done
      [ "$n" -gt 0 ] || fail "the twist paired no chip"
      in_use_shot twist_in_use shows "$(around $((sx / n)) $((sy / n)) 20 swirl at the centre of the twisted chips)"
      ;;
    star)
      for c in $affected_cells; do queries+="$(around_cell "$c" 20 star "on cell $c")"$'\n'; done
      in_use_shot star_in_use shows_any "$queries"
      ;;
    last_chance)
      in_use_shot last_chance_in_use shows "$(around 512 366 30 splash at its fixed point)"
      ;;
    magnifier)
      # On their way from button 19 to the resource counters; then, once all have landed
      # (the multiplier line), one at each counter while their glints still burn there:
      # three flights, each to its own counter (90 px apart, the boxes 30 px clear).
      read -r x y <<<"$(button_centre 9)"
      read -r l t <<<"$(counter_point 1)"
      in_use_shot magnifier_in_use shows "some $((l - 30)) 10 $((x + 40)) $((y + 20)) ${picture_rgb[flight]} the flights between button 19 and the counters"
      wait_line 'field_demo: multiplier 2 10' 90
      for c in 1 2 3; do
        read -r x y <<<"$(counter_point "$c")"
        queries+="$(around "$x" "$y" 30 flight "landed at counter $c")"$'\n'
      done
      in_use_shot magnifier_landed shows "$queries"
      ;;
  esac
}
cell_box() {  # cell -> "left top right bottom"
  awk -v c="$1" '$1 == "field_demo:" && $2 == "cell" && $3 == c { printf "%d %d %d %d\n", $4, $5, $6, $7; exit }' "$stdout_file"
}
# The panel's places, as the demo lays them out: button i 48 pixels square from
# (232 + 64 i, 720); resource counter i's flights land at (120 + 90 i, 40).
button_centre() {  # index
  echo "$((232 + 64 * $1 + 24)) 744"
}
counter_point() {  # resource
  echo "$((120 + 90 * $1)) 40"
}
# Waits until N lines start with "field_demo: WORD".
wait_word_count() {  # word n seconds
  local end=$((SECONDS + $3))
  follow
  while [ "${word_count[$1]:-0}" -lt "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "no 'field_demo: $1' line number $2 within $3 s"
    e2e_nap 0.01
    follow
  done
}
# Waits until the last affected line marks CELL (the hovered cell is always among them).
wait_affected_with() {  # cell
  local end=$((SECONDS + 20))
  follow
  until [[ " ${word_rest[affected]:-} " == *" $1 "* ]]; do
    [ "$SECONDS" -lt "$end" ] || fail "no affected line marked cell $1 within 20 s"
    e2e_nap 0.02
    follow
  done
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
# No frozen label before a freeze: what the time bonus shows there later is the label.
after_shot ready "$(frozen_label none 895) the frozen label before any freeze"
[ -z "$shot_rider_missing" ] || fail "ready: $shot_rider_missing"
expect_board ready "$(last_board)"

# The hammer on the top-left chip: that cell empties, nothing else changes.
use_targeted 0 1 bonus_hammer 0 hammer
expect_board hammer
expected=$(sed -E 's/^[^ ]+/10/' <<<"$board_before")
[ "$board_rest" = "$expected" ] || fail "the hammer changed more than cell 0: $board_rest"

# A star over a prize ball marks that cell only; a left click there lets it go, its
# charge kept. Early, while the showcase's prize balls have not reached the bottom.
read -r -a tokens <<<"$(last_board)"
# The first one, found without a pipe into head: under pipefail, the loop's next echo into
# a head that has ended fails the script at random.
prize=
for i in "${!tokens[@]}"; do
  if [[ ${tokens[$i]} =~ ^1[01]c3[0-2]$ ]]; then
    prize=$i
    break
  fi
done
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
slow_on
press_key 0 'field_demo: bonus applied 9 -1'
in_use_check magnifier -1
slow_off
wait_line 'field_demo: multiplier 2 10' 30
mark_b=$(wc -l <"$stdout_file")
read -r bx by <<<"${cell_centre[${match_b[1]}]}"
xdotool mouseup 1 2>/dev/null || true
presses=$(grep -c '^field_demo: press ' "$stdout_file" || true)
point_at_cell "${match_b[0]}"
xdotool mousedown 1
wait_word_count press $((presses + 1)) 20
# Held onto the partner until the swap has been reported: the drag alone swaps.
moves=$(grep -c '^field_demo: move ' "$stdout_file" || true)
xdotool mousemove --window "$window" "$bx" "$by"
wait_word_count move $((moves + 1)) 20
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

# A bomb let go: once its icon has glided to the pointer, a right click sends it home,
# slowly; a shot on its way shows the icon's key colour between the pointer and button 1,
# neither at the pointer nor on the button (the band is wide: the flight bows out up to
# about 180 px to the side). Its charge stays, and it arms again below.
press_key 2 'field_demo: bonus armed 1'
point_at_cell 40
read -r x y <<<"${cell_centre[40]}"
read -r bx by <<<"$(button_centre 1)"
band="band $x $y $bx $by 200 40 $(key_of bonus_bomb) 10 the bomb icon on its way home"
# Before it goes, the band holds no such colour: the icon at the pointer and the one on
# the button lie outside it.
e2e_shot_until bomb_let_go 10 shows "$x $y $(key_of bonus_bomb) the bomb icon" "$band" >/dev/null
[ -n "$shot_rider_missing" ] || fail "bomb_let_go: the bomb's key colour is on the way home before the bomb was let go"
slow_on
xdotool mousedown 3
wait_line 'field_demo: bonus let go 1' 20
xdotool mouseup 3
in_use_shot bomb_flying_home shows "$band"
slow_off
[ "$(token_of "$(last_of charges)" 1)" = 1 ] || fail "the bomb let go did not keep its charge: charges $(last_of charges)"
# The bomb on the chip nearest the middle: its square, no more.
use_targeted 1 2 bonus_bomb middle bomb
expect_board bomb
[ "$(token_of "$(last_of charges)" 1)" = 0 ] || fail "the bomb used kept its charge: charges $(last_of charges)"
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
use_targeted 5 6 bonus_phoenix middle phoenix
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
use_targeted 7 8 bonus_star middle star
expect_board star
colour=$(token_of "$board_before" "$target")
colour=${colour#*c}
# A locked chip of the colour loses a lock to the star and stays; once free it may fall
# anywhere, so the colour's plain chips after are at most the locked ones before.
tokens_like() {  # board pattern: how many of its tokens match the whole pattern
  awk -v p="^($2)\$" '{ for (i = 1; i <= NF; i++) n += $i ~ p } END { print n + 0 }' <<<"$1"
}
locked=$(tokens_like "$board_before" "1[01]c${colour}[Ll]")
left=$(tokens_like "$board_rest" "1[01]c${colour}")
[ "$left" -le "$locked" ] || fail "the star left $left plain chips of colour $colour, $locked were locked: $board_rest"

# The last chance fires by itself once key L holds the time at 4 s; the demo ends at the
# rest after it. Counted at a rest under slow motion, as the other kinds.
slow_on
wait_at_rest
board_before=$(last_board)
score_before=$(last_of score)
press_key l 'field_demo: bonus applied 8 -1'
in_use_check last_chance -1
slow_off
wait_line 'field_demo: bonus finished 8' 30
wait_rest_after_line 'field_demo: bonus finished 8'
after_shot last_chance_after
expect_board "last chance"
# The time bonus's freeze has run out by now (ten seconds of play): its label has gone.
query="$(frozen_label none 895) the frozen label after the freeze"
shot_until frozen_label_gone 30 shows "$query"
e2e_end_within escape 3000
check_strikes "the last chance" "$(last_of strike)" "0,0 -1,0 1,0 0,-1 0,1" timed

log=$(find "$out/home" -name log.html -print -quit)
[ -n "$log" ] || fail "the demo wrote no log.html under $out/home"
# Errors and warnings are the log's red lines; the loop's sleep-slack note is a loaded
# machine's, not the demo's.
if grep 'Color = RED' "$log" | sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' | grep -v 'Sleep slack measured' \
  >"$out/log-problems.txt"; then
  fail "the log holds errors or warnings: $(head -n 5 "$out/log-problems.txt")"
fi
