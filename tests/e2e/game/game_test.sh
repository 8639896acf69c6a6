#!/usr/bin/env bash
# The game program as a player meets it, under a private Xvfb of 1280x1024, started from
# the repository root as `make run` starts it, with the real mixer writing to a file: a
# 1024x768 window, one copy only, the start-up steps, the hold ending by itself, and the
# log and config.xml it leaves. Then copies of the program over paks built from our data
# with one file changed: a hold of 60 s (so a loaded machine still sees it) whose full
# green bar spans the bar, where Alt+Return switches to full screen and Escape ends the
# hold; and a broken settings file (status 1, nothing saved). Between them a start over a
# truncated config.xml (kept aside, replaced at exit). Every wait is bounded generously; no row measures speed. Screenshots,
# logs and the program's stderr stay in OUT_DIR.
# Usage: game_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZPAK
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zpak=$4
e2e_name="game"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
export SDL_AUDIODRIVER=disk
e2e_reexec_under_xvfb game 1280x1024x24 "$0" "$@"
export SDL_DISKAUDIOFILE=$out/audio.raw

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html
log_text() { sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' "$log"; }
count_in_log() { log_text | grep -cF -- "$1" || true; }

# The bar's place and width: from our layout and its kind.
bar_line=$(grep 'id="ID_PROGRESS"' "$root/data/Settings/Scenes/Init/init.xml")
bar_left=$(sed -E 's/.* left="([0-9]+)".*/\1/' <<<"$bar_line")
bar_top=$(sed -E 's/.* top="([0-9]+)".*/\1/' <<<"$bar_line")
bar_kind=$(grep -m1 -E '<ProgressBar kind="0"' "$root/data/Settings/controls.xml")
bar_width=$(sed -E 's/.* width="([0-9]+)".*/\1/' <<<"$bar_kind")
bar_height=$(sed -E 's/.* height="([0-9]+)".*/\1/' <<<"$bar_kind")
bar_y=$((bar_top + bar_height / 2))
# Green: the full bar's last colour stage.
green_rgb() {  # "r,g,b"
  local r g b
  IFS=, read -r r g b <<<"$1"
  [[ "$r$g$b" =~ ^[0-9]+$ ]] && [ "$g" -ge 150 ] && [ "$r" -le 140 ] && [ "$b" -le 140 ]
}
is_green() {  # image x y
  green_rgb "$(pixel "$1" "$2" "$3")"
}
# One convert for the three points along the bar: the hold lasts only 3 s.
full_bar() {  # image
  local points
  points=$(convert "$1" -format "%[pixel:p{$((bar_left + 3)),$bar_y}]\n%[pixel:p{$((bar_left + bar_width / 2)),$bar_y}]\n%[pixel:p{$((bar_left + bar_width - 4)),$bar_y}]\n" info: | rgb_words) || return 1
  [ "$(wc -l <<<"$points")" = 3 ] || return 1
  while read -r point; do green_rgb "$point" || return 1; done <<<"$points"
}

# 1. First start from the repository root.
cd "$root"
"$program" >"$out/game.out" 2>"$out/game.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window titled Quillomar"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1024x768 ] || fail "the window is $geometry, not 1024x768"
e2e_wait_log "$log" "Switch to scene Init. " 60

# A second copy meanwhile: status 0, no second window, the log untouched.
second=0
timeout 30 "$program" >"$out/second.out" 2>"$out/second.err" || second=$?
[ "$second" = 0 ] || fail "the second copy ended with status $second"
windows=$(xdotool search --name "$caption" | wc -l)
[ "$windows" = 1 ] || fail "$windows windows titled Quillomar"

# The steps run, the full bar holds for 3 s, and the program ends by itself.
e2e_wait_log "$log" "Running Quillomar 0.1..." 120
wait_demo 120
[ "$demo_status" = 0 ] || fail "the first run ended with status $demo_status"

# What the run left.
[ "$(count_in_log "Log on.")" = 1 ] || fail "the log holds $(count_in_log "Log on.") 'Log on.' lines"
[ "$(count_in_log "Engine initialized in")" = 1 ] || fail "the second copy touched the log"
log_text >"$out/log1.txt"
steps=("Emitters loading..." "Emitters loading 2..." "Emitters loading 3..." "Emitters loading 4..."
  "Emitters loading 5..." "Emitters loading 6..." "Emitters loading 7..." "Emitters loading 8..."
  "Depots creating..." "Profiles loading..." "Common gui creating..." "Common gui creating 2..."
  "Common city creating..." "Menu scene creating..." "City scene creating..." "Shop scene creating..."
  "Game scene creating..." "User data loading..." "Precache sounds...")
