#!/bin/bash
# zhiscores over the packed real content, as a player's save folder meets it: an empty folder
# starts from the default file (names translated, written scrambled as shipped, left alone
# by the next start); a made-up file is listed as written and takes results through the
# game's own add; damaged files are kept aside with one warning each and the default used.
# zsave turns the scrambled file back into text. Problems exit 1, bad arguments 2.
set -euo pipefail
zhiscores=$1 zsave=$2 pak=$3 data=$4
tool=$zhiscores
source "$(dirname "$0")/tool_test_common.sh"
first5() { head -c 5 "$1"; }
kept_aside() {  # kept_aside <folder>: the number of copies kept aside
  find "$1" -name 'hiscores.xml.corrupt-*' | wc -l
}
nil=00000000-0000-0000-0000-000000000000
me=0123abcd-4567-4def-89ab-cdef01234567

# An empty save folder: the default file, its names in the first language, tourney lists
# from the computer opponents; written at exit, scrambled as the shipped settings say.
mkdir "$work/empty"
run 0 "$work/first.txt" --pak "$pak" --save "$work/empty" show
expect "$work/first.txt" "adventure 1: Odile 84.000000 d74cecba-3564-43a4-b9e5-dfc49d664684"
expect "$work/first.txt" "adventure 3: Pell 121.250000 d80edd11-97ed-40a1-a880-dd6c0db6c71d"
expect "$work/first.txt" "adventure 4: (empty)"
expect "$work/first.txt" "adventure 5: (empty)"
refuse "$work/first.txt" "adventure 6:"
expect "$work/first.txt" "extras 1: Corvin 72.750000 25b48412-63c6-44b2-b1e7-ef56eddcf5f2"
expect "$work/first.txt" "extras 2: (empty)"
expect "$work/first.txt" "blitz 1 1: Wren 12 18400 0ff0daef-1a4d-4204-8ebc-597c73fd33bf"
expect "$work/first.txt" "blitz 3 3: Corvin 1 1500 25b48412-63c6-44b2-b1e7-ef56eddcf5f2"
expect "$work/first.txt" "tourney 1 8: "
expect "$work/first.txt" "tourney 5 1: "
refuse "$work/first.txt" "hiscore_"
grep -qE '^tourney 1 1: (Marlow|Ysolde|Tobin|Quill) [0-9]+\.[0-9]{6} [0-9a-f-]{36}$' "$work/first.txt" ||
  { echo "the tourney lists do not hold the translated opponents"; cat "$work/first.txt"; exit 1; }
expect "$work/first.txt" "0 problems in the log"
[ -f "$work/empty/hiscores.xml" ] || { echo "a start from the default file wrote nothing"; exit 1; }
[ "$(first5 "$work/empty/hiscores.xml")" != "<?xml" ] || { echo "the shipped settings scramble, but it is plain"; exit 1; }

# zsave gives the text back; the second start reads the saved names and writes nothing.
"$zsave" --pak "$pak" unscramble "$work/empty/hiscores.xml" "$work/first.xml" > "$work/unscramble.txt"
[ "$(first5 "$work/first.xml")" = "<?xml" ] || { echo "zsave did not unscramble the hiscores"; cat "$work/unscramble.txt"; exit 1; }
expect "$work/first.xml" 'name="Odile" time="84.000000" uuid="d74cecba-3564-43a4-b9e5-dfc49d664684"'
refuse "$work/first.xml" "hiscore_"
"$zsave" --pak "$pak" scramble "$work/first.xml" "$work/again.xml" > /dev/null
cmp "$work/empty/hiscores.xml" "$work/again.xml" || { echo "zsave scramble is not the game's scramble"; exit 1; }
cp "$work/empty/hiscores.xml" "$work/saved.xml"
run 0 "$work/second.txt" --pak "$pak" --save "$work/empty" show
cmp "$work/empty/hiscores.xml" "$work/saved.xml" || { echo "an unchanged start rewrote the file"; exit 1; }
diff <(grep -v '^0 problems' "$work/first.txt") <(grep -v '^0 problems' "$work/second.txt") ||
  { echo "the second start does not list what the first saved"; exit 1; }

