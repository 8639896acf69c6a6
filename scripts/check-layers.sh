#!/usr/bin/env bash
# Fails when a file under engine/ includes a header of a layer above its own, a private
# (engine/src) header of another area out of order, or anything of tests/ or tools/.
# Prints file:line: include, and the rule it breaks. Usage: check-layers.sh [ROOT]
#
# The layers, from the ground up (engine/inc/<area> and engine/src/<area> alike):
#   0  core                              includes only core
#   1  os, kernel                        + platform/ (the platform interfaces)
#   2  xml                               the XML wrapper
#   3  utils, resources, objects,        one layer of interfaces: each area's engine/inc
#      systems, gui, and the start-up    headers may use the others'; an engine/inc
#      headers (Engine.h, EngineDesc.h)  header never includes an engine/src one
# An area's engine/src folder is private: another area includes it only where it is
# written below (kernel builds on os's services; systems on the resource caches, which
# read GUI kinds with utils' parsers; gui's controls read their inline kinds with the same
# parsers).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A rank=([core]=0 [platform]=1 [os]=1 [kernel]=1 [xml]=2 [utils]=3 [resources]=3 [objects]=3
                 [systems]=3 [gui]=3 [engine]=3)
declare -A private_allowed=([kernel]=" os " [systems]=" resources utils " [resources]=" utils " [gui]=" utils ")

# The area a path under engine/inc or engine/src names (the start-up headers at the top),
# into the variable area.
area_of() {
  case $1 in
    */*) area=${1%%/*} ;;
    *) area=engine ;;
  esac
}

# Every quoted include under engine/ as file:line:include, in one search. In a work tree:
# the files git knows or would add; elsewhere, every file.
list_includes() {
  local pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
  local extensions=(c cc cpp cxx h hh hpp hxx inl ipp)
  local found status=0
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    found=$(git grep --untracked -nIE -e "$pattern" -- "${extensions[@]/#/engine/*.}") || status=$?
  else
    [ -d engine ] || return 0
    found=$(grep -rnIE "${extensions[@]/#/--include=*.}" -e "$pattern" engine) || status=$?
  fi
  [ "$status" -le 1 ] || { echo "check-layers: the search failed" >&2; exit 2; }
  [ -z "$found" ] || sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' <<<"$found"
}

broken=0
report() {  # FILE LINE INCLUDE WHY
  printf '%s:%s: #include "%s": %s\n' "$1" "$2" "$3" "$4"
  broken=$((broken + 1))
}

while IFS=: read -r file line include; do
  case $file in
    engine/inc/*) side=inc; rest=${file#engine/inc/} ;;
    engine/src/*) side=src; rest=${file#engine/src/} ;;
    *) continue ;;
  esac
  area_of "$rest"
  own=$area
  [ -n "${rank[$own]+x}" ] || { report "$file" "$line" "$include" "the layer check does not know the area '$own'"; continue; }
  case $include in
    tests/* | tools/*) report "$file" "$line" "$include" "engine code never includes tests/ or tools/"; continue ;;
    platform/*) target=platform; target_side=platform ;;
    *)
      if [ -f "engine/inc/$include" ]; then
        area_of "$include"; target=$area; target_side=inc
      elif [ -f "engine/src/$include" ]; then
        area_of "$include"; target=$area; target_side=src
      else
        continue  # beside the file, or outside the engine
      fi
      ;;
  esac
  [ "$target" = "$own" ] && { [ "$target_side" != src ] || [ "$side" = src ]; } && continue
  if [ -z "${rank[$target]+x}" ]; then
    report "$file" "$line" "$include" "the layer check does not know the area '$target'"
  elif [ "${rank[$target]}" -gt "${rank[$own]}" ] || { [ "$target" = platform ] && [ "$own" = core ]; }; then
    report "$file" "$line" "$include" "$own (layer ${rank[$own]}) includes $target, a layer above it"
  elif [ "$target_side" = src ] && [ "$side" = inc ]; then
    report "$file" "$line" "$include" "a public header includes the private engine/src"
  elif [ "$target_side" = src ] && [[ "${private_allowed[$own]:-}" != *" $target "* ]]; then
    report "$file" "$line" "$include" "$own includes the private engine/src of $target"
  fi
done < <(list_includes)

if [ "$broken" -gt 0 ]; then
  echo "check-layers: $broken include(s) break the engine's layer order (see the top of $0)" >&2
  exit 1
fi
echo "check-layers: every engine include keeps the layer order"
