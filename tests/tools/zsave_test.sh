#!/bin/bash
# zsave over the real content and over the hand-written new player's file: new, copy, dump,
# check, scramble and unscramble as a player's files meet them; the password only as its
# length; refused files exit 1 (never a signal), bad arguments 2. The profile list: dump and
# check of a hand-written one; a save folder opened as the game opens it (a garbage list
# kept aside and rebuilt, saves repeated), refused while the game holds its lock.
set -euo pipefail
zsave=$1 data=$2 pak=$3 fixtures=$4 expected=$5
here=$(dirname "$0")
tool=$zsave
source "$here/tool_test_common.sh"
first4() { head -c 4 "$1" | od -An -tx1 | tr -d ' \n'; }

# A new player's file: written as the game saves (the shipped settings scramble), 0600, nil uuid.
run 0 "$work/new.txt" --data "$data" new "$work/new.dat"
expect "$work/new.txt" "new.dat: written scrambled"
expect "$work/new.txt" "0 problems in the log"
[ "$(stat -c %a "$work/new.dat")" = 600 ] || { echo "a player's file is not 0600"; exit 1; }
[ "$(first4 "$work/new.dat")" != 5a4f4c56 ] || { echo "the shipped settings scramble, but new wrote plain"; exit 1; }
run 0 "$work/new_dump.txt" --data "$data" dump "$work/new.dat"
expect "$work/new_dump.txt" '0 signature "ZOLV" scrambled'
expect "$work/new_dump.txt" "8 _uuid 00000000-0000-0000-0000-000000000000"
expect "$work/new_dump.txt" "24 _play_mode 0"
expect "$work/new_dump.txt" "$(stat -c %s "$work/new.dat") end"

# A relative path is the caller's, not the content folder's.
(cd "$work" && "$zsave" --data "$data" new relative.dat > "$work/relative.txt")
cmp "$work/new.dat" "$work/relative.dat" || { echo "a relative path went elsewhere"; exit 1; }

# The same through the archive.
run 0 "$work/new_pak.txt" --pak "$pak" new "$work/new_pak.dat"
cmp "$work/new.dat" "$work/new_pak.dat" || { echo "the archive and the folder gave two new players"; exit 1; }

# copy gives a nil uuid a random version-4 one; a copy of that copy has the same bytes.
run 0 "$work/copy1.txt" --data "$data" copy "$work/new.dat" "$work/copy1.dat"
run 0 "$work/copy2.txt" --data "$data" copy "$work/copy1.dat" "$work/copy2.dat"
cmp "$work/copy1.dat" "$work/copy2.dat" || { echo "a copy of a copy changed"; exit 1; }
run 0 "$work/copy_dump.txt" --data "$data" dump "$work/copy1.dat"
uuid=$(awk '$1 == 8 && $2 == "_uuid" { print $3 }' "$work/copy_dump.txt")
[[ $uuid =~ ^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$ ]] ||
  { echo "copy gave the uuid '$uuid', not a random version-4 one"; exit 1; }
run 0 "$work/copy3.txt" --data "$data" copy "$work/new.dat" "$work/copy3.dat"
cmp -s "$work/copy1.dat" "$work/copy3.dat" && { echo "two copies of a new player got one uuid"; exit 1; }

# The hand-written new player's file (two balls, one bonus ball): every value in order at its
# offset, read to its last byte.
python3 "$here/save_fixture_pack.py" "$fixtures/new_player.txt" "$work/golden.dat"
run 0 "$work/golden_dump.txt" --data "$data" --balls 2 --bonus-balls 1 dump "$work/golden.dat"
grep -v "problems in the log" "$work/golden_dump.txt" > "$work/golden_dump_body.txt"
diff "$expected/zsave_new_player.dump" "$work/golden_dump_body.txt" || { echo "the dump changed"; exit 1; }
# Offsets never go back.
awk 'NR > 1 && $1 < last { print "offset " $1 " after " last; bad = 1 } { last = $1 } END { exit bad }' \
  "$work/golden_dump_body.txt"
# With the shipped five balls and four bonus balls the same file misreads: refused, not a crash.
run 1 "$work/golden_shipped.txt" --data "$data" check "$work/golden.dat"

# check: a truncated copy fails with "stream error" and status 1 (a signal would be above 128),
# beside a good file that still reads.
run 0 "$work/unscrambled.txt" --data "$data" unscramble "$work/copy1.dat" "$work/plain.dat"
[ "$(first4 "$work/plain.dat")" = 5a4f4c56 ] || { echo "unscramble did not give the signature"; exit 1; }
for cut in 1 100 1000; do
  head -c $(($(stat -c %s "$work/plain.dat") - cut)) "$work/plain.dat" > "$work/short.dat"
  run 1 "$work/check.txt" --data "$data" check "$work/copy1.dat" "$work/short.dat"
  expect "$work/check.txt" "copy1.dat: ok"
  expect "$work/check.txt" "short.dat: stream error"
