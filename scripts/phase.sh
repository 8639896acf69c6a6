#!/usr/bin/env bash
# Runs a command as one named phase of a test run and appends "<name> <seconds> <status>"
# to a file, so the run can print its budget at the end (.ci/run). Exits with the
# command's status.   Usage: phase.sh FILE NAME COMMAND [ARGS...]
set -uo pipefail
file=${1:?usage: phase.sh FILE NAME COMMAND [ARGS...]}
name=${2:?usage: phase.sh FILE NAME COMMAND [ARGS...]}
shift 2
start=$EPOCHREALTIME
"$@"
status=$?
mkdir -p "$(dirname "$file")"
awk -v n="$name" -v a="$start" -v b="$EPOCHREALTIME" -v s="$status" 'BEGIN { printf "%s %.0f %d\n", n, b - a, s }' >>"$file"
exit "$status"
