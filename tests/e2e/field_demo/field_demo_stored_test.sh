#!/usr/bin/env bash
# The field demo resuming stored level text, headless, as a profile's damaged or good
# level would reach the field. Each damaged text is refused: status 1, the demo's
# "level refused" line and the field's own log line, never a crash. The demo's level as
# the field stores it resumes and plays with its chips where they were.
# Usage: field_demo_stored_test.sh DEMO OUT_DIR STORED_LEVEL
set -euo pipefail

demo=$1
out=$2
stored=$3
mkdir -p "$out"
fail() {
  echo "field_demo stored-text test: FAIL: $*" >&2
  exit 1
}

field='pos_x="0" pos_y="0"'
cells='<Cell x="0" y="0"><Tile type="1"/><Ball type="1" active="1"/></Cell>'
# name|text
cases=(
  "not XML|this is no level at all"
  "no Level|<Board><Field width=\"8\" height=\"8\" $field/></Board>"
  "no Field|<Level><Settings play_time=\"60\"/></Level>"
  "2 by 9|<Level><Field width=\"2\" height=\"9\" $field>$cells</Field></Level>"
  "9 by 0|<Level><Field width=\"9\" height=\"0\" $field>$cells</Field></Level>"
  "65 by 9|<Level><Field width=\"65\" height=\"9\" $field>$cells</Field></Level>"
  "huge numbers|<Level><Field width=\"99999999999999999999\" height=\"4294967297\" $field>$cells</Field></Level>"
)
for row in "${cases[@]}"; do
  name=${row%%|*}
  file=$out/${name// /_}.txt
  printf '%s' "${row#*|}" >"$file"
  status=0
  timeout 60 "$demo" --headless --resume "$file" --frames 30 >"$file.out" 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$name: status $status, not 1"
  grep -q '^field_demo: level refused: ' "$file.out" || fail "$name: no 'level refused' line"
  grep -q '^log: Error: GameField: saved level is not valid (.*); it is discarded\.$' "$file.out" ||
    fail "$name: no log line of the field"
  ! grep -q '^field_demo: ready' "$file.out" || fail "$name: the refused level was played"
  echo "$name: refused"
done

# The demo's level stored as the field writes it resumes with its chips unchanged: the
# board it rests with is the board of the level played afresh. Steps of 0.05 s give the
# field's appear the time it takes before the board rests. The two runs are apart and
# run side by side.
timeout 60 "$demo" --headless --print-board --fixed-dt 0.05 --frames 120 >"$out/fresh.out" 2>&1 &
fresh_pid=$!
resumed_status=0
timeout 60 "$demo" --headless --resume "$stored" --print-board --fixed-dt 0.05 --frames 120 >"$out/resumed.out" 2>&1 ||
  resumed_status=$?
wait "$fresh_pid" || fail "the demo's level did not play"
[ "$resumed_status" = 0 ] || fail "the stored demo level did not resume"
fresh=$(grep -m1 '^field_demo: board ' "$out/fresh.out" || true)
resumed=$(grep -m1 '^field_demo: board ' "$out/resumed.out" || true)
[ -n "$fresh" ] || fail "the demo's level printed no board"
[ "$fresh" = "$resumed" ] || fail "the resumed board differs: $resumed, not $fresh"
grep -q '^field_demo: ready' "$out/resumed.out" || fail "the resumed level never rested"
! grep -q '^log: Error' "$out/resumed.out" || fail "the resumed level logged an error"
echo "the stored demo level resumed with its chips"
