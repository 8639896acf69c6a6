#!/usr/bin/env bash
# The player's saves through the real program, under a private Xvfb with a fresh home and
# data folders: a load-save round trip of a prepared save folder (a profile list naming
# "Ann" and her populated player file) gives back the same bytes, scrambled with the
# shipped key; the same files prepared plain come back scrambled; a garbage profile list
# is kept aside, its error line names the copy, and the list is rebuilt from the player
# file beside it. Each run starts a copy of the program whose splash list is empty, takes a
# screenshot of its start-up and lets it end after "Running " (through the menu, once
# there is one). Every wait is bounded generously; no row measures speed. Screenshots,
# logs and the program's stderr stay in OUT_DIR.
# Usage: saves_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZSAVE ZPAK
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zsave=$4
zpak=$5
e2e_name="saves"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
# shellcheck source=prepared_player.sh
source "$here/prepared_player.sh"
export SDL_AUDIODRIVER=disk
e2e_reexec_under_xvfb saves 1280x1024x24 "$0" "$@"
export SDL_DISKAUDIOFILE=$out/audio.raw

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html
tool() {  # zsave with the shipped settings (and so the shipped key)
  "$zsave" --data "$root/data" "$@" >>"$out/zsave.txt" 2>&1 || fail "zsave $* failed (zsave.txt)"
}

# The prepared files, plain and scrambled.
prep=$out/prepared
e2e_prepare_player "$prep"
tool scramble "$prep/profiles.plain" "$prep/profiles.scrambled"
tool scramble "$prep/1.plain" "$prep/1.scrambled"
tool dump "$prep/profiles.scrambled" >/dev/null
cmp -s "$prep/1.plain" "$prep/1.scrambled" && fail "scramble left Ann's file plain"

game_copy "$out/program" "${game_no_splash[@]}"
cd "$out"
# One run of the program over the save folder as it stands, to its orderly end after the
# start-up; status 0 expected.
run_game() {  # name
  rm -f "$log"
  "$out/program/quillomar" >"$out/$1.out" 2>"$out/game.err" &
  demo_pid=$!
  window=$(find_window)
  [ -n "$window" ] || fail "$1: no window titled Quillomar"
  game_shot_start "$1"
  game_end_after_start 120
  log_text >"$out/$1.log.txt"
  cp "$log" "$out/$1.log.html"
  cp "$out/game.err" "$out/$1.err"
}
log_has() {  # name line
  grep -qF -- "$2" "$out/$1.log.txt" || fail "$1: the log does not say '$2' ($1.log.txt)"
}
# The log writes warnings in red and errors in bold red. The loop's note on a loaded
# machine's sleep is no problem of the saves.
no_problem_in_log() {  # name
  ! grep -F "Color = RED" "$out/$1.log.html" | grep -vF "Sleep slack measured" ||
    fail "$1: the log holds an error or a warning ($1.log.html)"
}
same_file() {  # expected actual what
  cmp -s "$1" "$2" || fail "$3 is not byte-identical to what was prepared"
}

# 1. The scrambled files: loaded and saved at exit, byte for byte as they were.
mkdir -p "$save"
cp "$prep/profiles.scrambled" "$save/profiles.dat"
cp "$prep/1.scrambled" "$save/1.dat"
run_game round_trip
log_has round_trip "Profiles loading..."
log_has round_trip "Saving user data..."
no_problem_in_log round_trip
same_file "$prep/profiles.scrambled" "$save/profiles.dat" "profiles.dat after the round trip"
same_file "$prep/1.scrambled" "$save/1.dat" "1.dat after the round trip"

# 2. The same files plain: read as they are, written back scrambled with the shipped key.
cp "$prep/profiles.plain" "$save/profiles.dat"
cp "$prep/1.plain" "$save/1.dat"
run_game plain
log_has plain "Saving user data..."
no_problem_in_log plain
same_file "$prep/profiles.scrambled" "$save/profiles.dat" "the plain profiles.dat, saved again,"
same_file "$prep/1.scrambled" "$save/1.dat" "the plain 1.dat, saved again,"

# 3. A garbage list beside Ann's file: kept aside byte for byte, the error line names the
# copy, and the list rebuilt from 1.dat is what the exit saved.
head -c 200 /dev/urandom >"$out/garbage.dat"
cp "$out/garbage.dat" "$save/profiles.dat"
run_game garbage
kept=$(find "$save" -maxdepth 1 -name 'profiles.dat.corrupt-*' -printf '%f\n')
if [ -z "$kept" ] || [ "$(wc -l <<<"$kept")" != 1 ]; then
  fail "not one kept-aside copy of the garbage list: '$kept'"
fi
same_file "$out/garbage.dat" "$save/$kept" "the kept-aside list"
grep -E "Color = RED Face = Verdana><B>[^<]*$kept" "$out/garbage.log.html" >/dev/null ||
  fail "no error line names $kept (garbage.log.html)"
"$zsave" --data "$root/data" dump "$save/profiles.dat" >"$out/recovered.txt" 2>&1 ||
  fail "zsave cannot dump the recovered list (recovered.txt)"
grep -qF 'profile 1: name "Player 1", play mode 1, data file "1.dat"' "$out/recovered.txt" ||
  fail "the recovered list is not Player 1 on 1.dat with her play mode (recovered.txt)"
same_file "$prep/1.scrambled" "$save/1.dat" "1.dat beside the garbage list"
