#!/bin/bash
# zgamedata over the packed real content: the level list, a blitz difficulty, the tourney
# (the same tables twice for one seed) and a level as a board, each exiting 0. Then over
# broken copies: a tourney without computer opponents prints empty tables and its
# warning; levels that are too small, absurdly large, truncated or empty are refused.
set -euo pipefail
zgamedata=$1 zpak=$2 pak=$3 data=$4
tool=$zgamedata
source "$(dirname "$0")/tool_test_common.sh"

run 0 "$work/levels.txt" --pak "$pak" levels 1
expect "$work/levels.txt" "level 1: Settings/Scenes/Game/Levels/Adventure/adv_01.xml"
expect "$work/levels.txt" "0 problems in the log"

run 0 "$work/blitz.txt" --pak "$pak" blitz 2
expect "$work/blitz.txt" "time rate: 1=1 20="
expect "$work/blitz.txt" "cup_01: from 0 wins"

run 0 "$work/tourney1.txt" --pak "$pak" tourney --seed 1
run 0 "$work/tourney2.txt" --pak "$pak" tourney --seed 1
expect "$work/tourney1.txt" "TOURNEY_LEVEL_0_00: adventure level 1"
expect "$work/tourney1.txt" "adventure level 1: "
cmp "$work/tourney1.txt" "$work/tourney2.txt" || { echo "one seed gave two tables"; exit 1; }

run 0 "$work/level.txt" --pak "$pak" level Settings/Scenes/Game/Levels/Adventure/adv_01.xml
expect "$work/level.txt" "adv_01.xml: 8 x 8 cells at (320, 174)"
expect "$work/level.txt" "10g 10g"

run 2 "$work/usage.txt" --pak "$pak" blitz
expect "$work/usage.txt" "usage: zgamedata"
run 2 "$work/usage.txt" --data "$work/nowhere" levels 1

# A copy of the content whose tourney has no computer opponents.
cp -r "$data" "$work/data"
sed -i '/<AutoHiscores/,/<\/AutoHiscores>/d' "$work/data/Settings/Scenes/Game/game_settings.xml"
run 1 "$work/bots.txt" --data "$work/data" tourney --seed 1
expect "$work/bots.txt" "adventure level 1: (empty)"
expect "$work/bots.txt" "Warning: Tourney: no bots for the default hiscores."

# Levels the game must refuse.
mkdir -p "$work/data/Bad"
printf '<Level><Field width="2" height="5"/></Level>' > "$work/data/Bad/small.xml"
printf '<Level><Field width="100000" height="100000"/></Level>' > "$work/data/Bad/huge.xml"
head -c 200 "$data/Settings/Scenes/Game/Levels/Adventure/adv_01.xml" > "$work/data/Bad/cut.xml"
: > "$work/data/Bad/empty.xml"
run 1 "$work/small.txt" --data "$work/data" level Bad/small.xml
expect "$work/small.txt" "refused: the field is 2 by 5 cells"
run 1 "$work/huge.txt" --data "$work/data" level Bad/huge.xml
expect "$work/huge.txt" "refused: the field is 100000 by 100000 cells"
for name in cut empty; do
  run 1 "$work/$name.txt" --data "$work/data" level "Bad/$name.xml"
  expect "$work/$name.txt" "refused: the file is missing, empty or does not parse"
done
# explode, on the copy with sprites and emitters of the test's own: a sprite of four
# frames at 10 fps plays 0.4 s (24 frames), one without frames goes at the first update;
# emitters end after their duration_ms; a looping one never does.
cat > "$work/data/Settings/explode_sprites.xml" <<'XML'
<ResourceScript>
  <Texture alias="explode_sheet" file="Textures/Demo/backdrop.png">
    <Sprite alias="boom_once" rect="0 0 16 16" frames="4" frames_in_row="4" fps="10"/>
    <Sprite alias="boom_still" rect="0 0 16 16"/>
    <Sprite alias="boom_both" rect="0 0 16 16"/>
  </Texture>
</ResourceScript>
XML
sed -i 's|</ResourceScript>|  <Include file="Settings/explode_sprites.xml"/>\n</ResourceScript>|' "$work/data/Settings/graphics.xml"
emitter() {  # emitter <name> <duration_ms> <loop>
  printf '<Emitter name="%s" duration_ms="%s" loop="%s"><Layer burst="4"><ParticleType name="dot" frame_size="8 8"><Frame file="spark.png"/><Life min_ms="100" max_ms="100"/></ParticleType></Layer></Emitter>\n' "$1" "$2" "$3"
}
{
  echo '<ParticleFile version="1"><Folder name="explode_test">'
  emitter puff_short 200 false
  emitter puff_long 600 false
  emitter boom_both 200 false
  emitter puff_loop 200 true
  echo '</Folder></ParticleFile>'
} > "$work/data/Particles/explode_test.xml"
sed -i 's|</Magic>|  <Data file="Particles/explode_test.xml"/>\n    </Magic>|' "$work/data/Settings/particles.xml"

