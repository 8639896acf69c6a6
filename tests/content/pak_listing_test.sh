#!/usr/bin/env bash
# Every file of data/ is in the packed archive: zpak's listing (names in lower case)
# against the data folder's files, lower-cased.
set -euo pipefail
zpak=$1 pak=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$zpak" list "$pak" | cut -f1 | sort >"$work/pak.txt"
(cd "$data" && find . -type f | sed 's|^\./||' | tr '[:upper:]' '[:lower:]' | sort) >"$work/data.txt"
missing=$(comm -13 "$work/pak.txt" "$work/data.txt")
[ -z "$missing" ] || { echo "not in $pak:"; echo "$missing"; exit 1; }
echo "pak listing: every data file is there"
