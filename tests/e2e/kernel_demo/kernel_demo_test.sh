#!/usr/bin/env bash
# The kernel demo as a player meets it, under a private 1280x720 Xvfb with SDL's disk
# audio driver: the letterboxed screen with the backdrop and the picture's two halves;
# the tone in the audio output; the log's first and last lines; typed keys, characters,
# a click and a wheel step echoed; Esc ends it with status 0. Every wait is bounded.
# Usage: kernel_demo_test.sh DEMO OUT_DIR WITH_XVFB
set -euo pipefail

demo=$1
out=$2
with_xvfb=$3
caption='^Quillomar kernel demo$'


log_file=${XDG_DATA_HOME:-}/Quillomar/KernelDemo/log.html
fail() {
  echo "kernel_demo e2e: FAIL: $*" >&2
  for f in "$out"/demo-*.txt "$log_file"; do [ -e "$f" ] && { echo "--- $f" >&2; sed 's/<[^>]*>//g' "$f" >&2; }; done
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$(dirname "$0")/../e2e_common.sh"
if [ "${ZANT_E2E_INSIDE:-}" = "" ]; then
  command -v sox >/dev/null || { echo "kernel_demo e2e: sox is missing (scripts/install-deps.sh)" >&2; exit 1; }
  export SDL_AUDIODRIVER=disk
fi
e2e_reexec_under_xvfb kernel_demo 1280x720x24 "$0" "$@"

start_demo() {  # name, demo arguments...
  local name=$1
  shift
  SDL_DISKAUDIOFILE="$out/audio-$name.raw" "$demo" "$@" >"$out/demo-$name.txt" 2>"$out/demo-$name.err" &
  demo_pid=$!
}






# A logical point of the 1024x768 screen on the 1280x720 one: scale 0.9375, 160 px bars.
screen_x() { echo $(($1 * 15 / 16 + 160)); }
screen_y() { echo $(($1 * 15 / 16)); }

backdrop="32 96 160"   # kBackdrop in main.cpp
opaque="250 200 30"    # the overlay's left half (CMakeLists.txt)

# Echo lines the demo has printed so far contain this one, within a bounded wait.
wait_line() {  # line seconds
  for _ in $(seq $(($2 * 10))); do
    grep -qx -- "$1" "$out/demo-echo.txt" && return 0
    e2e_nap 0.1
  done
  fail "no '$1' echoed within $2 s"
}

# --- the screen, the tone and the log: a fixed number of frames ---
start_demo frames --frames 150
[ -n "$(find_window)" ] || fail "no window named 'Quillomar kernel demo' within 30 s"
shot=$out/screen.png
for _ in $(seq 50); do
  import -window root "$shot" || fail "import could not take a screenshot"
  # shellcheck disable=SC2086
  matches "$shot" 640 100 $backdrop 2 && break
  e2e_nap 0.1
done
probe() {  # what x y r g b
  matches "$shot" "$2" "$3" "$4" "$5" "$6" 2 || fail "$1: pixel ($2, $3) is $(pixel "$shot" "$2" "$3"), not $4,$5,$6"
}
for point in "0 360" "159 10" "159 710" "1120 360" "1279 700"; do
  # shellcheck disable=SC2086
  probe "left or right bar" $point 0 0 0
done
for point in "160 5" "1119 5" "640 715" "$(screen_x 100) $(screen_y 100)" "$(screen_x 900) $(screen_y 700)"; do
  # shellcheck disable=SC2086
  probe "backdrop" $point $backdrop
done
# The overlay is 200x120 at logical (400, 300): probes well inside each half.
# shellcheck disable=SC2046,SC2086
probe "overlay's opaque half" $(screen_x 450) $(screen_y 360) $opaque
# shellcheck disable=SC2046,SC2086
probe "overlay's alpha-0 half" $(screen_x 550) $(screen_y 360) $backdrop
# shellcheck disable=SC2046,SC2086
probe "left of the overlay" $(screen_x 390) $(screen_y 360) $backdrop
wait_demo 30
[ "$demo_status" = 0 ] || fail "--frames 150 ended with status $demo_status"

grep -q 'Log on.' "$log_file" || fail "the log lacks 'Log on.'"
grep -q 'Creating engine kernel...' "$log_file" || fail "the log lacks 'Creating engine kernel...'"
grep -q 'Fail init BASS' "$log_file" && fail "the disk audio driver was not opened"
grep -q 'Fail load sound' "$log_file" && fail "the tone did not load"
# The last two lines, whatever their time stamps.
log_end=$(sed -e 's/<[^>]*>//g' -e 's/&nbsp;/ /g' "$log_file" | grep -v '^[[:space:]]*$' | tail -n 2 |
  sed -E 's/^[0-9:.]+ +- +//' | tr '\n' '|')
[ "$log_end" = "All seems ok. Bye.|Log off.|" ] ||
  fail "the log does not end with 'All seems ok. Bye.' and 'Log off.' but: $log_end"

# --- the tone in the disk driver's output: float stereo at 44100 Hz ---
raw=(-t raw -e floating-point -b 32 -r 44100 -c 2)
audio=$out/audio-frames.raw
[ -s "$audio" ] || fail "the disk audio driver wrote nothing"
# The output starts before the tone: cut the leading silence.
sox "${raw[@]}" "$audio" "$out/tone.wav" silence 1 1s 0.5% || fail "sox cannot read $audio"
rms() {  # side start length
  sox "$out/tone.wav" -n remix "$1" trim "$2" "$3" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
in_range() {  # what value low high
  awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }' || fail "$1 is $2, not $3..$4"
}
in_range "the output's length after the tone's onset (s)" "$(soxi -D "$out/tone.wav")" 0.6 60
for side in 1 2; do
  # A 0.5-amplitude sine at full volume, centred: RMS 0.354 on each side.
  in_range "side $side RMS of the tone's first 0.4 s" "$(rms "$side" 0.02 0.4)" 0.318 0.389
  in_range "side $side RMS after the tone" "$(rms "$side" 0.55 0.3)" 0 0.001
done

# --- input echoed as it comes, then Esc ---
start_demo echo --echo-input
wid=$(find_window)
[ -n "$wid" ] || fail "no window for the echo run within 30 s"
timeout 30 xdotool search --sync --name "$caption" windowfocus --sync >/dev/null ||
  fail "the window did not take the keyboard focus within 30 s"
sleep 0.5
# Each key or button stays down until the demo echoes its press, and the next comes after
# the echo of its release: one frame's poll would miss a press that comes and goes.
wait_more() {  # line count_before seconds
  # Polled often (the test's Xvfb repeats no key, so a long hold types once).
  for _ in $(seq $(($3 * 50))); do
    [ "$(grep -cx -- "$1" "$out/demo-echo.txt")" -gt "$2" ] && return 0
    e2e_nap 0.02
  done
  fail "no new '$1' echoed within $3 s"
}
press() {  # down-command up-command target echoed-name (e.g. 'key 30')
  local downs ups
  downs=$(grep -cx -- "$4 down" "$out/demo-echo.txt" || true)
  ups=$(grep -cx -- "$4 up" "$out/demo-echo.txt" || true)
  xdotool "$1" "$3"
  wait_more "$4 down" "$downs" 5
  xdotool "$2" "$3"
  wait_more "$4 up" "$ups" 5
}
press keydown keyup a 'key 30'
press keydown keyup b 'key 48'
press keydown keyup BackSpace 'key 14'
press keydown keyup Return 'key 28'
press keydown keyup Tab 'key 15'
wait_line 'char 9' 5
press keydown keyup a 'key 30'
# shellcheck disable=SC2046
xdotool mousemove $(screen_x 450) $(screen_y 360)
press mousedown mouseup 1 'button 0'
xdotool click 4  # the wheel one step away from the user
wait_line 'wheel 1' 5
# Esc ends the demo on its press.
xdotool keydown Escape
wait_demo 10
xdotool keyup Escape
[ "$demo_status" = 0 ] || fail "Esc ended the demo with status $demo_status"

# Characters in the order typed, Esc's 27 last; each key's edges around its character.
chars=$(grep '^char ' "$out/demo-echo.txt" | tr '\n' ' ')
[ "$chars" = "char 97 char 98 char 8 char 13 char 9 char 97 char 27 " ] || fail "characters echoed: $chars"
last_a=$(grep -E '^(key 30 |char 97)' "$out/demo-echo.txt" | tail -n 3 | tr '\n' ' ')
[ "$last_a" = "key 30 down char 97 key 30 up " ] || fail "holding a down echoed: $last_a"
buttons=$(grep '^button ' "$out/demo-echo.txt" | tr '\n' ' ')
[ "$buttons" = "button 0 down button 0 up " ] || fail "buttons echoed: $buttons"
grep -qx 'key 1 down' "$out/demo-echo.txt" || fail "Esc was not echoed"