# --encrypt 0: the same start written plain; a plain file is read with the flag on too.
mkdir "$work/plain"
run 0 "$work/plain.txt" --data "$data" --save "$work/plain" --encrypt 0 show
[ "$(first5 "$work/plain/hiscores.xml")" = "<?xml" ] || { echo "--encrypt 0 wrote a scrambled file"; exit 1; }
run 0 "$work/plain2.txt" --data "$data" --save "$work/plain" --encrypt 1 show
expect "$work/plain2.txt" "adventure 1: Odile 84.000000"

# A made-up file, listed as written: holders by position, a Difficulty the game never adds
# to, a tourney level of its own.
mkdir "$work/made"
cat > "$work/made/hiscores.xml" <<XML
<?xml version="1.0"?>
<Hiscores>
  <Adventure>
    <Level id="1" name="Ann Lee" time="50.5" uuid="$me"/>
    <Level id="9" name="Bo" time="61" uuid="aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"/>
  </Adventure>
  <Tourney>
    <Level id="2">
      <User name="Cy" time="70" uuid="bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"/>
      <User name="Di" time="75.25" uuid="cccccccc-cccc-4ccc-8ccc-cccccccccccc"/>
    </Level>
  </Tourney>
  <Blitz>
    <Difficulty id="2">
      <User name="Ed" score="900" n_wins="4" uuid="dddddddd-dddd-4ddd-8ddd-dddddddddddd"/>
    </Difficulty>
    <Difficulty id="4">
      <User name="Fay" score="1" n_wins="1" uuid="eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee"/>
    </Difficulty>
  </Blitz>
  <Extras/>
</Hiscores>
XML
cp "$work/made/hiscores.xml" "$work/made.xml"
run 0 "$work/made.txt" --data "$data" --save "$work/made" show
expect "$work/made.txt" "adventure 1: Ann Lee 50.500000 $me"
expect "$work/made.txt" "adventure 2: Bo 61.000000 aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"
expect "$work/made.txt" "adventure 3: (empty)"
expect "$work/made.txt" "extras 1: (empty)"
expect "$work/made.txt" "tourney 2 1: Cy 70.000000 bbbbbbbb-bbbb-4bbb-8bbb-bbbbbbbbbbbb"
expect "$work/made.txt" "tourney 2 2: Di 75.250000 cccccccc-cccc-4ccc-8ccc-cccccccccccc"
refuse "$work/made.txt" "tourney 1 "
expect "$work/made.txt" "blitz 2 1: Ed 4 900 dddddddd-dddd-4ddd-8ddd-dddddddddddd"
expect "$work/made.txt" "blitz 4 1: Fay 1 1 eeeeeeee-eeee-4eee-8eee-eeeeeeeeeeee"
expect "$work/made.txt" "0 problems in the log"
cmp "$work/made/hiscores.xml" "$work/made.xml" || { echo "a show rewrote the file"; exit 1; }
# A relative save folder is the caller's, not the content folder's.
(cd "$work" && "$zhiscores" --data "$data" --save made show > "$work/relative.txt")
diff "$work/made.txt" "$work/relative.txt" || { echo "a relative save folder went elsewhere"; exit 1; }

# Results as a player: a better time takes the level (written at once, as the game does),
# an equal one by another player does not; the same name with another uuid is someone else.
run 0 "$work/add1.txt" --data "$data" --save "$work/made" --encrypt 0 add adventure 2 60.75 --player "$me" "Ann Lee"
expect "$work/add1.txt" "entered"
expect "$work/add1.txt" "adventure 2: Ann Lee 60.750000 $me"
expect "$work/made/hiscores.xml" 'name="Ann Lee" time="60.750000" uuid="'"$me"'"'
run 0 "$work/add2.txt" --data "$data" --save "$work/made" add adventure 2 60.75 --player "$nil" "Gil"
expect "$work/add2.txt" "not entered"
expect "$work/add2.txt" "adventure 2: Ann Lee 60.750000 $me"
run 0 "$work/add3.txt" --data "$data" --save "$work/made" add tourney 2 72 --player "$me" "Ann Lee"
expect "$work/add3.txt" "tourney 2 2: Ann Lee 72.000000 $me"
expect "$work/add3.txt" "tourney 2 3: Di 75.250000"
run 0 "$work/add4.txt" --data "$data" --save "$work/made" add blitz 2 4 900 --player "$me" "Ann Lee"
expect "$work/add4.txt" "blitz 2 1: Ann Lee 4 900 $me"
expect "$work/add4.txt" "blitz 2 2: Ed 4 900"
run 0 "$work/add5.txt" --data "$data" --save "$work/made" add blitz 4 9 9 --player "$me" "Ann Lee"
expect "$work/add5.txt" "not entered"
expect "$work/add5.txt" "blitz 4 1: Fay 1 1"
run 0 "$work/add6.txt" --data "$data" --save "$work/made" add extras 3 10 --player "$me" "Ann Lee"
expect "$work/add6.txt" "not entered"
run 0 "$work/add7.txt" --data "$data" --save "$work/made" add tourney 2 71 --player "$me" "Ann Lee"
expect "$work/add7.txt" "tourney 2 2: Ann Lee 71.000000 $me"
[ "$(grep -c 'Ann Lee' "$work/add7.txt")" = 4 ] || { echo "one player holds two times on one tourney level"; exit 1; }

