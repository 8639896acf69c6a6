#!/usr/bin/env bash
# The content check on a copy of data/ whose game page breaks the game controls' traps: a
# circle bar of step 0, a progress emitter naming no bar, reversed fireworks bounds, a beam
# that never travels, and the winder's string without its %s in the first language. Each
# must be named under its own rule, in its own file, and the check must end with status 1.
#   content_check_game_controls_test.sh CONTENT_CHECK DATA_DIR WORK_DIR
set -u
check=$1 data=$2 work=$3
layout=Settings/Scenes/Gallery/game.xml
locales=Settings/locales.xml

rm -rf "$work"
mkdir -p "$work"
cp -r "$data" "$work/data" || exit 1
page=$work/data/$layout

# Each damage must change its file, or the test would prove nothing.
damage() {  # FILE SED_SCRIPT WHAT
  local before
  before=$(md5sum <"$1")
  sed -i "$2" "$1"
  if [ "$(md5sum <"$1")" = "$before" ]; then
    echo "game controls test: nothing to damage for $3"
    exit 1
  fi
}
damage "$page" '/id="circle"/,/\/>/ s/discret_angle="[^"]*"/discret_angle="0"/' "the circle's step"
damage "$page" 's/progress_bar_id="[^"]*"/progress_bar_id="no_such_bar"/' "the emitter's bar"
damage "$page" 's/dest_rect="\([-0-9]*\) \([-0-9]*\) \([-0-9]*\) \([-0-9]*\)"/dest_rect="\3 \2 \1 \4"/' \
  "the fireworks' bounds"
damage "$page" '/id="beam"/,/<\/Control>/ s/ time="[^"]*"/ time="0"/' "the beam's travel time"
damage "$work/data/$locales" '0,/alias="gallery_time">[^<]*%s/ s/\(alias="gallery_time">[^<]*\)%s/\1/' \
  "the winder's string"

status=0
"$check" --data "$work/data" >"$work/out" 2>&1 || status=$?
failed=0
if [ "$status" != 1 ]; then
  echo "game controls test: status $status, not 1"
  failed=1
fi
for expected in "$layout: circle-pieces: .*'circle' discret_angle 0" \
  "$layout: progress-emitter-bar: .*'no_such_bar'" \
  "$layout: fireworks: .*dest_rect .* is reversed" \
  "$layout: beam-appear: .*'beam' travels for 0 s" \
  "$layout: time-winder-string: en: .*'gallery_time'"; do
  if ! grep -q "^$expected" "$work/out"; then
    echo "game controls test: no line like '$expected'"
    failed=1
  fi
done
# The winder's string is whole in the other languages.
if grep -q "time-winder-string: [^e][^n]:" "$work/out"; then
  echo "game controls test: a language that was not damaged is named"
  failed=1
fi
if [ "$failed" != 0 ]; then
  cat "$work/out"
  exit 1
fi
echo "game controls test: each damage is found under its rule"
