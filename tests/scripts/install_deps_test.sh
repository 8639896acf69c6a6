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

# The fuzz build's compiler comes only when asked for, under a stamp of its own list.
run "clang libclang-rt-dev" --stamp "$stamp"
grep -q "clang" <<<"$calls" && fail "clang was installed without --fuzz: $calls"
run "clang libclang-rt-dev" --stamp "$work/build-fuzz/.deps-stamp" --fuzz
grep -q "apt-get install .* clang libclang-rt-dev\$" <<<"$calls" || fail "--fuzz did not install clang: $calls"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: every case behaved"
