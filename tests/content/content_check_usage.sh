#!/usr/bin/env bash
# content_check refuses what is not content with its usage text and status 2: no
# argument, a folder that is not a data folder, a file that is not a pak.
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not a pak' >"$work/fake.pak"
for args in "" "--data $work" "--pak $work/fake.pak" "--frobnicate x"; do
  # shellcheck disable=SC2086
  "$check" $args >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  [ "$status" -eq 2 ] || { echo "content_check $args: status $status, not 2"; exit 1; }
  grep -q '^usage: content_check' "$work/err.txt" || { echo "content_check $args: no usage text"; exit 1; }
done
echo "content_check usage: ok"