expected=("Engine initialized in" "Executable build information: " "Version information:  game-code "
  "Initializing Quillomar..." "Config loading..." "Splash scene creating..." "Switch to scene Init. "
  "${steps[@]}" "Game initialized in" "Total init time" "Running Quillomar 0.1..." "Exiting Quillomar..."
  "Saving config..." "Destroying game objects..." "All seems ok. Bye." "Log off.")
python3 - "$out/log1.txt" "${expected[@]}" <<'PY' || fail "the log's lines are missing or out of order (log1.txt)"
import sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
at = 0
for line in sys.argv[2:]:
    found = text.find(line, at)
    if found < 0:
        print("missing or out of order: " + line, file=sys.stderr)
        sys.exit(1)
    at = found + len(line)
PY
! grep -E "(^|[[:space:]])(Error|Warning):" "$out/log1.txt" || fail "the first run logged an error or a warning"
grep -q 'mus_vol="50" snd_vol="75" custom_cursor="1" windowed="1"' "$save/config.xml" ||
  fail "config.xml is not what the run left: $(cat "$save/config.xml")"
cp "$log" "$out/log1.html"

# Copies of the program beside a pak built from our data with one file changed.
copy_with() {  # folder file text
  mkdir -p "$1/data"
  cp -r "$root/data/." "$1/data/"
  printf '%s' "$3" >"$1/data/$2"
  "$zpak" build "$1/data" "$1/resources.pak" >/dev/null || fail "zpak could not build the pak of $1"
  rm -rf "$1/data"
  cp "$program" "$1/quillomar"
}

# 1b. The hold, long enough for a loaded machine: the full bar's green spans the bar,
# Alt+Return switches to full screen without ending the hold, Escape ends it.
sed -E 's/hold_time="[0-9.]+"/hold_time="60"/' "$root/data/Settings/Scenes/Init/init.xml" >"$out/init_long.xml"
copy_with "$out/hold" Settings/Scenes/Init/init.xml "$(cat "$out/init_long.xml")"
"$out/hold/quillomar" >"$out/game1b.out" 2>"$out/game1b.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window on the long hold's start"
e2e_wait_log "$log" "Running Quillomar 0.1..." 120
image=$(e2e_shot_until hold 30 full_bar)
full_bar "$image" || fail "the full bar is not green from $bar_left to $((bar_left + bar_width)) at y $bar_y"
# Nothing green left of it: the bar is where our layout puts it.
! is_green "$image" $((bar_left - 12)) "$bar_y" || fail "green left of the bar"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool key alt+Return
e2e_wait_log "$log" "Application toggling to full screen mode..." 30
sleep 1
kill -0 "$demo_pid" 2>/dev/null || fail "Alt+Return ended the hold"
xdotool key Escape
# Well before the 60 s hold would end by itself.
wait_demo 30
[ "$demo_status" = 0 ] || fail "Escape ended the hold with status $demo_status"
grep -q 'mus_vol="50" snd_vol="75" custom_cursor="1" windowed="0"' "$save/config.xml" ||
  fail "config.xml does not keep the full screen: $(cat "$save/config.xml")"
cp "$log" "$out/log1b.html"

# 2. A truncated config.xml: kept aside, no crash, a valid file at exit.
printf '<?xml version="1.0"?>\n<Config mus_vol="80" snd_v' >"$save/config.xml"
cp "$save/config.xml" "$out/truncated.xml"
"$program" >"$out/game2.out" 2>"$out/game2.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window on the second start"
e2e_wait_log "$log" "Running Quillomar 0.1..." 120
wait_demo 60
[ "$demo_status" = 0 ] || fail "the start over a truncated config.xml ended with status $demo_status"
cmp -s "$out/truncated.xml" "$save/config.xml.bad" || fail "config.xml.bad is not the truncated file"
python3 -c 'import sys, xml.dom.minidom as m; m.parse(sys.argv[1])' "$save/config.xml" ||
  fail "config.xml after the exit does not parse"
cp "$log" "$out/log2.html"

# 3. A copy of the program over a pak whose game settings do not parse: status 1, the
# crash line on stderr and in the log, nothing saved.
rm -f "$save/config.xml"
copy_with "$out/copy" Settings/Scenes/Game/game_settings.xml '<GameSettings><Common'
"$out/copy/quillomar" >"$out/game3.out" 2>"$out/game3.err" &
demo_pid=$!
wait_demo 120
[ "$demo_status" = 1 ] || fail "the broken pak gave status $demo_status, not 1"
grep -q "game_settings.xml" "$out/game3.err" || fail "no crash line on stderr"
log_text | grep -q "Error" || fail "no error line in the log"
[ ! -e "$save/config.xml" ] || fail "the broken run wrote config.xml"
cp "$log" "$out/log3.html"
