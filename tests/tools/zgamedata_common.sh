# Shared by the zgamedata scripts: they set $zgamedata and source this file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect <output file> <fixed text>
  grep -qF -- "$2" "$1" || { echo "missing from the output: $2"; cat "$1"; exit 1; }
}
run() {  # run <expected status> <output file> <args...>
  local want=$1 out=$2
  shift 2
  local status=0
  "$zgamedata" "$@" > "$out" 2>&1 || status=$?
  [ "$status" = "$want" ] || { echo "zgamedata $*: status $status, not $want"; cat "$out"; exit 1; }
}