explode() {  # explode <expected status> <name> <args...>: the output in $work/explode_<name>.txt
  local want=$1 name=$2
  shift 2
  run "$want" "$work/explode_$name.txt" --data "$work/data" explode "$@"
}
explode 0 once boom_once
expect "$work/explode_once.txt" "frame 0 add sprite boom_once zoom 0 0"
expect "$work/explode_once.txt" "frame 24 drop boom_once"
expect "$work/explode_once.txt" "ended frames=24"
expect "$work/explode_once.txt" "0 problems in the log"
explode 0 still boom_still
expect "$work/explode_still.txt" "frame 1 drop boom_still"
expect "$work/explode_still.txt" "ended frames=1"
explode 0 short puff_short
expect "$work/explode_short.txt" "frame 0 add emitter puff_short zoom 0 0"
expect "$work/explode_short.txt" "frame 12 drop puff_short"
expect "$work/explode_short.txt" "ended frames=12"
explode 0 long puff_long
expect "$work/explode_long.txt" "frame 36 drop puff_long"
explode 0 both boom_both --scale 1
expect "$work/explode_both.txt" "frame 0 add sprite boom_both zoom 0 0"
explode 0 scale_up puff_short --scale 1
expect "$work/explode_scale_up.txt" "frame 0 add emitter puff_short zoom 1 1"
explode 0 scale_down puff_short --scale -1
expect "$work/explode_scale_down.txt" "frame 0 add emitter puff_short zoom -1 -1"
explode 0 sprite_scale boom_once --scale -1
expect "$work/explode_sprite_scale.txt" "frame 0 add sprite boom_once zoom 0 0"
explode 0 delay puff_short --delay 0.5
expect "$work/explode_delay.txt" "frame 0 park puff_short"
expect "$work/explode_delay.txt" "frame 30 add emitter puff_short zoom 0 0"
expect "$work/explode_delay.txt" "frame 42 drop puff_short"
explode 0 unknown no_such_alias
expect "$work/explode_unknown.txt" "ended frames=0"
expect "$work/explode_unknown.txt" "0 problems in the log"
explode 1 loop puff_loop
expect "$work/explode_loop.txt" "still playing after 10000 frames"
for bad in "--scale nan" "--scale inf" "--scale x" "--delay -1" "--delay 1e999" "--scale" "--speed 2"; do
  # shellcheck disable=SC2086  # the options are split on purpose
  explode 2 bad puff_short $bad
  expect "$work/explode_bad.txt" "usage: zgamedata"
done
run 2 "$work/explode_nodata.txt" explode puff_short
head -c 300 "$pak" > "$work/cut.pak"
run 2 "$work/explode_cut.txt" --pak "$work/cut.pak" explode puff_short
expect "$work/explode_cut.txt" "zgamedata: the engine did not start"
# A problem of the content ends the command with status 1, the explosion played all the same.
sed -i 's|<Emitter name="puff_short"|<Emitter bogus="1" name="puff_short"|' "$work/data/Particles/explode_test.xml"
explode 1 warned puff_short
expect "$work/explode_warned.txt" "ended frames=12"
expect "$work/explode_warned.txt" "bogus"

# play: a shipped level played to rest, twice for one seed; the last board is line-free and
# offers the moves an outside count finds on it.
level=Settings/Scenes/Game/Levels/Adventure/adv_03.xml
run 0 "$work/play1.txt" --pak "$pak" play "$level" --seed 7 --moves 25
run 0 "$work/play2.txt" --pak "$pak" play "$level" --seed 7 --moves 25
cmp "$work/play1.txt" "$work/play2.txt" || { echo "one seed played two games"; exit 1; }
expect "$work/play1.txt" "loaded moves="
expect "$work/play1.txt" "move "
expect "$work/play1.txt" "0 problems in the log"
here=$(dirname "$0")
for part in loaded played; do
  sed -n "/^$part /,/^\(move \|no moves\|played \|[0-9]* problems\)/p" "$work/play1.txt" | sed '1d;$d' > "$work/$part.board"
  shown=$(grep -m1 "^$part " "$work/play1.txt" | sed 's/.*moves=//')
  counted=$(python3 "$here/board_moves.py" < "$work/$part.board")
  [ "$shown" = "$counted" ] || { echo "$part: moves=$shown, the board offers $counted"; cat "$work/play1.txt"; exit 1; }
done
run 2 "$work/usage.txt" --pak "$pak" play "$level" --seed 0 --moves 3
run 2 "$work/usage.txt" --pak "$pak" play "$level" --moves 3
run 1 "$work/small-play.txt" --data "$work/data" play Bad/small.xml --seed 1 --moves 1
expect "$work/small-play.txt" "refused: the field is 2 by 5 cells"

# A level of one chip colour cannot be filled without lines; a chip placed on a frozen cell
# is dropped. Both load, play and warn.
board="$work/one.txt"
printf 'allow_ball_types 1\nuse_ball_types 1\nboard\n10g 10g 10g\n10 10 10\n10 10 10\n' > "$board"
"$zgamedata" make-level "$board" > "$work/data/Bad/one.xml"
run 1 "$work/one-play.txt" --data "$work/data" play Bad/one.xml --seed 1 --moves 3
expect "$work/one-play.txt" "Warning: ChipsField: cannot fill the field without ready-made lines."
printf 'use_ball_types 1 2 3\nboard\n10g 10g 10g\n10 10 10\n10 10 10\n' > "$board"
"$zgamedata" make-level "$board" |
  awk '/<Cell x="1" y="1" >/ { hit = 1 }
       hit && /<Ball/ { sub(/<Ball active="1"/, "<Ball type=\"2\" active=\"1\" freeze=\"1\""); hit = 0 }
       { print }' > "$work/data/Bad/frozen.xml"
grep -q 'type="2" active="1" freeze="1"' "$work/data/Bad/frozen.xml" || { echo "the frozen fixture lacks its cell"; exit 1; }
run 1 "$work/frozen-play.txt" --data "$work/data" play Bad/frozen.xml --seed 1 --moves 3
expect "$work/frozen-play.txt" "Warning: ChipsField: cell 4 is frozen; its chip type 2 is ignored."
echo "zgamedata: ok"
