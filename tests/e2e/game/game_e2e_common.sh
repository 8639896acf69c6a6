# Shared by the game's whole-program scripts; sourced after the script has set `out` and
# `e2e_name` (the word its failures start with), and, for the functions below, `program`,
# `zpak` and `log` (the HTML log of the run). The game's caption, this folder and the
# tree's root, a fail that shows the end of the game's stderr, and e2e_common.sh.
caption='^Quillomar$'
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
fail() {
  echo "$e2e_name e2e: FAIL: $*" >&2
  [ -e "$out/game.err" ] && { echo "--- $out/game.err" >&2; tail -n 20 "$out/game.err" >&2; }
  exit 1
}
# shellcheck source=../e2e_common.sh
source "$here/../e2e_common.sh"

# The log's text, tags and &nbsp; dropped.
log_text() { sed -e 's/<[^>]*>/ /g' -e 's/&nbsp;/ /g' "$log"; }

# Fails unless the text file holds the lines, in this order (each after the end of the one
# before it).
expect_in_order() {  # file what line...
  local file=$1 what=$2
  shift 2
  python3 - "$file" "$@" <<'PY' || fail "$what: the lines are missing or out of order ($(basename "$file"))"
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
}

# The splash list our layout names, and the pair that makes it empty in a game_copy: the
# start-up then begins in the program's first frame.
game_splash_layout=Settings/Scenes/Splash/splash.xml
game_splash_list=$(python3 -c '
import sys, xml.etree.ElementTree as et
node = et.parse(sys.argv[1]).getroot().find("SplashDialog")
print("" if node is None else node.get("script", ""))' "$root/data/$game_splash_layout" 2>/dev/null) || true
game_no_splash=("$game_splash_list" '<?xml version="1.0"?>
<Splashes/>
')

# The folders the build places loose beside the pak: the program reads them from disk, never
# from the pak.
game_loose_folders=(Video)

# A program folder: the program, a pak that zpak builds from a copy of our data with each
# FILE (a path inside the data folder) replaced by TEXT, and the loose folders beside it.
# Loose files do not override pak entries, so whatever a copy changes goes into the pak.
# With `game_overlay` set to a folder, its files are laid over the copy first (pictures,
# sounds: what a shell string cannot hold).
game_copy() {  # folder [file text]...
  local folder=$1 loose
  shift
  [ $(($# % 2)) = 0 ] || fail "game_copy $folder: a file without its text"
  rm -rf "$folder"
  mkdir -p "$folder/data"
  cp -r "$root/data/." "$folder/data/"
  [ -z "${game_overlay:-}" ] || cp -r "$game_overlay/." "$folder/data/"
  while [ $# -gt 0 ]; do
    [ -n "$1" ] || fail "game_copy $folder: an empty file name"
    mkdir -p "$(dirname "$folder/data/$1")"
    printf '%s' "$2" >"$folder/data/$1"
    shift 2
  done
  "$zpak" build "$folder/data" "$folder/resources.pak" >"$folder.zpak.txt" 2>&1 ||
    fail "zpak could not build the pak of $folder ($(basename "$folder").zpak.txt)"
  for loose in "${game_loose_folders[@]}"; do
    [ ! -d "$folder/data/$loose" ] || cp -r "$folder/data/$loose" "$folder/"
  done
  rm -rf "$folder/data" "$folder.zpak.txt"
  cp "$program" "$folder/quillomar"
}

# Once the start-up has run ("Running " in the log): the program ends by itself with status
# 0, or, once it has gone on to the menu ("Switch to scene Menu. "), SIGTERM ends it with 0.
# Bounded by SECONDS (60 unless given), counted from the call.
game_end_after_start() {  # [seconds]
  local bound=${1:-60}
  local end=$((SECONDS + bound))
  e2e_wait_log "$log" "Running " "$bound"
  while kill -0 "$demo_pid" 2>/dev/null; do
    if log_text 2>/dev/null | grep -qF "Switch to scene Menu. "; then
      kill -TERM "$demo_pid" 2>/dev/null || true
      break
    fi
    [ "$SECONDS" -lt "$end" ] || fail "the program neither ended nor reached the menu within $bound s"
    e2e_nap 0.05
  done
  # Gone already, or asked to end: a loaded machine still ends it well within this.
  wait_demo 30
  [ "$demo_status" = 0 ] || fail "the program ended with status $demo_status after its start-up"
}

# A screenshot of the start-up into $out/NAME.png, for the eye: once the window shows a
# drawn frame, unless the program is ending by then (a start-up without splash items lasts
# about a second). Fails only when the program runs on and cannot be captured.
game_shot_start() {  # name
  local status=0
  python3 -c "$e2e_drawn_poller" "$window" "$demo_pid" 30 2>/dev/null || status=$?
  if [ "$status" = 0 ] && timeout 20 import -window "$window" "$out/$1.png" 2>/dev/null; then return 0; fi
  if ! kill -0 "$demo_pid" 2>/dev/null || log_text 2>/dev/null | grep -qF "Exiting "; then
    echo "$e2e_name e2e: the program was ending before $1.png was taken" >&2
    return 0
  fi
  fail "no screenshot of the start-up ($1.png)"
}

# The level of the disk audio driver's float stereo so far: its RMS or its peak amplitude.
game_sound_level() {  # file rms|peak
  local field='^RMS +amplitude'
  [ "$2" = rms ] || field='^Maximum amplitude'
  sox -t raw -e floating-point -b 32 -r 44100 -c 2 "$1" -n stat 2>&1 | awk -v f="$field" '$0 ~ f {print $NF}'
}

# A control's place in a layout of our data, in the game's 1024x768: "left top width height"
# (the control's own size, else its kind's in controls.xml; its dialog's place added). The
# dialog is the first element named DIALOG, the control its descendant with that id.
game_layout_rect() {  # layout dialog id
  python3 - "$root/data" "$@" <<'PY' || fail "no control $3 under $2 in $1"
import sys, xml.etree.ElementTree as et
data, layout, dialog, wanted = sys.argv[1:5]
root = et.parse(data + "/" + layout).getroot()
box = root if root.tag == dialog else root.find(".//" + dialog)
control = None if box is None else next((c for c in box.iter() if c.get("id") == wanted), None)
if control is None:
    sys.exit(1)
size = [control.get("width"), control.get("height")]
if None in size:
    kinds = et.parse(data + "/Settings/controls.xml").getroot()
    tag = {"PROGRESSBAR": "ProgressBar", "PANEL": "Panel", "BUTTON": "Button"}.get(control.get("type"))
    kind = next((k for k in kinds.iter(tag) if k.get("kind") == control.get("kind")), None) if tag else None
    if kind is None:
        sys.exit(1)
    size = [size[0] or kind.get("width"), size[1] or kind.get("height")]
left = int(box.get("left", 0)) + int(control.get("left", 0))
top = int(box.get("top", 0)) + int(control.get("top", 0))
print(left, top, int(size[0]), int(size[1]))
PY
}
