#!/usr/bin/env bash
# Runs the tone program on SDL's disk driver and checks the raw float-stereo output
# with sox: about 0.5 s of a 0.5-amplitude sine (RMS 0.354 ±10 %) on both sides, then
# silence. Usage: audio_output_e2e.sh PROGRAM
set -euo pipefail
program=$1
command -v sox >/dev/null || { echo "audio_output_e2e: sox is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" "$program"
[ -s "$work/out.raw" ] || { echo "audio_output_e2e: the disk driver wrote nothing" >&2; exit 1; }

raw=(-t raw -e floating-point -b 32 -r 44100 -c 2)
# The device starts before the tone does: cut the leading silence.
sox "${raw[@]}" "$work/out.raw" "$work/tone.wav" silence 1 1s 0.5%

rms() {  # file side start [length]
  sox "$1" -n remix "$2" trim "${@:3}" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
length=$(soxi -D "$work/tone.wav")
fail=0
check() {  # description value low high
  if awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
    echo "ok: $1 = $2"
  else
    echo "FAIL: $1 = $2, expected $3..$4" >&2
    fail=1
  fi
}
check "length after the onset (s)" "$length" 1.0 60
for side in 1 2; do
  check "side $side RMS of the tone" "$(rms "$work/tone.wav" "$side" 0.02 0.45)" 0.318 0.389
  check "side $side RMS of its last 50 ms" "$(rms "$work/tone.wav" "$side" 0.44 0.05)" 0.318 0.389
  check "side $side RMS after it" "$(rms "$work/tone.wav" "$side" 0.52 0.4)" 0 0.001
done
exit $fail
