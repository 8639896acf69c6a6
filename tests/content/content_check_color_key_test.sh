#!/usr/bin/env bash
# The content check on a copy of data/ whose game page writes a colour key in decimal: the
# colour effect would read it as hexadecimal and show another colour, so the check must
# name game.xml under its color-key rule and end with status 1.
#   content_check_color_key_test.sh CONTENT_CHECK DATA_DIR WORK_DIR
set -u
check=$1 data=$2 work=$3
layout=Settings/Scenes/Gallery/game.xml

rm -rf "$work"
mkdir -p "$work"
cp -r "$data" "$work/data" || exit 1
grep -q 'color="ffffffff"' "$work/data/$layout" || { echo "color key test: $layout has no key to damage"; exit 1; }
sed -i 's/color="ffffffff"/color="4294967295"/' "$work/data/$layout"

status=0
"$check" --data "$work/data" >"$work/out" 2>&1 || status=$?
if [ "$status" != 1 ]; then
  echo "color key test: status $status, not 1"
  cat "$work/out"
  exit 1
fi
if ! grep -q "^$layout: color-key: .*'4294967295'" "$work/out"; then
  echo "color key test: no color-key finding in $layout:"
  cat "$work/out"
  exit 1
fi
echo "color key test: the decimal key is found in $layout"
