#!/usr/bin/env bash
# The gallery refuses what it cannot show: each bad command line ends with status 2 and
# the usage text, before any window opens.
#   gallery_usage_test.sh GALLERY
set -u
gallery=$1
status=0
while IFS= read -r args; do
  out=$("$gallery" $args 2>&1)
  code=$?
  if [ "$code" != 2 ] || ! grep -q "^usage: gallery" <<<"$out"; then
    echo "gallery usage: '$args' ended with $code: $out" >&2
    status=1
  fi
done <<'ROWS'
--no-such-option
--page
--page nowhere
--page Buttons
--page Game
--lang
--lang fr
--frames 0
--frames -3
--frames ten
--screenshot
ROWS
exit $status
