#!/usr/bin/env bash
# Every demo with a window, ended as a player ends it: Escape, the close button (the
# request a window manager sends) and SIGTERM each end it with status 0 within a second
# of the action, once it has drawn a frame. One row per demo; every wait is bounded.
# Usage: demo_exits_test.sh OUT_DIR WITH_XVFB CLOSE_REQUEST NAME=PROGRAM... engine_smoke_pak=PAK
set -euo pipefail

out=$1
with_xvfb=$2
close_request=$3
shift 3
declare -A program
for pair in "$@"; do program[${pair%%=*}]=${pair#*=}; done
caption=
row_name=
stdout_file=
fail() {
  echo "demo_exits e2e: FAIL: $row_name: $*" >&2
  if [ -n "$stdout_file" ] && [ -e "$stdout_file" ]; then
    echo "--- $stdout_file" >&2
    tail -n 20 "$stdout_file" >&2
  fi
  exit 1
}
# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
[ -n "${ZANT_E2E_INSIDE:-}" ] || export SDL_AUDIODRIVER=dummy
e2e_reexec_under_xvfb demo_exits 1280x1024x24 "$0" "$out" "$with_xvfb" "$close_request" "$@"

bound_ms=1000
# The demos start from the output folder; engine_smoke names its archive relative to it.
cd "$out"
smoke_pak=$(realpath --relative-to="$out" "${program[engine_smoke_pak]}")
# name|window title|arguments[|ways to end it, when not all three]
rows=(
  "kernel_gfx_demo|Quillomar graphics demo|"
  "kernel_demo|Quillomar kernel demo|"
  "loop_demo|Quillomar loop demo|--widgets"
  "objects_demo|Quillomar objects demo|"
  "particles_demo|Quillomar particles demo|"
  "dialog_demo|Quillomar dialog demo|"
  "gui_demo|Quillomar gui demo|"
  "picture_demo|Quillomar picture demo|"
  "window_demo|Quillomar window demo|"
  "engine_smoke|zant engine smoke|--pak $smoke_pak"
  "objects3d_demo|Quillomar 3D demo|"
)
# In the builds that make it, the field objects demo too.
[ -z "${program[field_objects_demo]:-}" ] || rows+=("field_objects_demo|Quillomar field objects demo|")
# In the builds that make it, the field demo too.
[ -z "${program[field_demo]:-}" ] || rows+=("field_demo|Quillomar field demo|")
# And the common dialogs demo (Escape ends it when no dialog is open).
[ -z "${program[common_dialogs_demo]:-}" ] || rows+=("common_dialogs_demo|Quillomar common dialogs demo|")
# In the builds that make it, the gallery too (Escape ends it when no dialog is open).
[ -z "${program[gallery]:-}" ] || rows+=("gallery|zant gallery|")
# And its game page, where the game's faders and effects run.
[ -z "${program[gallery]:-}" ] || {
  program[gallery_game]=${program[gallery]}
  rows+=("gallery_game|zant gallery|--page game")
}
# In the builds that make it, the game: it has no Escape exit of its own.
[ -z "${program[quillomar]:-}" ] || rows+=("quillomar|Quillomar||close term")
for row in "${rows[@]}"; do
  IFS='|' read -r row_name title args ways <<<"$row"
  caption="^$title\$"
  for how in ${ways:-escape close term}; do
    stdout_file="$out/$row_name-$how.txt"
    # shellcheck disable=SC2086  # the row's arguments are words
    "${program[$row_name]}" $args >"$stdout_file" 2>&1 &
    demo_pid=$!
    window=$(find_window)
    [ -n "$window" ] || fail "no window within 30 s"
    e2e_wait_drawn 30
    e2e_end_within "$how" "$bound_ms"
    echo "$row_name: $how ended it in $demo_exit_ms ms"
  done
done
