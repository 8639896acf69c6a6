#!/usr/bin/env bash
# The hiscores file as a player's machine meets it, on the real program under a private
# Xvfb: a first start and close leave hiscores.xml in the save folder, scrambled as shipped,
# holding the default names in the player's language; a second start and close leave it
# byte for byte and log nothing of the hiscores; a damaged file is kept aside with its
# warning and the default written in its place. Each start is a copy of the program whose
# splash list is empty, ending by itself after its start-up (through the menu, once there
# is one). Screenshots and logs stay in OUT_DIR (no pixel is checked). Every wait is
# bounded generously; nothing measures speed.
# Usage: hiscores_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZSAVE ZPAK
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zsave=$4
zpak=$5
e2e_name="hiscores"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb hiscores 1280x1024x24 "$0" "$@"

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html
hiscores=$save/hiscores.xml
game_copy "$out/program" "${game_no_splash[@]}"

# One start of the copy, to its orderly end after the start-up; the log and a screenshot
# of the start-up kept as NAME.
start_and_close() {  # name
  cd "$out"
  "$out/program/quillomar" >"$out/$1.out" 2>"$out/game.err" &
  demo_pid=$!
  window=$(find_window)
  [ -n "$window" ] || fail "$1: no window titled Quillomar"
  game_shot_start "$1"
  game_end_after_start 120
  log_text >"$out/$1.log.txt"
  cp "$log" "$out/$1.log.html"
}
# The saved file made plain by zsave, with the shipped key.
unscrambled() {  # copy
  "$zsave" --data "$root/data" unscramble "$hiscores" "$1" >"$out/zsave.txt" ||
    fail "zsave could not unscramble hiscores.xml: $(cat "$out/zsave.txt")"
}
# The default file's names in the first language, with no alias left over.
default_names() {  # text file
  for name in Odile Brannock Pell Wren Hesper Corvin Marlow Ysolde Tobin Quill; do
    grep -qF "name=\"$name\"" "$1" || fail "$(basename "$1") lacks the name $name"
  done
  ! grep -qF 'hiscore_' "$1" || fail "$(basename "$1") holds an untranslated name"
}
# Errors and warnings are the HTML log's red lines; the loop's sleep-slack note is a loaded
# machine's, not the game's.
no_problems() {  # log text; its HTML form lies beside it
  ! grep -F "Color = RED" "${1%.txt}.html" | grep -vF "Sleep slack measured" ||
    fail "$(basename "${1%.txt}.html") holds an error or a warning"
}

# 1. The first start: hiscores.xml made from the default file, scrambled, names translated.
start_and_close first
[ -s "$hiscores" ] || fail "the first run left no hiscores.xml"
[ "$(head -c 5 "$hiscores")" != "<?xml" ] || fail "the shipped settings scramble, but hiscores.xml is plain"
unscrambled "$out/first.xml"
[ "$(head -c 5 "$out/first.xml")" = "<?xml" ] || fail "hiscores.xml does not unscramble to XML"
default_names "$out/first.xml"
no_problems "$out/first.log.txt"
cp "$hiscores" "$out/first.bytes"

# 2. The second start reads it and changes nothing.
start_and_close second
cmp -s "$out/first.bytes" "$hiscores" || fail "the second run changed hiscores.xml"
no_problems "$out/second.log.txt"
! grep -qE '(^|[^A-Za-z])C?Hiscores: ' "$out/second.log.txt" || fail "the second run logged a line of the hiscores"

# 3. A damaged file: kept aside whole, its warning and the copy's name in the log, the
# default written in its place.
printf '<?x' >"$hiscores"
start_and_close damaged
grep -qF "CHiscores: hiscores file corrupted - invalid signature." "$out/damaged.log.txt" ||
  fail "no invalid-signature warning for a damaged hiscores.xml"
kept=$(find "$save" -maxdepth 1 -name 'hiscores.xml.corrupt-*')
{ [ -n "$kept" ] && [ "$(wc -l <<<"$kept")" = 1 ]; } || fail "the damaged file was not kept aside once: $kept"
[ "$(cat "$kept")" = '<?x' ] || fail "the copy kept aside is not the damaged file"
grep -qF "$(basename "$kept")" "$out/damaged.log.txt" || fail "the log does not name the copy kept aside"
unscrambled "$out/damaged.xml"
default_names "$out/damaged.xml"
