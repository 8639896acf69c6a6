#!/usr/bin/env bash
# The content check's walk over the gallery's pages: the gallery on the headless back ends
# visits every page in every language and must log no error and no warning, and no debug
# line that the content check does not allow (tests/content/EngineWalk.cpp keeps that list
# and the lines of the machine rather than the content; both are mirrored below). It is
# started from another folder, so it must find resources.pak beside itself.
#   gallery_tour_test.sh GALLERY OUT_DIR
set -u
gallery=$1 out=$2

fail() {
  echo "gallery tour: $*" >&2
  [ -f "$out/stdout" ] && sed -n '1,40p' "$out/stdout" >&2
  exit 1
}

rm -rf "$out"
mkdir -p "$out/home"
export HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" XDG_CONFIG_HOME="$out/home/.config"
export ZANT_NO_MESSAGE_BOX=1
cd "$out" || fail "cannot enter $out"

status=0
timeout 300 "$gallery" --headless --tour --frames 600 >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" = 0 ] || fail "the gallery ended with status $status: $(tail -n 5 "$out/stderr")"

for page in buttons values text media dialog 3d game; do
  count=$(grep -c -x "ready page=$page" "$out/stdout")
  [ "$count" -ge 3 ] || fail "'ready page=$page' printed $count times, not once for each of the three languages"
done

# What the machine says, not the content: the headless audio back end without a device
# and the loop's measure of how late the machine wakes it.
unexpected=$(grep '^log: ' "$out/stdout" |
  grep -v -x -F 'log: Warning: Fail init BASS (error code 3), using no sound.' |
  grep -v '^log: Warning: Sleep slack measured ' |
  grep -v '^log: Debug: Sleep slack: ' || true)
[ -z "$unexpected" ] || fail "the tour logged:
$unexpected"
echo "gallery tour: every page in every language, with a clean log"
