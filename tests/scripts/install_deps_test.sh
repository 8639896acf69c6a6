#!/usr/bin/env bash
# The package step against fake dpkg-query and apt-get: a matching stamp skips the
# check, a changed list or a recheck looks again, and a package that went missing is
# installed even when the stamp says all was there.
# Usage: install_deps_test.sh INSTALL_DEPS_SCRIPT WORK_DIR
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/bin"

# dpkg-query answers "<name> installed" for every package except those listed in
# $work/missing; both fakes log their calls.
cat >"$work/bin/dpkg-query" <<FAKE
#!/usr/bin/env bash
echo "dpkg-query" >>"$work/calls"
missing=" \$(tr '\\n' ' ' <"$work/missing") "
for p in "\${@:3}"; do [[ \$missing == *" \$p "* ]] || echo "\$p installed"; done
FAKE
cat >"$work/bin/apt-get" <<FAKE
#!/usr/bin/env bash
echo "apt-get \$*" >>"$work/calls"
FAKE
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() {  # MISSING-PACKAGES ARGS... ; sets status and calls
  printf '%s\n' $1 >"$work/missing"
  : >"$work/calls"
  shift
  PATH="$work/bin:$PATH" bash "$script" "$@" >"$work/out" 2>&1
  status=$?
  calls=$(cat "$work/calls")
}
stamp=$work/build/.deps-stamp

run "" --stamp "$stamp"
[ "$status" -eq 0 ] && [ -s "$stamp" ] || fail "a full check did not write the stamp (status $status)"
grep -q dpkg-query <<<"$calls" || fail "the first run did not check the packages"

run "" --stamp "$stamp"
[ "$status" -eq 0 ] && [ -z "$calls" ] || fail "a matching stamp still checked: $calls"

echo "an older list" >"$stamp"
run "" --stamp "$stamp"
grep -q dpkg-query <<<"$calls" || fail "a stamp of another list skipped the check"

run "" --stamp "$stamp" --recheck
[ "$status" -eq 1 ] || fail "a recheck that found everything exited $status, not 1"
grep -q apt-get <<<"$calls" && fail "a recheck with nothing missing ran apt-get"

run "libsdl2-dev mold" --stamp "$stamp" --recheck
[ "$status" -eq 0 ] || fail "a recheck that installed exited $status: $(cat "$work/out")"
grep -q "apt-get install .* mold libsdl2-dev\$" <<<"$calls" || fail "the missing packages were not installed: $calls"

rm -f "$stamp"
run "mold" --stamp "$stamp"
grep -q "apt-get install .*mold" <<<"$calls" || fail "without a stamp a missing package was not installed: $calls"

# The sanitizer build's compiler is part of the list (the old --fuzz flag changes nothing).
rm -f "$stamp"
run "clang libclang-rt-dev" --stamp "$stamp"
grep -q "apt-get install .* clang libclang-rt-dev\$" <<<"$calls" || fail "clang was not installed: $calls"
run "clang libclang-rt-dev" --stamp "$work/other/.deps-stamp" --fuzz
grep -q "apt-get install .* clang libclang-rt-dev\$" <<<"$calls" || fail "--fuzz did not install clang: $calls"

# Neither root nor sudo: a missing package fails the step loudly instead of being skipped.
mkdir -p "$work/nosudo"
for tool in bash sha256sum cut cat sed grep mkdir dirname tr; do ln -sf "$(command -v "$tool")" "$work/nosudo/$tool"; done
cp "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/nosudo/"
printf '#!/bin/sh\necho 1000\n' >"$work/nosudo/id"
chmod +x "$work/nosudo/id"
printf '%s\n' clang >"$work/missing"
: >"$work/calls"
PATH="$work/nosudo" "$(command -v bash)" "$script" --stamp "$work/nosudo-build/.deps-stamp" >"$work/out" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a missing package without root or sudo exited 0"
grep -q "need root or sudo to install: clang" "$work/out" || fail "no reason printed: $(cat "$work/out")"
grep -q apt-get "$work/calls" && fail "apt-get ran without root or sudo"
[ -e "$work/nosudo-build/.deps-stamp" ] && fail "a failed check wrote the stamp"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: every case behaved"
