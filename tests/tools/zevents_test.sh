#!/bin/bash
# zevents check over the packed real content: the shipped event file is clean with
# --strict. Copies with traps name each trap (status 1 with --strict, 0 without unless the
# loader itself warned); a file that does not parse gives the XML wrapper's line and
# status 1; bad arguments give 2.
set -euo pipefail
zevents=$1 pak=$2 data=$3
tool=$zevents
source "$(dirname "$0")/tool_test_common.sh"

shipped="$data/Settings/user_events.xml"
run 0 "$work/shipped.txt" --pak "$pak" check "$shipped" --strict
expect "$work/shipped.txt" "event 'tutorial_move_hint': mode adventure, lifespan profile, levels 1..1, available 1"
expect "$work/shipped.txt" "  if IF_GAME_SHOW_MOVE_HINT (id 0, text '', amount 1, length 0, time 0), kinds 2"
expect "$work/shipped.txt" "  then 0: THEN_SHOW_TUTORIAL HINT_ARROW, scene 'Game', page 0"
expect "$work/shipped.txt" "  if IF_PLAYER_MAKE_MATCH_SERIES (id 0, text '0', amount 3, length 4, time 0), kinds 1, 3"
expect "$work/shipped.txt" "trophy 'trophy_first_steps': 50 coins"
expect "$work/shipped.txt" "0 warnings"
expect "$work/shipped.txt" "0 problems in the log"

# A relative path is the caller's, whichever folder the kernel makes current.
(cd "$data/Settings" && "$zevents" --pak "$pak" check user_events.xml > "$work/relative.txt")
expect "$work/relative.txt" "0 warnings"

# A duplicate id, a scene no scene answers to, a missing available_by_default.
copy="$work/user_events.xml"
sed -e 's|<UserEvent id="open_tourney"|<UserEvent id="open_blitz"|' \
    -e '0,/scene="Game" \/>/s//scene="game" \/>/' \
    -e 's|<UserEvent id="meet_lock" mode="any" lifespan="profile" available_by_default="1">|<UserEvent id="meet_lock" mode="any" lifespan="profile">|' \
    "$shipped" > "$copy"
run 1 "$work/traps.txt" --pak "$pak" check "$copy" --strict
expect "$work/traps.txt" "warning: open_blitz: the id is not unique: only the first event of it is saved"
expect "$work/traps.txt" "warning: tutorial_move_hint: Then 1 scene 'game' is not Game, Menu or Shop"
expect "$work/traps.txt" "warning: meet_lock: available_by_default missing: the event waits until another makes it available"
expect "$work/traps.txt" "3 warnings"
# The loader's own warning is a problem of the log: status 1 without --strict too.
expect "$work/traps.txt" "User events: duplicate event id 'open_blitz'; only the first is saved."
run 1 "$work/traps_plain.txt" --pak "$pak" check "$copy"

# One trap a row: the event file's text, what the check says. No loader warning: status 0
# without --strict, 1 with it.
while IFS='|' read -r from to line; do
  sed -e "s|$from|$to|" "$shipped" > "$copy"
  run 0 "$work/row.txt" --pak "$pak" check "$copy"
  expect "$work/row.txt" "$line"
  run 1 "$work/row.txt" --pak "$pak" check "$copy" --strict
