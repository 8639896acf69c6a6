#!/usr/bin/env bash
# Fails when a file under engine/ includes a header of a layer above its own, a private
# (engine/src) header of another area out of order, or anything of tests/ or tools/; and
# when the engine and the game mix where they must not (see "The game" below).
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
#
# The game (game-code/) stands on the engine, never the other way round:
#   - nothing under engine/ or platform/ includes a game-code/ header;
#   - game-code/ includes its own headers and engine/inc ones only: no engine/src,
#     platform/, tools/ or tests/ (the files of game_private_allowed excepted);
#   - only the program entry includes the lock, the raise channel and the start-up record;
#   - inside game-code/, scenes/game/depots/ never includes scenes/game/gamefield/
#     (gamefield/ may include depots/).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A rank=([core]=0 [platform]=1 [os]=1 [kernel]=1 [xml]=2 [utils]=3 [resources]=3 [objects]=3
                 [systems]=3 [gui]=3 [engine]=3)
declare -A private_allowed=([kernel]=" os " [systems]=" resources utils " [resources]=" utils " [gui]=" utils ")
# Game files (paths from the root) that may include engine/src or platform/ headers.
game_private_allowed=()
# The program entry acts before the engine exists: it alone may take the single-instance
# lock, the raise channel and the tools' start-up record.
game_entry_file=game-code/src/main.cpp
game_entry_headers=(platform/os/CInstanceLock.h platform/os/CRaiseChannel.h ProgramDesc.h tools/common/ProgramDesc.h)

# The area a path under engine/inc or engine/src names (the start-up headers at the top),
# into the variable area.
area_of() {
  case $1 in
    */*) area=${1%%/*} ;;
    *) area=engine ;;
  esac
}

# Every quoted include under FOLDER as file:line:include, in one search. In a work tree:
# the files git knows or would add; elsewhere, every file.
list_includes() {  # FOLDER
  local folder=$1
  local pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
  local extensions=(c cc cpp cxx h hh hpp hxx inl ipp)
  local found status=0
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    found=$(git grep --untracked -nIE -e "$pattern" -- "${extensions[@]/#/$folder/*.}") || status=$?
  else
    [ -d "$folder" ] || return 0
    found=$(grep -rnIE "${extensions[@]/#/--include=*.}" -e "$pattern" "$folder") || status=$?
  fi
  [ "$status" -le 1 ] || { echo "check-layers: the search failed" >&2; exit 2; }
  [ -z "$found" ] || sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' <<<"$found"
}

broken=0
report() {  # FILE LINE INCLUDE WHY
  printf '%s:%s: #include "%s": %s\n' "$1" "$2" "$3" "$4"
  broken=$((broken + 1))
}

# A header of the game that FILE's include names and nothing nearer does (beside the
# file, the engine's headers, the platform's): the engine and the platform never take it.
names_game_header() {  # FILE INCLUDE
  case $2 in
    game-code/* | */game-code/*) return 0 ;;
  esac
  # Cheap first: most includes name no game header at all.
  [ -f "game-code/src/$2" ] || return 1
  ! { [ -f "${1%/*}/$2" ] || [ -f "engine/inc/$2" ] || [ -f "engine/src/$2" ] || [ -f "$2" ]; }
}

while IFS=: read -r file line include; do
  if names_game_header "$file" "$include"; then
    report "$file" "$line" "$include" "engine code never includes the game"
    continue
  fi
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
done < <(list_includes engine)

while IFS=: read -r file line include; do
  names_game_header "$file" "$include" && report "$file" "$line" "$include" "the platform never includes the game"
done < <(list_includes platform)

# The game: its own headers (beside the file or from game-code/src) and engine/inc.
while IFS=: read -r file line include; do
  allowed=0
  for exception in "${game_private_allowed[@]}"; do [ "$file" = "$exception" ] && allowed=1; done
  entry_header=0
  for header in "${game_entry_headers[@]}"; do [ "$include" = "$header" ] && entry_header=1; done
  if [ "$entry_header" = 1 ]; then
    [ "$file" = "$game_entry_file" ] ||
      report "$file" "$line" "$include" "only the program entry (main.cpp) includes what acts before the engine"
    continue
  fi
  case $include in
    tests/* | tools/*) report "$file" "$line" "$include" "the game never includes tests/ or tools/"; continue ;;
    platform/*)
      [ "$allowed" = 1 ] || report "$file" "$line" "$include" "the game reaches the platform only through engine/inc"
      continue
      ;;
  esac
  if [ -f "${file%/*}/$include" ]; then
    target=${file%/*}/$include
    # Up one folder for each "../" (the depots' rule must see through it).
    while [[ $target == */../* ]]; do target=$(sed -E 's|[^/]+/\.\./||' <<<"$target"); done
  elif [ -f "game-code/src/$include" ]; then
    target=game-code/src/$include
  elif [ -f "engine/inc/$include" ]; then
    continue
  elif [ -f "engine/src/$include" ]; then
    [ "$allowed" = 1 ] || report "$file" "$line" "$include" "the game includes the engine's private engine/src"
    continue
  else
    continue  # outside the engine and the game
  fi
  case $file in
    game-code/src/scenes/game/depots/*)
      case $target in
        game-code/src/scenes/game/gamefield/*)
          report "$file" "$line" "$include" "the game's depots never include the field (gamefield/)"
          ;;
      esac
      ;;
  esac
done < <(list_includes game-code)

if [ "$broken" -gt 0 ]; then
  echo "check-layers: $broken include(s) break the engine's layer order or the game's rules (see the top of $0)" >&2
  exit 1
fi
echo "check-layers: every engine include keeps the layer order, and the game keeps to its side"