# Damaged files: each kept aside once with its warning, the default listed and written.
damaged() {  # damaged <name> <expected warning>: $work/<name>/hiscores.xml is prepared
  run 1 "$work/$1.txt" --data "$data" --save "$work/$1" show
  expect "$work/$1.txt" "$2"
  expect "$work/$1.txt" "adventure 1: Odile 84.000000"
  expect "$work/$1.txt" "$work/$1/hiscores.xml.corrupt-"
  [ "$(kept_aside "$work/$1")" = 1 ] || { echo "$1: not kept aside once"; ls -la "$work/$1"; exit 1; }
  cmp "$work/$1/"hiscores.xml.corrupt-* "$work/$1.bytes" || { echo "$1: the copy kept aside differs"; exit 1; }
  run 0 "$work/$1-again.txt" --data "$data" --save "$work/$1" show
  expect "$work/$1-again.txt" "adventure 1: Odile 84.000000"
}
mkdir "$work/short" "$work/broken" "$work/otherkey"
printf 'abc' > "$work/short.bytes"
sed 's/<\/Hiscores>/<\/Hisc/' "$work/made.xml" > "$work/broken.bytes"
# Scrambled with another key: the first word XORed with what is not the shipped key.
python3 -c 'import sys
b = bytearray(open(sys.argv[1], "rb").read())
for i in range(0, len(b) - len(b) % 4):
    b[i] ^= (0x11, 0x22, 0x33, 0x44)[i % 4]
open(sys.argv[2], "wb").write(b)' "$work/made.xml" "$work/otherkey.bytes"
for name in short broken otherkey; do cp "$work/$name.bytes" "$work/$name/hiscores.xml"; done
damaged short "CHiscores: hiscores file corrupted - invalid signature."
damaged broken "CHiscores: can not load hiscores file \"$work/broken/hiscores.xml\""
damaged otherkey "CHiscores: hiscores file corrupted - invalid signature."
# An empty file holds nothing to keep: replaced, with its warning.
mkdir "$work/zero"
: > "$work/zero/hiscores.xml"
run 1 "$work/zero.txt" --data "$data" --save "$work/zero" show
expect "$work/zero.txt" "CHiscores: can not read hiscores file: $work/zero/hiscores.xml"
[ "$(kept_aside "$work/zero")" = 0 ] || { echo "an empty file was kept aside"; exit 1; }
[ -s "$work/zero/hiscores.xml" ] || { echo "the empty file was not replaced by the default"; exit 1; }

# Bad arguments: status 2, nothing written.
mkdir "$work/args"
for args in "show" "--data $data show" "--data $data --save $work/args" "--data $data --save $work/nowhere show" \
  "--data $data --save $work/args --encrypt 2 show" "--data $data --save $work/args show extra" \
  "--data $data --save $work/args add adventure 1 nan --player $me A" \
  "--data $data --save $work/args add adventure 1 inf --player $me A" \
  "--data $data --save $work/args add adventure x 1 --player $me A" \
  "--data $data --save $work/args add adventure 1 1 --player {$me} A" \
  "--data $data --save $work/args add adventure 1 1 --player ${me:1} A" \
  "--data $data --save $work/args add adventure 1 1 $me A" \
  "--data $data --save $work/args add blitz 1 1 --player $me A" \
  "--data $data --save $work/args add arcade 1 1 --player $me A" \
  "--data $work/nowhere --save $work/args show"; do
  # shellcheck disable=SC2086
  run 2 "$work/usage.txt" $args
done
[ -z "$(ls -A "$work/args")" ] || { echo "a refused command wrote something"; exit 1; }
echo "zhiscores: all cases passed"