done <<'ROWS'
<UserEvent id="meet_lock" mode="any"|<UserEvent id="meet_lock"|warning: meet_lock: mode missing: an adventure event
<UserEvent id="meet_lock" mode="any"|<UserEvent id="meet_lock" mode="Blitz"|warning: meet_lock: mode 'Blitz' is not a mode word
id="meet_lock" mode="any" lifespan="profile"|id="meet_lock" mode="any"|warning: meet_lock: lifespan missing: profile
<If type="IF_GAME_LOCK_APPEAR" />|<If type="IF_GAME_LOCK_APEAR" />|warning: meet_lock: If type 'IF_GAME_LOCK_APEAR' is not a condition: the event is dropped
<If type="IF_GAME_LOCK_APPEAR" />|<If type="IF_GAME_MULTI_BALL_APPEAR" />|warning: meet_lock: IF_GAME_MULTI_BALL_APPEAR never passes
<If type="IF_GAME_LOCK_APPEAR" />|<If type="IF_GAME_BONUS_READY" id="0" />|warning: meet_lock: IF_GAME_BONUS_READY id 0 is not a bonus resource 10..19
<If type="IF_GAME_LOCK_APPEAR" />|<If type="IF_PLAYER_SESSION_TIME" amount="1800" />|warning: meet_lock: IF_PLAYER_SESSION_TIME amount 1800 is in minutes
<If type="IF_GAME_LOCK_APPEAR" />|<If type="IF_PLAYER_HAS_RESOURCE" id="20" />|warning: meet_lock: resource slot 20 is outside 0..19
<Then type="THEN_WAS_GAME_ELEMENT" id="3" />|<Then type="THEN_WAS_GAME_ELEMNT" id="3" />|warning: meet_lock: Then 1 type 'THEN_WAS_GAME_ELEMNT' is not an action: its slot stays empty
<Then type="THEN_WAS_GAME_ELEMENT" id="3" />|<Then type="THEN_PLAYER_ADD_RESOURCE" id="-1" />|warning: meet_lock: Then 1 resource slot -1 is outside 0..19
<Then type="THEN_WAS_GAME_ELEMENT" id="3" />|<Then type="THEN_GAME_MODE_AVAILABLE" id="extras" />|warning: meet_lock: Then 1 mode 'extras' is not blitz or tourney
<Then type="THEN_WAS_GAME_ELEMENT" id="3" />|<Then type="THEN_USER_EVENT_AVAILABLE" id="match_series, nobody" />|warning: meet_lock: Then 1 names 'nobody', which is no event of the file
ROWS

# A file that does not parse: the wrapper's line, status 1.
printf '<UserEvents><UserEvent id="a">' > "$work/broken.xml"
run 1 "$work/broken.txt" --pak "$pak" check "$work/broken.xml"
expect "$work/broken.txt" "xml file '$work/broken.xml' - parse error"
run 1 "$work/missing.txt" --pak "$pak" check "$work/nowhere.xml"
expect "$work/missing.txt" "cannot read $work/nowhere.xml"

run 2 "$work/usage.txt" --pak "$pak" check
expect "$work/usage.txt" "usage: zevents"
run 2 "$work/usage.txt" --pak "$pak" check "$shipped" --loose
run 2 "$work/usage.txt" check "$shipped"
echo "zevents check: all cases passed"

# zevents run: a script fed into the game's depot. Each row: an event file, a script, and
# the whole transcript (each line echoed, then what it fired, the actions it ran and the
# hint slots it filled).
run_rows() {  # run_rows <name> <events> <script> <expected transcript>
  printf '%s\n' "$2" > "$work/run_events.xml"
  printf '%s\n' "$3" > "$work/run_script.txt"
  printf '%s\n' "$4" > "$work/run_expected.txt"
  run 0 "$work/run.txt" --pak "$pak" run "$work/run_events.xml" "$work/run_script.txt"
  grep -v ' problems in the log$' "$work/run.txt" > "$work/run_transcript.txt"
  diff -u "$work/run_expected.txt" "$work/run_transcript.txt" || { echo "zevents run: $1"; exit 1; }
}

run_rows "a series of three matches of 4: a swap taken back and a cascade neither count nor break it; a 3 does" \
'<UserEvents><UserEvent id="series" mode="adventure" available_by_default="1">
<If type="IF_PLAYER_MAKE_MATCH_SERIES" length="4" amount="3"/>
<Then type="THEN_PLAYER_ADD_RESOURCE" id="4" amount="200"/><Then type="THEN_SHOW_HINT" id="HINT_INFO" page="2" scene="Game"/>
</UserEvent><UserEvent id="score" mode="adventure" available_by_default="1">
<If type="IF_PLAYER_GET_SCORE" amount="200"/><Then type="THEN_PLAYER_ADD_TROPHY" id="high" coins="5"/>
</UserEvent></UserEvents>' \
'mode adventure
level 3
match kind=1 max_length=4
match kind=1 max_length=3
match kind=1 max_length=4
match kind=2
match kind=3 max_length=5 cascade=2
match kind=1 max_length=5
match kind=1 max_length=4' \
'> mode adventure
> level 3
> match kind=1 max_length=4
> match kind=1 max_length=3
> match kind=1 max_length=4
> match kind=2
> match kind=3 max_length=5 cascade=2
> match kind=1 max_length=5
> match kind=1 max_length=4
fired series
  action 0: THEN_PLAYER_ADD_RESOURCE
  action 1: THEN_SHOW_HINT
fired score
  action 0: THEN_PLAYER_ADD_TROPHY
