#!/bin/bash
# The particle frames in data/ are exactly what their generator writes today.
set -euo pipefail
python=$1 generator=$2 committed=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$generator" "$work" >/dev/null
for frame in "$work"/*.png; do
  name=$(basename "$frame")
  cmp "$frame" "$committed/$name" || { echo "$name differs from a fresh run of the generator"; exit 1; }
done
echo "particle frames: ok"
