#!/usr/bin/env bash
# The content check on a copy of data/ whose splash layout names what does not exist where
# only building its dialogs tells: a panel kind, and the picture control's stand-in clip
# moved out of the loose folder's reach. The walk's log must name each, and the check must
# end with status 1.
#   content_check_splash_test.sh CONTENT_CHECK DATA_DIR WORK_DIR
set -u
check=$1 data=$2 work=$3
layout=$work/data/Settings/Scenes/Splash/splash.xml

rm -rf "$work"
mkdir -p "$work"
cp -r "$data" "$work/data" || exit 1

# Each damage must change its file, or the test would prove nothing.
damage() {  # FILE SED_SCRIPT WHAT
  local before
  before=$(md5sum <"$1")
  sed -i "$2" "$1"
  if [ "$(md5sum <"$1")" = "$before" ]; then
    echo "splash test: nothing to damage for $3"
    exit 1
  fi
}
damage "$layout" '/id="ID_PANEL"/ s/kind="[^"]*"/kind="no_such_panel"/' "the start-up panel's kind"
rm "$work/data/Video/splash_placeholder.ogv" || exit 1

status=0
"$check" --data "$work/data" >"$work/out" 2>&1 || status=$?
failed=0
if [ "$status" != 1 ]; then
  echo "splash test: status $status, not 1"
  failed=1
fi
for expected in "(engine): engine-log: .*invalid panel kind: no_such_panel" \
  "(engine): engine-log: .*Video/splash_placeholder.ogv" \
  "Settings/Scenes/Splash/splash.xml: file-name: .*Video/splash_placeholder.ogv' does not exist"; do
  if ! grep -q "^$expected" "$work/out"; then
    echo "splash test: no line like '$expected'"
    failed=1
  fi
done
if [ "$failed" != 0 ]; then
  cat "$work/out"
  exit 1
fi
echo "splash test: each damage is found"
