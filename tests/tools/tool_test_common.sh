# Shared by the tool scripts: they set $tool (the program their `run` starts) and source
# this file. A private work folder that goes at exit, and the checks of a run's output.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect() {  # expect <output file> <fixed text>
  grep -qF -- "$2" "$1" || { echo "missing from the output: $2"; cat "$1"; exit 1; }
}
refuse() {  # refuse <output file> <fixed text>
  if grep -qF -- "$2" "$1"; then echo "in the output: $2"; cat "$1"; exit 1; fi
}
run() {  # run <expected status> <output file> <args...>
  local want=$1 out=$2
  shift 2
  local status=0
  "$tool" "$@" > "$out" 2>&1 || status=$?
  [ "$status" = "$want" ] || { echo "${tool##*/} $*: status $status, not $want"; cat "$out"; exit 1; }
}
