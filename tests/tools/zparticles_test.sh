#!/bin/bash
# zparticles as its users run it: sample emitters with a fixed seed print what the
# committed expected files hold; what is not an emitter file fails with the library's
# reason; a malformed command line answers 2 with the usage line.
set -euo pipefail
zparticles=$1 data=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check <expected file> <arguments...>
  local want=$1
  shift
  "$zparticles" "$@" > "$work/out.txt" 2> "$work/err.txt" || { echo "zparticles $* failed"; cat "$work/err.txt"; exit 1; }
  diff -u "$expected/$want" "$work/out.txt" || { echo "zparticles $* differs from $want"; exit 1; }
  if [ -s "$work/err.txt" ]; then echo "zparticles $* warned:"; cat "$work/err.txt"; exit 1; fi
}

check zparticles_sparks.txt "$data/Particles/effects.xml" --emitter sparks --seed 7 --steps 120
check zparticles_trail_interrupted.txt "$data/Particles/cursor.xml" --seed 7 --steps 60 --interrupt-at 30
check zparticles_fountain_prewarmed.txt "$data/Particles/effects.xml" --emitter fountain --seed 7 --steps 20 --prewarm
# Smoke loops: still running past its 2 s duration.
check zparticles_smoke_loops.txt "$data/Particles/effects.xml" --emitter smoke --seed 7 --step-ms 100 --steps 25

# Not an emitter file: non-zero, the file's name and a reason on stderr.
status=0
"$zparticles" "$data/Settings/particles.xml" > "$work/out.txt" 2> "$work/err.txt" || status=$?
[ "$status" -ne 0 ] || { echo "zparticles answered 0 for a script that is no emitter file"; exit 1; }
grep -qF "zparticles: $data/Settings/particles.xml: " "$work/err.txt" || { echo "no reason given:"; cat "$work/err.txt"; exit 1; }

for bad in "--loop 3" "--steps" "--frobnicate" ""; do
  status=0
  # shellcheck disable=SC2086  # the options are split on purpose
  "$zparticles" $bad ${bad:+"$data/Particles/cursor.xml"} > "$work/out.txt" 2> "$work/err.txt" || status=$?
  [ "$status" -eq 2 ] || { echo "zparticles $bad answered $status, not 2"; exit 1; }
  grep -q "^usage: zparticles FILE" "$work/err.txt" || { echo "no usage line for: $bad"; exit 1; }
done
echo "zparticles: ok"