done
head -c 3 "$work/plain.dat" > "$work/tiny.dat"
: > "$work/empty.dat"
run 1 "$work/check.txt" --data "$data" check "$work/tiny.dat" "$work/empty.dat" "$work/nowhere.dat"
expect "$work/check.txt" "tiny.dat: not a player's file"
expect "$work/check.txt" "empty.dat: empty or unreadable file"
expect "$work/check.txt" "nowhere.dat: cannot read the file"

# scramble undoes unscramble; neither runs twice over a file.
run 0 "$work/scrambled.txt" --data "$data" scramble "$work/plain.dat" "$work/again.dat"
cmp "$work/copy1.dat" "$work/again.dat" || { echo "scramble did not restore the copy"; exit 1; }
run 1 "$work/twice.txt" --data "$data" scramble "$work/again.dat" "$work/twice.dat"
expect "$work/twice.txt" "not a plain player's file"
run 1 "$work/twice.txt" --data "$data" unscramble "$work/plain.dat" "$work/twice.dat"
[ ! -e "$work/twice.dat" ] || { echo "a refused file was written"; exit 1; }

# Another key from the options: its scrambled signature, and the shipped key cannot open it.
run 0 "$work/keyed.txt" --data "$data" --key 0x11223344 --tail A0B0C0D0 new "$work/keyed.dat"
[ "$(first4 "$work/keyed.dat")" = 1e7c6e47 ] || { echo "the key option was not used"; exit 1; }
run 0 "$work/keyed_check.txt" --data "$data" --key 11223344 --tail a0b0c0d0 check "$work/keyed.dat"
run 1 "$work/keyed_check.txt" --data "$data" check "$work/keyed.dat"
expect "$work/keyed_check.txt" "keyed.dat: not a player's file"

# Settings that scramble without a valid key: one error line, the file written plain, and a
# scrambled file refused rather than misread.
mkdir -p "$work/nokey/Settings/Scenes/Game"
cp "$data/Settings/Scenes/Game/game_balls.xml" "$work/nokey/Settings/Scenes/Game/"
sed 's/user_data_scramble_key="[^"]*"/user_data_scramble_key="0x9E3779"/' "$data/Settings/game_cfg.xml" \
  > "$work/nokey/Settings/game_cfg.xml"
grep -qF 'encrypt_user_data="1"' "$work/nokey/Settings/game_cfg.xml" || { echo "the settings no longer scramble"; exit 1; }
run 1 "$work/nokey.txt" --data "$work/nokey" new "$work/nokey.dat"
expect "$work/nokey.txt" "nokey.dat: written plain"
expect "$work/nokey.txt" "1 problems in the log"
expect "$work/nokey.txt" "no valid user_data_scramble_key"
[ "$(first4 "$work/nokey.dat")" = 5a4f4c56 ] || { echo "written scrambled without a key"; exit 1; }
run 1 "$work/nokey_check.txt" --data "$work/nokey" check "$work/nokey.dat" "$work/copy1.dat"
expect "$work/nokey_check.txt" "nokey.dat: ok"
expect "$work/nokey_check.txt" "copy1.dat: not a player's file"

# The remembered password shows only as its length, in no command's output.
python3 - "$work/golden.dat" "$work/secret.dat" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = 1273  # the password's length in the new player's file: 0, nothing after it
assert data[at:at + 4] == b"\0\0\0\0"
secret = b"hunter2-quillomar"
open(sys.argv[2], "wb").write(data[:at] + struct.pack("<I", len(secret)) + secret + data[at + 4:])
PY
run 0 "$work/secret_dump.txt" --data "$data" --balls 2 --bonus-balls 1 dump "$work/secret.dat"
expect "$work/secret_dump.txt" "1273 _trophies_send_password length 17"
run 0 "$work/secret_copy.txt" --data "$data" --balls 2 --bonus-balls 1 copy "$work/secret.dat" "$work/secret2.dat"
run 0 "$work/secret_check.txt" --data "$data" --balls 2 --bonus-balls 1 check "$work/secret.dat" "$work/secret2.dat"
for out in secret_dump secret_copy secret_check; do refuse "$work/$out.txt" hunter2; done

# The profile list, written by hand: current "Ann", one profile {"Ann", timed, "1.dat"}.
list_file() {  # list_file OUT DATA_FILE
  python3 - "$1" "$2" <<'PY'
import struct, sys
def text(s):
    return struct.pack("<I", len(s)) + s
data_file = sys.argv[2].encode()
body = (b"ZOLV" + text(b"serialization::archive") + bytes([7, 4, 4, 4, 8]) + struct.pack("<I", 1)
        + text(b"Ann") + b"\0\0" + struct.pack("<II", 1, 0) + b"\0\0" + text(b"Ann") + struct.pack("<i", 1)
        + text(data_file))
open(sys.argv[1], "wb").write(body)
PY
}
list_file "$work/profiles.dat" 1.dat
[ "$(stat -c %s "$work/profiles.dat")" = 78 ] || { echo "the hand-written list is not 78 bytes"; exit 1; }
run 0 "$work/list_dump.txt" --data "$data" dump "$work/profiles.dat"
printf '%s\n' 'current "Ann"' 'profile 1: name "Ann", play mode 1, data file "1.dat"' "0 problems in the log" \
  > "$work/list_expected.txt"
