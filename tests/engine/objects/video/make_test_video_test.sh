#!/usr/bin/env bash
# make_test_video as the demo's build runs it: a clip with the options given, usage
# errors for bad options, and nothing written then.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "make_test_video test: $*" >&2; exit 1; }

"$tool" "$work/clip.ogv" --size 33x17 --frames 3 --fps 30000/1001 --colours FF0000:0000FF,00FF00:FFFFFF --dummy-stream \
  || fail "a good command failed"
[ "$(head -c 4 "$work/clip.ogv")" = "OggS" ] || fail "the clip does not begin with an Ogg page"
grep -aq "theora" "$work/clip.ogv" || fail "the clip has no Theora header"
grep -aq "dummy" "$work/clip.ogv" || fail "the clip has no dummy stream"

for bad in "--size 0x10" "--size 10" "--frames -1" "--fps 0" "--fps 25/0" "--colours FF0000" "--colours GG0000:000000" \
           "--unknown 1" "--size"; do
  status=0
  # shellcheck disable=SC2086
  "$tool" "$work/bad.ogv" $bad 2>/dev/null || status=$?
  [ "$status" -eq 2 ] || fail "'$bad' ended with $status, not the usage error 2"
  [ ! -e "$work/bad.ogv" ] || fail "'$bad' wrote a file"
done
"$tool" 2>/dev/null && fail "no arguments succeeded"
echo "make_test_video test: ok"
