#!/usr/bin/env bash
# Fails when a source file outside platform/ includes an SDL, GL, GLES, EGL or KHR
# header: only the platform layer may touch them. Usage: check-platform-includes.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES[0-9]*/|EGL/|KHR/)'
extensions=(c cc cpp cxx h hh hpp hxx inl ipp)

# One search over the whole tree. In a work tree: the files git knows or would add
# (build folders are ignored); elsewhere, every file. Prints file:line:text.
search() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel)" = "$(pwd -P)" ]; then
    git grep --untracked -nIE -e "$pattern" -- "${extensions[@]/#/*.}"
  else
    grep -rnIE --exclude-dir=.git "${extensions[@]/#/--include=*.}" -e "$pattern" . | sed 's|^\./||'
  fi
}

# grep finds nothing: status 1; anything above is a failure of the search itself.
status=0
found=$(search) || status=$?
[ "$status" -le 1 ] || { echo "check-platform-includes: the search failed" >&2; exit 2; }
offenders=$(grep -v '^platform/' <<<"$found" || true)

if [ -n "$offenders" ]; then
  printf '%s\n' "$offenders"
  echo "check-platform-includes: $(cut -d: -f1 <<<"$offenders" | sort -u | wc -l) file(s) outside platform/" \
    "include SDL or GL headers; reach them through the platform interfaces instead" >&2
  exit 1
fi
echo "check-platform-includes: no SDL or GL include outside platform/"
