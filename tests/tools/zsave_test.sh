#!/bin/bash
# zsave over the real content and over the hand-written new player's file: new, copy, dump,
# check, scramble and unscramble as a player's files meet them; the password only as its
# length; refused files exit 1 (never a signal), bad arguments 2.
set -euo pipefail
zsave=$1 data=$2 pak=$3 fixtures=$4 expected=$5
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect <output file> <fixed text>
  grep -qF -- "$2" "$1" || { echo "missing from the output: $2"; cat "$1"; exit 1; }
}
refuse() {  # refuse <output file> <fixed text>
  if grep -qF -- "$2" "$1"; then echo "in the output: $2"; cat "$1"; exit 1; fi
}
run() {  # run <expected status> <output file> <args...>
  local want=$1 out=$2
  shift 2
  local status=0
  "$zsave" "$@" > "$out" 2>&1 || status=$?
  [ "$status" = "$want" ] || { echo "zsave $*: status $status, not $want"; cat "$out"; exit 1; }
}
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

# Bad arguments and no start: status 2.
for args in "" "--data $data" "--data $data new" "--data $data copy $work/a" "--data $data frob x" \
  "--data $data --balls 2 new $work/a" "--data $data --balls two --bonus-balls 1 new $work/a" \
  "--data $data --key 0x1122334 --tail A0B0C0D0 new $work/a" "--data $data --key 0x11223344 new $work/a" \
  "new $work/a" "--data $work/nowhere new $work/a"; do
  # shellcheck disable=SC2086
  run 2 "$work/usage.txt" $args
done
[ ! -e "$work/a" ] || { echo "bad arguments wrote a file"; exit 1; }
echo "zsave: all checks passed"