hint 0: kind 3 type 1 page 2'

window='<UserEvents><UserEvent id="window" mode="any" available_by_default="1">
<If type="IF_PLAYER_MAKE_MATCH_IN_TIME" length="3" time="10" amount="3"/>
<Then type="THEN_SHOW_TUTORIAL" id="HINT_ARROW" page="1"/></UserEvent></UserEvents>'
run_rows "three matches within 10 s: 0, 4, 9" "$window" \
'mode blitz
match kind=1 max_length=3 time=0
match kind=1 max_length=3 time=4
match kind=1 max_length=3 time=9' \
'> mode blitz
> match kind=1 max_length=3 time=0
> match kind=1 max_length=3 time=4
> match kind=1 max_length=3 time=9
fired window
  action 0: THEN_SHOW_TUTORIAL
hint 0: kind 1 type 5 page 1'
run_rows "not within 10 s: 0, 4, 11" "$window" \
'mode blitz
match kind=1 max_length=3 time=0
match kind=1 max_length=3 time=4
match kind=1 max_length=3 time=11' \
'> mode blitz
> match kind=1 max_length=3 time=0
> match kind=1 max_length=3 time=4
> match kind=1 max_length=3 time=11'

run_rows "30 minutes of session, in minutes; a level completed later does not fire it again" \
'<UserEvents><UserEvent id="half_hour" mode="any" available_by_default="1">
<If type="IF_PLAYER_SESSION_TIME" amount="30"/><Then type="THEN_SHOW_HINT" id="HINT_INFO" page="4"/>
</UserEvent></UserEvents>' \
'mode adventure
session 29m
session 1799s
session 31m
level-complete time=50
session 40m' \
'> mode adventure
> session 29m
> session 1799s
> session 31m
fired half_hour
  action 0: THEN_SHOW_HINT
hint 0: kind 3 type 1 page 4
> level-complete time=50
> session 40m'

run_rows "upgrades of the regular epochs' constructions count, the final, tourney and blitz ones do not" \
'<UserEvents><UserEvent id="builder" mode="any" available_by_default="1">
<If type="IF_PLAYER_UPGRADE_CONSTRUCTION" amount="2"/><Then type="THEN_GAME_CHANGE_CHIP_WEIGHT" id="1" amount="60"/>
</UserEvent><UserEvent id="well" mode="any" available_by_default="1">
<If type="IF_PLAYER_BUILT_CONSTRUCTION" id="well_01"/><Then type="THEN_USER_EVENT_AVAILABLE" id="later"/>
</UserEvent><UserEvent id="later" mode="any"><If type="IF_GAME_SHOP_ENTER"/>
<Then type="THEN_SHOW_HINT" id="HINT_CITY" scene="Shop"/></UserEvent></UserEvents>' \
'mode adventure
shop-enter
upgraded palace_01 2
upgraded tourney_statue_01 1
upgraded blitz_obelisk_01 1
upgraded well_01 1
built well_01
shop-enter
upgraded mill_01 0
upgraded mill_01 1' \
'> mode adventure
> shop-enter
> upgraded palace_01 2
> upgraded tourney_statue_01 1
> upgraded blitz_obelisk_01 1
> upgraded well_01 1
> built well_01
fired well
  action 0: THEN_USER_EVENT_AVAILABLE
> shop-enter
fired later
  action 0: THEN_SHOW_HINT
hint 0: kind 3 type 2 page 0
> upgraded mill_01 0
> upgraded mill_01 1
fired builder
  action 0: THEN_GAME_CHANGE_CHIP_WEIGHT'

# A line it cannot read is said with its number, and the run ends with status 1.
printf '%s\n' "$window" > "$work/run_events.xml"
printf 'mode adventure\nmatch kind=1 size=4\nteleport\nresource 4\n' > "$work/run_script.txt"
run 1 "$work/run.txt" --pak "$pak" run "$work/run_events.xml" "$work/run_script.txt"
expect "$work/run.txt" "error: line 2: match has no field 'size' of that form"
expect "$work/run.txt" "error: line 3: unknown command 'teleport'"
expect "$work/run.txt" "error: line 4: resource takes a slot and a signed amount"
run 1 "$work/run.txt" --pak "$pak" run "$work/run_events.xml" "$work/nowhere.txt"
expect "$work/run.txt" "cannot read"
run 2 "$work/usage.txt" --pak "$pak" run "$work/run_events.xml"
echo "zevents run: all cases passed"
