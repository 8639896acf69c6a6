#!/usr/bin/env bash
# The user events through the real program, under a private Xvfb with fresh home and data
# folders: a copy of the program beside a pak built from our data whose event file holds
# one session-time event (any mode, 0 minutes, available from the start) with an
# information hint and a trophy, over a prepared save folder (a profile list naming "Ann"
# and her player file, scrambled with the shipped key). The check after reading Ann's file
# fires it during start-up: the log shows the hint's trace line before "Running ". After
# its orderly end after the start-up (the copy's splash list is empty), Ann's saved file
# holds the event acquired, the trophy and the hint's slot.
# Every wait is bounded generously; no row measures speed. Screenshots, logs, the dump and
# the program's stderr stay in OUT_DIR.
# Usage: user_events_test.sh QUILLOMAR OUT_DIR WITH_XVFB ZPAK ZSAVE
set -euo pipefail

program=$1
out=$2
with_xvfb=$3
zpak=$4
zsave=$5
e2e_name="user events"
# shellcheck source=game_e2e_common.sh
source "$(dirname "$0")/game_e2e_common.sh"
# shellcheck source=prepared_player.sh
source "$here/prepared_player.sh"
export SDL_AUDIODRIVER=disk
e2e_reexec_under_xvfb user_events 1280x1024x24 "$0" "$@"
export SDL_DISKAUDIOFILE=$out/audio.raw

save=$XDG_DATA_HOME/Zolv/Quillomar
log=$save/log.html

# The program's copy: our data with the event file replaced and the splash list empty,
# packed beside the program.
prog=$out/program
game_copy "$prog" "${game_no_splash[@]}" Settings/user_events.xml '<?xml version="1.0" ?>
<UserEvents>
  <UserEvent id="e2e_session" mode="any" lifespan="profile" available_by_default="1">
    <If type="IF_PLAYER_SESSION_TIME" amount="0" />
    <Then type="THEN_SHOW_HINT" id="HINT_INFO" page="0" />
    <Then type="THEN_PLAYER_ADD_TROPHY" id="trophy_e2e" coins="10" />
  </UserEvent>
</UserEvents>
'
tool() {  # zsave with the shipped settings (and so the shipped key)
  "$zsave" --data "$root/data" "$@" >>"$out/zsave.txt" 2>&1 || fail "zsave $* failed (zsave.txt)"
}

# The save folder: Ann's list and file, scrambled.
prep=$out/prepared
e2e_prepare_player "$prep"
mkdir -p "$save"
tool scramble "$prep/profiles.plain" "$save/profiles.dat"
tool scramble "$prep/1.plain" "$save/1.dat"

# The run: the hint's trace line during start-up, then the program's orderly end.
cd "$out"
rm -f "$log"
"$prog/quillomar" >"$out/game.out" 2>"$out/game.err" &
demo_pid=$!
window=$(find_window)
[ -n "$window" ] || fail "no window titled Quillomar"
game_shot_start start
e2e_wait_log "$log" "User event: show hint (scene current, type 1, page 0)" 120
game_end_after_start 120
log_text >"$out/log.txt"
cp "$log" "$out/log.html"
expect_in_order "$out/log.txt" "the run's log" "User data loading..." \
  "User event: show hint (scene current, type 1, page 0)" "Running " "Saving user data..."
[ "$(grep -cF "User event: show hint" "$out/log.txt")" = 1 ] || fail "the hint was shown more than once (log.txt)"

# What Ann's file keeps: the event acquired, the trophy, the hint's slot.
"$zsave" --pak "$prog/resources.pak" dump "$save/1.dat" >"$out/dump.txt" 2>&1 || fail "zsave cannot dump 1.dat (dump.txt)"
python3 - "$out/dump.txt" <<'PY' || fail "1.dat does not hold the event acquired, the trophy and the hint (dump.txt)"
import re, sys
lines = [re.sub(r"^\d+ ", "", line.strip()) for line in open(sys.argv[1], encoding="utf-8", errors="replace")]
def after(start, text):
    for i in range(start, len(lines)):
        if lines[i].startswith(text):
            return i
    print("missing after line %d: %s" % (start, text), file=sys.stderr)
    sys.exit(1)
at = after(0, "_trophies 1")
after(at, 'first "trophy_e2e"')
at = after(0, 'user_event_id "e2e_session"')
after(at, "is_acquired true")
at = after(0, "ar_hints_count 1")
at = after(at, "has_hint_to_show true")
after(at, 'hint_event_id "e2e_session"')
after(at, "hint_then_index 0")
PY
echo "user events e2e: passed"