diff "$work/list_expected.txt" "$work/list_dump.txt" || { echo "the list's dump changed"; exit 1; }
run 0 "$work/list_scrambled.txt" --data "$data" scramble "$work/profiles.dat" "$work/profiles_s.dat"
run 0 "$work/list_dump_s.txt" --data "$data" dump "$work/profiles_s.dat"
diff "$work/list_expected.txt" "$work/list_dump_s.txt" || { echo "the scrambled list dumps otherwise"; exit 1; }
run 0 "$work/list_check.txt" --data "$data" check "$work/profiles.dat" "$work/profiles_s.dat"
# A truncated list and names that would leave the folder are refused, never printed as a list.
head -c 70 "$work/profiles.dat" > "$work/list_short.dat"
run 1 "$work/list_check.txt" --data "$data" check "$work/list_short.dat"
expect "$work/list_check.txt" "list_short.dat: stream error"
for bad in ../x.dat 0.dat 01.dat /etc/x.dat; do
  list_file "$work/list_bad.dat" "$bad"
  run 1 "$work/list_bad.txt" --data "$data" dump "$work/list_bad.dat"
  refuse "$work/list_bad.txt" "profile 1:"
done

# folder: a garbage list beside a player's file is kept aside byte for byte and rebuilt from
# the file ("Player 1", the file's play mode); the log's error makes the status 1.
mkdir -p "$work/save" "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
cp "$work/copy1.dat" "$work/save/1.dat"
head -c 100 /dev/urandom > "$work/garbage.dat"
cp "$work/garbage.dat" "$work/save/profiles.dat"
run 1 "$work/folder.txt" --data "$data" folder "$work/save"
expect "$work/folder.txt" 'profile 1: name "Player 1", play mode 0, data file "1.dat"'
expect "$work/folder.txt" 'data file "1.dat": loaded'
kept=$(find "$work/save" -name 'profiles.dat.corrupt-*' -printf '%f\n')
[ "$(printf '%s' "$kept" | grep -c .)" = 1 ] || { echo "not one kept-aside list: '$kept'"; exit 1; }
cmp "$work/garbage.dat" "$work/save/$kept" || { echo "the kept-aside list is not the garbage"; exit 1; }
expect "$work/folder.txt" "$kept"
cmp "$work/copy1.dat" "$work/save/1.dat" || { echo "folder changed the player's file"; exit 1; }
# Opened again: clean now. Saved three times: the same player's bytes, the list as dumped.
run 0 "$work/folder2.txt" --data "$data" folder "$work/save" --resave 3
expect "$work/folder2.txt" "saved 3 times"
cmp "$work/copy1.dat" "$work/save/1.dat" || { echo "a load and save changed the player's file"; exit 1; }
run 0 "$work/folder_dump.txt" --data "$data" dump "$work/save/profiles.dat"
expect "$work/folder_dump.txt" 'current "Player 1"'
# While the game holds its lock the folder is left alone, with status 2.
cp "$work/garbage.dat" "$work/save/profiles.dat"
status=0
flock "$work/runtime/Quillomar_Mutex.lock" "$zsave" --data "$data" folder "$work/save" > "$work/folder_locked.txt" 2>&1 ||
  status=$?
[ "$status" = 2 ] || { echo "folder beside the running game: status $status, not 2"; cat "$work/folder_locked.txt"; exit 1; }
expect "$work/folder_locked.txt" "the game is running"
cmp "$work/garbage.dat" "$work/save/profiles.dat" || { echo "folder touched the list while the game ran"; exit 1; }
unset XDG_RUNTIME_DIR

# The most saves the tool makes is a million: that count passes the arguments and meets the
# missing folder (not the usage); the next count is refused with the usage.
run 2 "$work/resave_max.txt" --data "$data" folder "$work/a" --resave 1000000
expect "$work/resave_max.txt" "is not a folder"
refuse "$work/resave_max.txt" "usage:"
run 2 "$work/resave_over.txt" --data "$data" folder "$work/save" --resave 1000001
expect "$work/resave_over.txt" "usage:"

# Bad arguments and no start: status 2.
for args in "" "--data $data" "--data $data new" "--data $data copy $work/a" "--data $data frob x" \
  "--data $data --balls 2 new $work/a" "--data $data --balls two --bonus-balls 1 new $work/a" \
  "--data $data --key 0x1122334 --tail A0B0C0D0 new $work/a" "--data $data --key 0x11223344 new $work/a" \
  "new $work/a" "--data $work/nowhere new $work/a" "--data $data folder" "--data $data folder $work/a --resave" \
  "--data $data folder $work/save --resave x" "--data $data folder $work/save --again 1" \
  "--data $data folder $work/a"; do
  # shellcheck disable=SC2086
  run 2 "$work/usage.txt" $args
done
[ ! -e "$work/a" ] || { echo "bad arguments wrote a file"; exit 1; }
echo "zsave: all checks passed"
