#!/usr/bin/env bash
# Fails when a C++ file under engine/, platform/, game-code/, tools/, tests/ or bench/
# is not in the project's format (.clang-format at the root); prints file:line of each
# place. With --fix it formats those files in place instead (`make format`).
# Usage: check-format.sh [--fix] [ROOT]
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format not found (scripts/install-deps.sh installs it)" >&2; exit 2; }
[ -f .clang-format ] || { echo "check-format: no .clang-format in $root" >&2; exit 2; }

folders=(engine platform game-code tools tests bench)
extensions=(c cc cpp cxx h hh hpp hxx inl ipp)

# In a work tree: the files git knows or would add (build folders are ignored);
# elsewhere, every file.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    local specs=()
    for folder in "${folders[@]}"; do
      for ext in "${extensions[@]}"; do specs+=("$folder/*.$ext"); done
    done
    git ls-files --cached --others --exclude-standard -z -- "${specs[@]}"
  else
    local names=()
    for ext in "${extensions[@]}"; do names+=(-o -name "*.$ext"); done
    local existing=()
    for folder in "${folders[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
    [ ${#existing[@]} -eq 0 ] || find "${existing[@]}" -type f \( "${names[@]:1}" \) -print0
  fi
}

jobs=${FORMAT_JOBS:-4}
if [ "$fix" -eq 1 ]; then
  list_files | xargs -0 -r -n 32 -P "$jobs" "$clang_format" -i --style=file
  echo "check-format: formatted"
  exit 0
fi

# clang-format names each place as file:line:column: warning: ...
status=0
report=$(list_files | xargs -0 -r -n 32 -P "$jobs" "$clang_format" --dry-run --Werror --style=file 2>&1) || status=$?
places=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$report" | cut -d: -f1,2 | sort -u || true)
if [ "$status" -ne 0 ] || [ -n "$places" ]; then
  if [ -z "$places" ]; then
    printf '%s\n' "$report" >&2
    echo "check-format: clang-format failed" >&2
    exit 2
  fi
  printf '%s\n' "$places"
  echo "check-format: $(cut -d: -f1 <<<"$places" | sort -u | wc -l) file(s) not in the project's format;" \
    "run \`make format\`" >&2
  exit 1
fi
echo "check-format: every file is in the project's format"
