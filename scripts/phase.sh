#!/usr/bin/env bash
# Runs a command as one named phase of a test run and appends
# "<name> <wall seconds> <status> <CPU seconds>" to a file (CPU: user and system time of
# everything the command ran), so the run can print its budget at the end (.ci/run).
# Exits with the command's status.   Usage: phase.sh FILE NAME COMMAND [ARGS...]
set -uo pipefail
file=${1:?usage: phase.sh FILE NAME COMMAND [ARGS...]}
name=${2:?usage: phase.sh FILE NAME COMMAND [ARGS...]}
shift 2
start=$EPOCHREALTIME
"$@"
status=$?
end=$EPOCHREALTIME
# The second line of `times`: user and system time of the finished children, as 1m2.345s
# (written to a file: in a pipe `times` would run in a subshell that has no children).
times_file=$(mktemp)
times >"$times_file"
cpu=$(sed -n 2p "$times_file" | awk '{ s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); s += p[1] * 60 + p[2] } printf "%.0f", s }')
rm -f "$times_file"
mkdir -p "$(dirname "$file")"
awk -v n="$name" -v a="$start" -v b="$end" -v s="$status" -v c="$cpu" 'BEGIN { printf "%s %.0f %d %s\n", n, b - a, s, c }' >>"$file"
exit "$status"
