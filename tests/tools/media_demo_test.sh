#!/usr/bin/env bash
# media_demo --out with a relative path, started from another folder, writes its WAV in
# that folder (the caller's), not beside the program.
# Usage: media_demo_test.sh MEDIA_DEMO
set -euo pipefail
demo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/caller"
(cd "$work/caller" && SDL_AUDIODRIVER=dummy "$demo" --out duck.wav >"$work/out.txt" 2>&1) ||
  { echo "media_demo_test: FAIL: media_demo --out ended with an error:" >&2; cat "$work/out.txt" >&2; exit 1; }
[ -s "$work/caller/duck.wav" ] || { echo "media_demo_test: FAIL: no duck.wav in the caller's folder" >&2; exit 1; }
[ "$(head -c 4 "$work/caller/duck.wav")" = RIFF ] || { echo "media_demo_test: FAIL: duck.wav is no WAV" >&2; exit 1; }
grep -qF "wrote 5000 ms to $work/caller/duck.wav" "$work/out.txt" ||
  { echo "media_demo_test: FAIL: it did not name the absolute path:" >&2; cat "$work/out.txt" >&2; exit 1; }
echo "media_demo_test: passed"
