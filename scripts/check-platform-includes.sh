#!/usr/bin/env bash
# Fails when a source file outside platform/ includes an SDL, GL, GLES, EGL or KHR
# header: only the platform layer may touch them. Usage: check-platform-includes.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES[0-9]*/|EGL/|KHR/)'
sources='\.(c|cc|cpp|cxx|h|hh|hpp|hxx|inl|ipp)$'

# In a work tree, the files git knows or would add (build folders are ignored);
# elsewhere, every file.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -type f -print0 | sed -z 's|^\./||'
  fi
}

offenders=0
while IFS= read -r -d '' file; do
  case $file in platform/*) continue ;; esac
  [[ $file =~ $sources ]] || continue
  [ -f "$file" ] || continue  # listed by git but deleted in the work tree
  if grep -nHE "$pattern" "$file"; then offenders=$((offenders + 1)); fi
done < <(list_files)

if [ "$offenders" -gt 0 ]; then
  echo "check-platform-includes: $offenders file(s) outside platform/ include SDL or GL headers;" \
    "reach them through the platform interfaces instead" >&2
  exit 1
fi
echo "check-platform-includes: no SDL or GL include outside platform/"
