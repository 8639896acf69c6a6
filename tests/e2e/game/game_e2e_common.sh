# Shared by the game's whole-program scripts; sourced after the script has set `out` and
# `e2e_name` (the word its failures start with). The game's caption, this folder and the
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
